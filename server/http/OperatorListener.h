#pragma once
#include "server/api/GameApi.h"
#include "server/http/DesignSave.h"
#include "server/http/HttpListener.h"

#include <string>

// The routes for the people running the game, on a listener of its own that
// is bound to the loopback address (or guarded by the operator key): health
// and counters, the editor's saves into the design checkout, and the
// protocol's moderation paths.
class OperatorListener {
public:
    // `design` may be null (no --design-checkout): the saves then answer 404.
    // An empty `operatorKey` lets every request in.
    OperatorListener(HttpListener& listener, const HttpListener& publicListener, GameApi& api, DesignSave* design,
                     std::string operatorKey);

    static constexpr const char* kKeyHeader = "X-Operator-Key";
    static bool SameKey(const std::string& given, const std::string& expected);  // constant time

private:
    bool Admitted(const httplib::Request& req, httplib::Response& res) const;
    static const std::string* Field(const httplib::Request& req, const std::string& body, const char* name,
                                    std::string& holder);

    HttpListener& listener_;
    const HttpListener& public_;
    GameApi& api_;
    DesignSave* design_;
    std::string key_;
};
