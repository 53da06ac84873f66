/*
 * Answers the game's requests. Handle limits the body size and turns exceptions into a refusal,
 * Route picks the handler by path, and signed paths go through Verify first, which finds the
 * session by its token and checks the body against that session's secret. Login creates the
 * sessions: the client receives the token and the secret, while storage and the session cache file
 * the session under the token's hash. Refusals carry their error number in the body, often under
 * HTTP status 200.
 */
#include "api/ProtocolApi.h"

#include "api/ServerCrypto.h"
#include "online/ServerRecords.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <stdexcept>
#include <string_view>

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

// The paths whose requests carry a session and a checksum in the query.
bool IsSigned(std::string_view path) {
    return StartsWith(path, "/level_auth/") || StartsWith(path, "/leaderboard_auth/");
}

bool IsModeration(std::string_view path) {
    return path == "/level/review_list" || StartsWith(path, "/tools/");
}

// 40 digits is the length of a SHA-1 digest in hexadecimal.
bool IsLowerHex40(std::string_view text) {
    if (text.size() != 40) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

constexpr size_t kMaxDeviceIdBytes = 128;
constexpr size_t kMaxTokenBytes = 128;
constexpr size_t kTokenBytes = 32;
constexpr size_t kSecretBytes = 32;

}  // namespace

ApiResponse Refusal(ProtocolErrno code, const std::string& message, int status) {
    BaseResult result;
    result.errNo = static_cast<int32_t>(code);
    result.errmsg = message;
    ApiResponse response;
    response.status = status;
    response.body = ToReply(result);
    return response;
}

// The storage is held by reference and must outlive this object.
ProtocolApi::ProtocolApi(Storage& storage, ProtocolSettings settings) : storage_(storage), settings_(std::move(settings)) {
    // With an empty secret the login checksum would be a plain hash of the device id, which anyone
    // can compute.
    if (settings_.appSecret.empty()) throw std::invalid_argument("the protocol needs the app secret the game signs logins with (appSecret in the settings)");
    // Zero or less means the limit comes from the shipped level list; reading that can throw as
    // well, so construction may fail here too.
    if (settings_.maxStars <= 0) settings_.maxStars = ProtocolSettings::ShippedStarLimit();
}

// The same token gives the same hash each time, so the token in a later request leads back to the
// session stored at login.
std::string ProtocolApi::TokenHash(const std::string& token) {
    return ServerCrypto::Sha256Hex(token);
}

