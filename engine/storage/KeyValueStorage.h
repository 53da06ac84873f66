#pragma once
#include <memory>
#include <string>

namespace engine {

// The engine's key-value storage: typed values (int, float, string) by key in
// one SQLite file. Every set is its own committed transaction, so a crash
// leaves either the old value or the new one. A file that cannot be opened or
// does not read as a database is moved aside and a fresh one is started.
class KeyValueStorage {
public:
    static constexpr const char* kFileName = "prefs.db";

    // The shared store in Paths::DataDir(), opened on first use.
    static KeyValueStorage& Get();
    // Closes the shared store; the next Get() opens it again (tests, a new data folder).
    static void CloseShared();

    explicit KeyValueStorage(const std::string& file);
    ~KeyValueStorage();
    KeyValueStorage(const KeyValueStorage&) = delete;
    KeyValueStorage& operator=(const KeyValueStorage&) = delete;

    // A value stored under another type reads as the default.
    int GetInt(const std::string& key, int defaultValue = 0);
    float GetFloat(const std::string& key, float defaultValue = 0.f);
    std::string GetString(const std::string& key, const std::string& defaultValue = "");
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    const std::string& file() const { return file_; }
    // False when even a fresh file could not be made: values then last for the run only.
    bool persistent() const { return persistent_; }

private:
    struct Db;
    std::unique_ptr<Db> db_;
    std::string file_;
    bool persistent_ = false;
};

}  // namespace engine
