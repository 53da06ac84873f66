/*
 * Supplies one shared store for the sound switches, created in memory on first use and replaceable
 * by assigning to the returned reference.
 */
#include "core/AudioSwitches.h"

#include <map>
#include <memory>

AudioSwitchStore MemoryAudioSwitchStore() {
    // Both functions share ownership of the table, so it lives as long as either does, and copies
    // of the store see the same values.
    auto table = std::make_shared<std::map<std::string, int>>();
    return {[table](const std::string& key, int def) {
                auto it = table->find(key);
                return it == table->end() ? def : it->second;
            },
            [table](const std::string& key, int value) { (*table)[key] = value; }};
}

AudioSwitchStore& AudioSwitchStorage() {
    static AudioSwitchStore store = MemoryAudioSwitchStore();
    return store;
}
