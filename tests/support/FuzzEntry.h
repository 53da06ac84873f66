#pragma once
// The body of every libFuzzer entry (tests/<area>/fuzz/<Name>Fuzz.cpp).
#include "engine/log/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Runs an oracle on one input and aborts with its complaint, which libFuzzer
// records as a finding. The log stays quiet and keeps no history between inputs.
inline int RunFuzzOracle(const char* target, std::string (*oracle)(std::string_view), const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetConsoleLevelQuiet(true), true);
    (void)quiet;
    std::string failed = oracle(std::string_view(reinterpret_cast<const char*>(data), size));
    engine::Log::ClearHistory();
    if (!failed.empty()) {
        std::fprintf(stderr, "%s oracle: %s\n", target, failed.c_str());
        std::abort();
    }
    return 0;
}
