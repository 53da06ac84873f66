// libFuzzer entry for reading stored profile texts; scripts/fuzz profile.
#include "ProfileTextOracle.h"
#include "support/FuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunFuzzOracle("profile text", CheckStoredProfileText, data, size);
}
