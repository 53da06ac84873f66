#pragma once
#include <string>

// Bytes straight to a port on 127.0.0.1, for requests a proper client would
// never send (a "..", a half-sent header) and for what the server does with them.
class RawHttp {
public:
    // Sends `request` and returns everything read until the server closes the
    // connection or `seconds` pass; "" when it cannot connect.
    static std::string Exchange(int port, const std::string& request, double seconds = 10);
    // Sends `partial` and waits: true when the server closes the connection within `seconds`.
    static bool ClosedAfterSending(int port, const std::string& partial, double seconds);
    static int Status(const std::string& response);  // from the status line; 0 when there is none
    static std::string Body(const std::string& response);
};
