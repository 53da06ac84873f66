#pragma once
#include "core/SceneSingleton.h"

#include <string>

// The game's door to the engine's key-value storage (settings, the profile,
// device facts). Every set is written through at once.
class StorageManager : public SceneSingleton<StorageManager> {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
};
