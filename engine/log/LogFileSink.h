#pragma once
#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <mutex>
#include <string>

namespace engine {

class PrivateFile;

// The log file: every line is written through to the file as it comes, so a
// killed process loses nothing that was logged. Opened without following a
// symbolic link and readable by the player only.
class LogFileSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Keeps the previous run's file as `path`.1 and starts a new one; null
    // with `error` set when the file cannot be opened.
    static std::shared_ptr<LogFileSink> Open(const std::string& path, std::string& error);
    ~LogFileSink() override;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override {}

private:
    explicit LogFileSink(std::unique_ptr<PrivateFile> file);
    std::unique_ptr<PrivateFile> file_;
};

}  // namespace engine
