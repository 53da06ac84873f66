#include "engine/log/LogFileSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::shared_ptr<LogFileSink> LogFileSink::Open(const std::string& path, std::string& error) {
    struct stat st {};
    // Only a regular file is kept; a link in its place is left alone and refused below.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        std::string previous = path + ".1";
        if (::rename(path.c_str(), previous.c_str()) == 0) ::chmod(previous.c_str(), 0600);
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        int err = errno;
        error = path + ": " + (err == ELOOP ? std::string("is a symbolic link") : std::strerror(err));
        return nullptr;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = path + ": not a regular file";
        return nullptr;
    }
    ::fchmod(fd, 0600);  // an older file kept its mode through O_TRUNC
    return std::shared_ptr<LogFileSink>(new LogFileSink(fd));
}

LogFileSink::~LogFileSink() { ::close(fd_); }

void LogFileSink::sink_it_(const spdlog::details::log_msg& msg) {
    spdlog::memory_buf_t line;
    formatter_->format(msg, line);
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk: the console still has the line
        p += n;
        left -= static_cast<size_t>(n);
    }
}

}  // namespace engine
