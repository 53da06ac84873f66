/*
 * Forwards typed reads, writes and deletions straight to the engine's key-value store; it keeps no
 * copy of a value, so the static calls work without an instance.
 */
#include "core/StorageManager.h"

#include "engine/storage/KeyValueStorage.h"

namespace {
// The store is fetched on each call, so no reference has to be set up beforehand.
engine::KeyValueStorage& Store() { return engine::KeyValueStorage::Get(); }
}  // namespace

int StorageManager::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float StorageManager::GetFloat(const std::string& key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string StorageManager::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
void StorageManager::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
void StorageManager::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
void StorageManager::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
bool StorageManager::HasKey(const std::string& key) { return Store().HasKey(key); }
void StorageManager::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
// Also drops values kept by other code, such as the device id that Utils stores under "deviceId".
void StorageManager::DeleteAll() { Store().DeleteAll(); }
