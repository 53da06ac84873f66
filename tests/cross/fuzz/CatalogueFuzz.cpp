// libFuzzer entry for the cross-promotion catalogue and kept state; scripts/fuzz catalogue.
#include "CatalogueOracle.h"
#include "support/FuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunFuzzOracle("catalogue", CheckCatalogueText, data, size);
}
