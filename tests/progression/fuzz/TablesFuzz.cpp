// libFuzzer entry for the configuration tables; scripts/fuzz tables.
#include "TablesOracle.h"
#include "support/FuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunFuzzOracle("tables", CheckTableText, data, size);
}
