// libFuzzer entry for banner files; scripts/fuzz gif.
#include "GifOracle.h"
#include "support/FuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return RunFuzzOracle("gif", CheckGifBytes, data, size); }
