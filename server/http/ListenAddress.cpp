/*
 * Splits a HOST:PORT option into its parts and joins them again, adding or removing the brackets
 * that keep an IPv6 host's colons apart from the port's.
 */
#include "server/http/ListenAddress.h"

#include <stdexcept>

ListenAddress ListenAddress::Parse(const std::string& text, const std::string& option) {
    auto bad = [&] { return std::runtime_error(option + " must be HOST:PORT with a port from 0 to 65535"); };
    // The last colon splits: "[::1]:8080" gives "[::1]" and "8080". An unbracketed "::1:8080" is
    // refused below as ambiguous.
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) throw bad();
    std::string host = text.substr(0, colon), port = text.substr(colon + 1);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') throw bad();
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string::npos) {
        throw bad();
    }
    // Five digits at most, so stoi cannot overflow; "70000" gets past here and fails the range
    // check.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) throw bad();
    int p = std::stoi(port);
    if (p > 65535) throw bad();
    return {host, p};
}

std::string ListenAddress::Text() const {
    return (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port);
}
