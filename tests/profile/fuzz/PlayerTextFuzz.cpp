// libFuzzer entry for reading stored profile texts; built and run by
// scripts/fuzz-profile, not by the test suite (which links this file too, unused).
#include "ProfileTextOracle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string failed = CheckStoredProfileText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!failed.empty()) {
        std::fprintf(stderr, "profile text oracle: %s\n", failed.c_str());
        std::abort();
    }
    return 0;
}
