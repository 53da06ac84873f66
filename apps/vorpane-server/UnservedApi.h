#pragma once
#include "server/api/GameApi.h"

// Interim: the listeners, limits and saves run before the protocol is wired
// in; every protocol request is answered as not served.
class UnservedApi : public GameApi {
public:
    ApiResponse Handle(const ApiRequest&) override {
        return {503, "{\"errno\":503,\"errmsg\":\"the game protocol is not served by this build\"}"};
    }
};
