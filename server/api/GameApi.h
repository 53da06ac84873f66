#pragma once
#include <string>

// One request of the game's protocol as the listener hands it over: the path,
// the exact raw body, the query's checksum (when one was given) and the peer.
struct ApiRequest {
    std::string path;
    std::string body;
    bool hasChecksum = false;
    std::string checksum;
    std::string remoteAddress;
    bool operatorListener = false;  // arrived on the loopback operator listener
};

struct ApiResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

// The game's protocol over the storage: every path of the client, login,
// signing, levels, counts, moderation and the star boards. Thread-safe: the
// listener calls it from its worker threads.
class GameApi {
public:
    virtual ~GameApi() = default;
    virtual ApiResponse Handle(const ApiRequest& request) = 0;
};
