#pragma once
#include "server/api/GameApi.h"
#include "server/http/HttpListener.h"
#include "server/http/RateLimiter.h"
#include "server/http/StaticFiles.h"

#include <string>

// The routes players reach: every POST goes to the game protocol, every GET
// to the static files, each address within its rate limit. Moderation and the
// editor's saves are never served here: the protocol sends them unsigned.
class PublicListener {
public:
    // `files` may be null (no --static): every GET is then 404.
    PublicListener(HttpListener& listener, GameApi& api, RateLimiter& addressLimit, const StaticFiles* files);

    static bool IsOperatorOnly(const std::string& path);
    // The request as the protocol takes it; the checksum is the query's.
    static ApiRequest ToApiRequest(const httplib::Request& req, bool operatorListener);
    static void Write(ApiResponse&& answer, httplib::Response& res);

private:
    bool Admitted(const httplib::Request& req, httplib::Response& res);

    GameApi& api_;
    RateLimiter& addressLimit_;
    const StaticFiles* files_;
};
