#pragma once
#include <string>

namespace engine {

// Files that hold the player's own data: created readable and writable by
// this user alone (0600), never through a symbolic link, and refused when
// they are not a plain file of this user. A wider mode found on an existing
// file is narrowed. The descriptor closes with the object.
class PrivateFile {
public:
    // `flags` are open(2) flags; O_NOFOLLOW and O_CLOEXEC are always added.
    PrivateFile(const std::string& path, int flags);
    ~PrivateFile();
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // The errno of the failed open or check (ELOOP for a link, EPERM for a
    // file of another user or not a plain file).
    int error() const { return error_; }
    // Why it could not be used, for the log.
    const std::string& why() const { return why_; }
    // The file was open to others and has just been narrowed.
    bool narrowed() const { return narrowed_; }

    bool WriteAll(const std::string& data);

    // Narrows an existing file of this user to 0600 without following a
    // link; a missing file is fine. False, with `why`, when it cannot be done.
    static bool Narrow(const std::string& path, std::string& why);

private:
    void Fail(int error, std::string why);
    int fd_ = -1;
    int error_ = 0;
    std::string why_;
    bool narrowed_ = false;
};

}  // namespace engine
