// libFuzzer entry for scripted sessions; scripts/fuzz script.
#include "ScriptOracle.h"
#include "support/FuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunFuzzOracle("script", CheckScriptText, data, size);
}
