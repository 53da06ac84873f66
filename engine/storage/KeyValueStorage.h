#pragma once
#include <memory>
#include <string>

namespace engine {

// The engine's key-value storage: typed values (int, float, string) by key in
// one SQLite file, readable by this user alone. Every set is its own committed
// transaction, so a crash leaves either the old value or the new one.
//
// Only a file SQLite calls damaged (not a database, corrupt) is moved aside
// (never deleted) for a fresh one. Any other failure to open it (a full disk,
// a refused file, a read-only folder, another copy of the game) leaves the
// file as it is: the store then runs in memory from what could be read, and
// when that was all the file held, each write tries the file again (a disk
// that has room again gets the whole run's values). A failed write is logged
// and the next write tries again. Both raise a
// StorageAlert for the player and mark the run (RunFault::LostWrite) when a
// change did not reach the file.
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
    // Each change is true when it reached the file.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();

    const std::string& file() const { return file_; }
    // False when the file could not be used: values then last for the run only.
    bool persistent() const { return persistent_; }
    // Why the last change did not reach the file, or why the file is not used; empty when all is well.
    const std::string& problem() const { return problem_; }

private:
    struct Db;
    bool MakePrivate(std::string& refused);
    void RunInMemory(const std::string& reason, bool readFile);
    bool Wrote(int rc, const char* what);
    bool TryFileAgain();
    std::unique_ptr<Db> db_;
    std::string file_;
    bool persistent_ = false;
    std::string problem_;
    int openErrno_ = 0;
    bool mayTakeOver_ = false;  // why the file itself would not open for writing, when it would not
};

}  // namespace engine
