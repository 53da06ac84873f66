#pragma once
#include <functional>
#include <string>

// Where the three sound switches ("effect_on", "music_on", "vibrate_on";
// integers, 1 = on, 1 when absent) are kept: start-up points these two
// functions at the key-value storage; tests use an in-memory table.
struct AudioSwitchStore {
    std::function<int(const std::string& key, int def)> getInt;
    std::function<void(const std::string& key, int value)> setInt;
};

AudioSwitchStore& AudioSwitchStorage();
// A fresh in-memory table (the default before start-up; tests start from one).
AudioSwitchStore MemoryAudioSwitchStore();
