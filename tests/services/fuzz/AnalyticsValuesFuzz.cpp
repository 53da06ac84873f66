// libFuzzer entry for analytics event values; scripts/fuzz analytics-values.
#include "AnalyticsValuesOracle.h"
#include "support/FuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunFuzzOracle("analytics values", CheckAnalyticsValues, data, size);
}
