#pragma once
#include "api/GameApi.h"
#include "api/ListReplies.h"
#include "api/SessionCache.h"
#include "api/ProtocolErrno.h"
#include "api/ProtocolSettings.h"
#include "storage/Storage.h"

#include <atomic>
#include <cstdint>
#include <string>

// The game's protocol over a storage backend: login, signed requests, the
// level lists and uploads, counts, moderation and the star boards. Answers
// every path of the game's client in the client's own record format.
// Thread-safe as far as the storage is.
class ProtocolApi : public GameApi {
public:
    // Throws std::invalid_argument when the settings lack the app secret.
    ProtocolApi(Storage& storage, ProtocolSettings settings);

    ApiResponse Handle(const ApiRequest& request) override;

    const ProtocolSettings& settings() const { return settings_; }

    // The hash a token is kept under.
    static std::string TokenHash(const std::string& token);

private:
    struct Caller {
        int32_t playerId = 0;
    };

    ApiResponse Route(const ApiRequest& request);
    // Checks the signature of a signed path; on success fills `caller`.
    bool Verify(const ApiRequest& request, Caller& caller, ApiResponse& refusal);

    ApiResponse Login(const ApiRequest& request);
    ApiResponse Upload(const ApiRequest& request, const Caller& caller);
    ApiResponse Edit(const ApiRequest& request, const Caller& caller);
    ApiResponse Delete(const ApiRequest& request, const Caller& caller);
    ApiResponse LevelList(const std::vector<LevelRecord>& levels);
    ApiResponse MyList(const Caller& caller);
    ApiResponse List(const ApiRequest& request);
    ApiResponse CountOnce(const ApiRequest& request, CountKind kind);
    ApiResponse Feedback(const ApiRequest& request);
    ApiResponse ReviewList();
    ApiResponse Review(const ApiRequest& request);
    ApiResponse Recommend(const ApiRequest& request);
    ApiResponse Tool(const std::string& path);
    ApiResponse UpdateStars(const ApiRequest& request, const Caller& caller);
    ApiResponse Board(const ApiRequest& request);
    ApiResponse MyRow(const ApiRequest& request, const Caller& caller);

    // Checks name and content of an upload or edit; false fills `refusal`.
    bool CheckDraft(const std::string& content, const std::string& name, const Caller& caller, LevelDraft& draft,
                    ApiResponse& refusal);
    bool CheckCountry(const std::string& country, ApiResponse& refusal) const;
    int64_t Now() const;
    std::string AddressKey(const std::string& address) const;

    void PurgeNowAndThen(int64_t now);

    Storage& storage_;
    ProtocolSettings settings_;
    std::atomic<int64_t> nextPurge_{0};
    QuotedContents quotedContents_;
    SessionCache sessions_;
};

// A reply refusing with `code` and a message; `status` 200 unless the HTTP
// status itself says more (400, 403, 404, 413, 429, 500).
ApiResponse Refusal(ProtocolErrno code, const std::string& message, int status = 200);
