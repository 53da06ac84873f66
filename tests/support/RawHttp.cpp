/*
 * Each request opens a fresh loopback connection, writes the given bytes as they stand and reads
 * until the peer closes or the time is up. Exchange keeps the bytes read and drops the reason the
 * reading stopped, while ClosedAfterSending keeps only that reason. Status and Body work on the
 * returned text alone.
 */
#include "support/RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

int Connect(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads until the peer closes (true) or the time runs out (false).
bool ReadUntilClosed(int fd, std::string& out, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    char buf[4096];
    while (true) {
        // The wait is worked out anew from a fixed deadline, so a peer that trickles bytes cannot
        // stretch the total time.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // Zero is an orderly close; an error such as a reset counts as closed too.
        if (n <= 0) return true;
        out.append(buf, static_cast<size_t>(n));
    }
}

}  // namespace

std::string RawHttp::Exchange(int port, const std::string& request, double seconds) {
    int fd = Connect(port);
    if (fd < 0) return "";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string out;
    ReadUntilClosed(fd, out, seconds);
    ::close(fd);
    return out;
}

bool RawHttp::ClosedAfterSending(int port, const std::string& partial, double seconds) {
    int fd = Connect(port);
    if (fd < 0) return false;
    if (!partial.empty()) ::send(fd, partial.data(), partial.size(), MSG_NOSIGNAL);
    std::string out;
    bool closed = ReadUntilClosed(fd, out, seconds);
    ::close(fd);
    return closed;
}

int RawHttp::Status(const std::string& response) {
    // In "HTTP/1.1 404 Not Found" the code starts at offset 9, so 12 characters are the least that
    // can hold it.
    if (response.rfind("HTTP/1.", 0) != 0 || response.size() < 12) return 0;
    return std::atoi(response.substr(9, 3).c_str());
}

std::string RawHttp::Body(const std::string& response) {
    auto at = response.find("\r\n\r\n");
    return at == std::string::npos ? "" : response.substr(at + 4);
}
