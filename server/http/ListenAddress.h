#pragma once
#include <string>

// HOST:PORT as given on the command line; an IPv6 host goes in brackets ("[::1]:8080").
struct ListenAddress {
    std::string host;
    int port = 0;

    // Throws std::runtime_error naming `option`.
    static ListenAddress Parse(const std::string& text, const std::string& option);
    std::string Text() const;
};
