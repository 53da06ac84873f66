#include "engine/log/LogFileSink.h"

#include "engine/device/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>

namespace engine {

std::shared_ptr<LogFileSink> LogFileSink::Open(const std::string& path, std::string& error) {
    struct stat st {};
    // Only a plain file is kept; a link in its place is left alone and refused below.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        std::string previous = path + ".1";
        if (std::rename(path.c_str(), previous.c_str()) == 0) {
            std::string why;
            PrivateFile::Narrow(previous, why);  // written by an older build, maybe wider
        }
    }
    auto file = std::make_unique<PrivateFile>(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND);
    if (!file->ok()) {
        error = file->why();
        return nullptr;
    }
    return std::shared_ptr<LogFileSink>(new LogFileSink(std::move(file)));
}

LogFileSink::LogFileSink(std::unique_ptr<PrivateFile> file) : file_(std::move(file)) {}

LogFileSink::~LogFileSink() = default;

void LogFileSink::sink_it_(const spdlog::details::log_msg& msg) {
    spdlog::memory_buf_t line;
    formatter_->format(msg, line);
    // A full disk loses the line here only; the console still has it.
    file_->WriteAll(std::string(line.data(), line.size()));
}

}  // namespace engine