// Unix seconds. Session expiry, session lookup and purging all take their time from here, so a
// clock given in the settings moves them together.
int64_t ProtocolApi::Now() const {
    if (settings_.now) return settings_.now();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Counts are kept once per address without keeping the address itself.
std::string ProtocolApi::AddressKey(const std::string& address) const {
    return ServerCrypto::Sha256Hex("count\n" + settings_.appSecret + "\n" + address).substr(0, 32);
}

ApiResponse ProtocolApi::Handle(const ApiRequest& request) {
    // The size first: nothing longer is parsed or hashed.
    if (request.body.size() > settings_.maxBodyBytes)
        return Refusal(ProtocolErrno::BodyTooLarge,
                       "the body is over " + std::to_string(settings_.maxBodyBytes) + " bytes", 413);
    // The cause goes to the log only; the client gets the general reply below.
    try {
        return Route(request);
    } catch (const StorageError& e) {
        spdlog::error("storage failed on {}: {}", request.path, e.what());
    } catch (const std::exception& e) {
        spdlog::error("request {} failed: {}", request.path, e.what());
    }
    return Refusal(ProtocolErrno::ServerError, "the server failed; nothing was changed, try again", 500);
}

ApiResponse ProtocolApi::Route(const ApiRequest& request) {
    const std::string& path = request.path;
    if (StartsWith(path, "/profile/"))
        return Refusal(ProtocolErrno::NotServed, "profiles are not kept on this server");
    if (path == "/session/login") return Login(request);

    if (IsModeration(path)) {
        // Checked before the exact path, so an unknown /tools/ path gets 403 on the ordinary
        // listener and 404 on the operator one.
        if (!request.operatorListener)
            return Refusal(ProtocolErrno::OperatorOnly, "moderation is served on the operator listener only", 403);
        if (path == "/level/review_list") return ReviewList();
        if (path == "/tools/review") return Review(request);
        if (path == "/tools/recommend") return Recommend(request);
        if (path == "/tools/fix_win_rate" || path == "/tools/fix_like_rate" || path == "/tools/cancel_recommend")
            return Tool(path);
        return Refusal(ProtocolErrno::UnknownPath, "no such path", 404);
    }

    if (IsSigned(path)) {
        // Unknown paths are turned away before Verify, which saves the session lookup. A new
        // signed path must be added both to this list and to the dispatch below, whose last return
        // takes whatever is left.
        if (path != "/level_auth/upload" && path != "/level_auth/edit" && path != "/level_auth/delete" &&
            path != "/level_auth/my_list" && path != "/leaderboard_auth/update" && path != "/leaderboard_auth/me")
            return Refusal(ProtocolErrno::UnknownPath, "no such path", 404);
        Caller caller;
        ApiResponse refusal;
        if (!Verify(request, caller, refusal)) return refusal;
        if (path == "/level_auth/upload") return Upload(request, caller);
        if (path == "/level_auth/edit") return Edit(request, caller);
        if (path == "/level_auth/delete") return Delete(request, caller);
        if (path == "/level_auth/my_list") return MyList(caller);
        if (path == "/leaderboard_auth/update") return UpdateStars(request, caller);
        return MyRow(request, caller);
    }

    if (path == "/level/list") return List(request);
    if (path == "/level/feedback") return Feedback(request);
    if (path == "/level/challenge_count") return CountOnce(request, CountKind::Challenge);
    if (path == "/level/win_count") return CountOnce(request, CountKind::Win);
    if (path == "/leaderboard/list") return Board(request);
    return Refusal(ProtocolErrno::UnknownPath, "no such path", 404);
}

// The cheap checks of form come before the session lookup and the hashing. On false, refusal is
// filled and caller is left as it was.
bool ProtocolApi::Verify(const ApiRequest& request, Caller& caller, ApiResponse& refusal) {
    if (!request.hasChecksum) {
        refusal = Refusal(ProtocolErrno::BadChecksum, "the request is not signed (no checksum)");
        return false;
    }
    if (!IsLowerHex40(request.checksum)) {
        refusal = Refusal(ProtocolErrno::BadChecksum, "the checksum must be 40 lower-case hexadecimal digits");
        return false;
    }
    // Only the token is read at this point, because it is needed to find the secret; the handlers
    // read the full record once the signature has matched.
    TokenOnly named;
    if (!ReadRequest(request.body, named)) {
        refusal = Refusal(ProtocolErrno::MalformedBody, "the body is not a JSON object of the request", 400);
        return false;
    }
    if (named.token.empty() || named.token.size() > kMaxTokenBytes) {
        refusal = Refusal(ProtocolErrno::BadSession, "no session: log in first");
        return false;
    }
    std::string tokenHash = TokenHash(named.token);
    // The cache is asked first; a miss goes to storage, and a session found there is kept for the
    // next request.
    auto session = sessions_.Find(tokenHash, Now());
    if (!session) {
        session = storage_.FindSession(tokenHash, Now());
        if (session) sessions_.Keep(tokenHash, *session);
    }
    if (!session) {
        refusal = Refusal(ProtocolErrno::BadSession, "the session is unknown or has expired: log in again");
        return false;
    }
    // The hash covers the raw body exactly as received, followed directly by the secret. Parsing
    // the body and writing it out again could change spacing or field order and break the match.
    if (!ServerCrypto::SameText(request.checksum, ServerCrypto::Sha1Hex(request.body + session->secret))) {
        refusal = Refusal(ProtocolErrno::BadChecksum, "the checksum does not match the body");
        return false;
    }
    // Asked only after the signature matched, so requests that merely name a player's token do not
    // count against that player.
    if (settings_.allowPlayer && !settings_.allowPlayer(session->playerId)) {
        refusal = Refusal(ProtocolErrno::TooManyRequests, "too many requests: slow down", 429);
        return false;
    }
    caller.playerId = session->playerId;
    return true;
}

ApiResponse ProtocolApi::Login(const ApiRequest& request) {
    LoginParam login;
    if (!ReadRequest(request.body, login))
        return Refusal(ProtocolErrno::MalformedBody, "the body is not a JSON object of the login", 400);
    if (login.deviceId.empty() || login.deviceId.size() > kMaxDeviceIdBytes)
        return Refusal(ProtocolErrno::MalformedBody,
                       "deviceId must be 1 to " + std::to_string(kMaxDeviceIdBytes) + " bytes", 400);
    ApiResponse refusal;
    if (!CheckCountry(login.country, refusal)) return refusal;
    // The login is signed with the app secret, as there is no session secret yet: SHA-1 over the
    // device id followed by the app secret.
    if (!ServerCrypto::SameText(login.checksum, ServerCrypto::Sha1Hex(login.deviceId + settings_.appSecret)))
        return Refusal(ProtocolErrno::BadLogin, "the login checksum does not match");

    PurgeNowAndThen(Now());
    // The Facebook token is not checked with Facebook, so it names nobody:
    // every login is the device's.
    std::string token = ServerCrypto::RandomHex(kTokenBytes);
    std::string secret = ServerCrypto::RandomHex(kSecretBytes);
    // Storage receives the hash in place of the token; the secret is stored as it is, because
    // Verify needs it to recompute checksums.
    NewSession session{TokenHash(token), secret, Now() + settings_.sessionSeconds};
    int32_t playerId = storage_.Login(LoginRecord{login.deviceId, login.country, login.skinId}, session);
    // Kept only after storage has accepted the login, so a failure there leaves no session in the
    // cache that storage does not know. The client's first signed request can then skip the
    // storage lookup.
    sessions_.Keep(session.tokenHash, SessionInfo{playerId, secret, session.expiresAt});
    LoginResult result;
    result.data = std::make_shared<LoginData>(LoginData{playerId, token, secret});
    return ApiResponse{200, ToReply(result)};
}

// Expired sessions and the count marks of past days go at most once an hour,
// on a login (the request that adds a session).
void ProtocolApi::PurgeNowAndThen(int64_t now) {
    int64_t due = nextPurge_.load();
    // Several logins may find the purge due at once; only the one whose exchange succeeds goes on.
    // nextPurge_ starts at 0, so the first login purges.
    if (now < due || !nextPurge_.compare_exchange_strong(due, now + 3600)) return;
    storage_.PurgeSessions(now);
    // Days are counted from the Unix epoch: a time of 172800 gives day 2.
    storage_.PurgeCountMarks(now / 86400);
}

bool ProtocolApi::CheckCountry(const std::string& country, ApiResponse& refusal) const {
    // An empty country passes, since it has no characters to refuse; callers that need one must
    // check for it themselves.
    bool ok = country.size() <= 16;
    for (char c : country)
        ok = ok && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-');
    if (!ok) refusal = Refusal(ProtocolErrno::MalformedBody, "country must be a code of up to 16 letters", 400);
    return ok;
}
