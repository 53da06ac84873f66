// libFuzzer entry for level layouts; scripts/fuzz layout.
#include "LayoutOracle.h"
#include "support/FuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunFuzzOracle("layout", CheckLayoutText, data, size);
}
