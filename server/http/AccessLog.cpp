/*
 * Gathers one JSON line per request in memory and writes the lines out in batches. Record appends
 * to pending_ on the request's thread, while a background thread flushes every 250 ms until the
 * destructor stops it. Flush takes writing_ before mutex_; any new code needing both must keep
 * that order or risk a deadlock.
 */
#include "server/http/AccessLog.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/json/Json.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace {
// A batch this large goes out at once rather than waiting for the flusher.
constexpr size_t kFlushBytes = 64 * 1024;
}  // namespace

AccessLog::AccessLog(const std::string& destination) {
    // With no destination fd_ stays -1 and no thread starts; Record then returns at once.
    if (destination.empty()) return;
    if (destination == "-") {
        fd_ = STDOUT_FILENO;
    } else {
        // O_APPEND puts each write at the file's current end, and 0600 limits a newly created log
        // to its owner.
        fd_ = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd_ < 0) throw std::runtime_error("cannot open the access log " + destination);
        owned_ = true;
    }
    flusher_ = std::thread([this] { FlushEvery(); });
}

AccessLog::~AccessLog() {
    if (flusher_.joinable()) {
        {
            // The lock must be released before the join, because the flusher needs mutex_ to wake
            // and see stopping_.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        flusher_.join();
    }
    // After the join, this writes the lines recorded since the flusher's last pass.
    Flush();
    if (owned_) ::close(fd_);
}

void AccessLog::FlushEvery() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // No predicate is needed, as an early wake-up only means an early flush. The lock is
        // dropped around Flush, which locks the same non-recursive mutex.
        wake_.wait_for(lock, std::chrono::milliseconds(250));
        lock.unlock();
        Flush();
        lock.lock();
    }
}

std::string AccessLog::UtcNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

std::string AccessLog::Line(const AccessEntry& e, const std::string& time) {
    // Written by hand: a line a request, and the request's own work is small.
    // Paths come from outside: bytes that are not UTF-8 are replaced, never thrown on.
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.3f", e.durationMs);
    std::string line;
    line.reserve(160 + e.path.size());
    line += "{\"time\":" + engine::QuoteJson(time);
    line += ",\"listener\":" + engine::QuoteJson(e.listener);
    line += ",\"address\":" + engine::QuoteJson(e.address);
    line += ",\"method\":" + engine::QuoteJson(e.method);
    line += ",\"path\":" + engine::QuoteJson(e.path);
    line += ",\"status\":" + std::to_string(e.status);
    line += ",\"bytes\":" + std::to_string(e.bytes);
    line += ",\"ms\":";
    line += ms;
    line += "}\n";
    return line;
}

void AccessLog::Record(const AccessEntry& entry) {
    if (fd_ < 0) return;
    std::string line = Line(entry, UtcNow());
    bool full;
    {
        std::lock_guard lock(mutex_);
        pending_ += line;
        full = pending_.size() >= kFlushBytes;
    }
    if (full) Flush();
}

void AccessLog::Flush() {
    // Held from the swap to the last write, so a later batch can't overtake an earlier one. mutex_
    // covers only the swap, so Record isn't held up by a slow disk unless it flushes itself.
    std::lock_guard order(writing_);
    std::string batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    const char* p = batch.data();
    size_t left = batch.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk costs log lines, never requests
        p += n;
        left -= static_cast<size_t>(n);
    }
}
