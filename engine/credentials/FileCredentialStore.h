#pragma once
#include "engine/credentials/CredentialStore.h"

#include <map>

namespace engine {

// Secrets in one small JSON file that only its owner may read or write
// (mode 0600). A file with wider permissions is narrowed before it is read;
// one owned by another user, or not a plain file, is refused. Every change
// replaces the whole file through a fresh temporary one, so a crash leaves
// the old file or the new one.
class FileCredentialStore : public CredentialStore {
public:
    static constexpr const char* kFileName = "credentials";

    explicit FileCredentialStore(std::string file);

    std::optional<std::string> Get(const std::string& key) override;
    bool Set(const std::string& key, const std::string& value) override;
    bool Remove(const std::string& key) override;
    std::string Describe() const override { return "file " + file_; }

    const std::string& file() const { return file_; }

private:
    enum class ReadState { Missing, Ok, Damaged, Refused };
    ReadState Read(std::map<std::string, std::string>& out);
    bool Write(const std::map<std::string, std::string>& values);
    std::string file_;
};

}  // namespace engine
