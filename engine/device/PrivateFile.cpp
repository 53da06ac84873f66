/*
 * Opens files so that they are usable only after passing a check of type, owner and mode. The
 * constructor opens and then checks the descriptor; any failure goes through Fail, which closes it
 * and keeps the errno and a message for the caller. WriteAll works on that descriptor, while
 * Narrow is a separate route that fixes the mode of a file by path without opening its contents.
 */
#include "engine/device/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

// Checks what an open descriptor names; 0, or the errno to refuse it with.
int Check(int fd, const std::string& path, std::string& why, bool& narrowed) {
    // Asks about the descriptor, not the path, so the file checked is the one opened even if the
    // path is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = path + ": " + std::strerror(errno);
        return errno;
    }
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        why = path + " is not a plain file of this user";
        return EPERM;
    }
    // The mask includes the set-user, set-group and sticky bits, so 04600 is reset as well as
    // 0644.
    if ((st.st_mode & 07777) != kOwnerOnly) {
        if (::fchmod(fd, kOwnerOnly) != 0) {
            why = path + " is open to others and cannot be narrowed (" + std::strerror(errno) + ")";
            return errno;
        }
        narrowed = true;
    }
    return 0;
}

}  // namespace

PrivateFile::PrivateFile(const std::string& path, int flags) {
    // The mode counts only when this call creates the file; an existing file's mode is left to
    // Check.
    fd_ = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
    if (fd_ < 0) {
        // Saved at once, since building the message may change errno.
        int e = errno;
        Fail(e, path + (e == ELOOP ? " is a symbolic link; not followed" : ": " + std::string(std::strerror(e))));
        return;
    }
    std::string why;
    if (int e = Check(fd_, path, why, narrowed_)) Fail(e, why);
}

PrivateFile::~PrivateFile() {
    if (fd_ >= 0) ::close(fd_);
}

void PrivateFile::Fail(int error, std::string why) {
    if (fd_ >= 0) ::close(fd_);
    // Makes ok() false and keeps the destructor from closing the same number twice.
    fd_ = -1;
    error_ = error;
    why_ = std::move(why);
}

bool PrivateFile::WriteAll(const std::string& data) {
    size_t done = 0;
    // write may take only part: if 4096 of 10000 bytes go out, the next call starts at offset
    // 4096. Empty data on an open file succeeds without a write.
    while (fd_ >= 0 && done < data.size()) {
        ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO stands in for it.
            error_ = n < 0 ? errno : EIO;
            why_ = std::strerror(error_);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return fd_ >= 0;
}

bool PrivateFile::Narrow(const std::string& path, std::string& why) {
    // O_PATH opens without reading, so a file this user cannot read is still checked.
    int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        why = path + (errno == ELOOP ? " is a symbolic link" : ": " + std::string(std::strerror(errno)));
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    // With O_PATH, O_NOFOLLOW opens the link itself instead of failing, so a link has to be
    // recognised by its type here.
    if (ok && S_ISLNK(st.st_mode)) {
        why = path + " is a symbolic link";
        ok = false;
    } else if (ok && (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) {
        why = path + " is not a plain file of this user";
        ok = false;
    } else if (ok && (st.st_mode & 07777) != kOwnerOnly) {
        // fchmod does not take an O_PATH descriptor; /proc/self/fd names the same file.
        std::string self = "/proc/self/fd/" + std::to_string(fd);
        ok = ::chmod(self.c_str(), kOwnerOnly) == 0;
        if (!ok) why = path + " cannot be narrowed to its owner (" + std::strerror(errno) + ")";
    }
    ::close(fd);
    return ok;
}

}  // namespace engine
