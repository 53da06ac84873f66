/*
 * Writes the new text to a temporary file, flushes it, keeps the old file under its backup name,
 * and only then renames the new one into place. Any failure before that last rename removes the
 * temporary file and leaves the target as it was.
 */
#include "server/http/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
    throw AtomicFileError("cannot " + what + " " + path + ": " + std::strerror(errno));
}

void WriteAll(int fd, const std::string& text, const std::string& path) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail("write", path);
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// A rename is durable only once its folder is flushed. Failure is ignored because the target has
// already been replaced by then.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void AtomicFile::Replace(const std::string& path, const std::string& text) {
    std::filesystem::path target(path);
    // The temporary file must share the target's folder, since rename can't cross file systems.
    std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
    std::string temp = folder + "/." + target.filename().string() + ".XXXXXX";
    // mkstemp writes the chosen name back into `temp` and creates the file readable by its owner
    // only, hence the fchmod below.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) Fail("make a temporary file in", folder);
    try {
        // The checkout's files are ordinary readable files.
        if (::fchmod(fd, 0644) != 0) Fail("set the mode of", temp);
        WriteAll(fd, text, temp);
        if (::fsync(fd) != 0) Fail("flush", temp);
        if (::close(fd) != 0) {
            // A descriptor must not be closed twice even when close fails, so the handler below
            // has to see -1.
            fd = -1;
            Fail("close", temp);
        }
        fd = -1;
        struct stat st{};
        if (::lstat(path.c_str(), &st) == 0) {
            // A second name for the old file, moved over the old backup in one step.
            std::string backup = BackupPath(path);
            std::string backupTemp = temp + ".bak";
            // link refuses an existing name, so it can't overwrite an older backup directly; the
            // rename that follows can.
            if (::link(path.c_str(), backupTemp.c_str()) != 0) Fail("keep the previous", path);
            if (::rename(backupTemp.c_str(), backup.c_str()) != 0) {
                ::unlink(backupTemp.c_str());
                Fail("keep the previous", path);
            }
        }
        if (::rename(temp.c_str(), path.c_str()) != 0) Fail("replace", path);
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    SyncFolder(folder);
}
