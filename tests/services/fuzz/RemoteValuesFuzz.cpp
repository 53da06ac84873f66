// libFuzzer entry for remote_config.json; scripts/fuzz remote-values.
#include "RemoteValuesOracle.h"
#include "support/FuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunFuzzOracle("remote values", CheckRemoteValuesText, data, size);
}
