#include "online/ServerRecords.h"

#include "engine/json/Json.h"

using engine::Json;

namespace {

// Texts the game did not make (a level's content, a name) may hold broken
// UTF-8; it goes out replaced rather than failing the request.
std::string Compact(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

void Put(Json& j, const TokenOnly& p) {
    j["token"] = p.token;
    j["v"] = p.v;
}
void Put(Json& j, const UploadLevelParam& p) {
    Put(j, static_cast<const TokenOnly&>(p));
    j["content"] = p.content;
    j["playerName"] = p.playerName;
}

bool Read(const Json& j, ServerLevelConfig& c);
bool Read(const Json& j, ServerLeaderboardConfig& c);
bool Read(const Json& j, ServerStarCount& c);
bool Read(const Json& j, LoginData& c);
template <class T>
bool Read(const Json& j, std::vector<T>& out);

// Reads named members of one object; the first wrong type spoils the record.
class Fields {
public:
    explicit Fields(const Json& obj) : obj_(obj), ok_(obj.is_object()) {}
    bool ok() const { return ok_; }

    void operator()(const char* key, int32_t& out) {
        if (const Json* v = Find(key)) {
            int n = 0;
            if (engine::JsonInt(*v, n)) out = n;
            else ok_ = false;
        }
    }
    void operator()(const char* key, std::string& out) {
        if (const Json* v = Find(key)) {
            if (v->is_string()) out = v->get<std::string>();
            else ok_ = false;
        }
    }
    void operator()(const char* key, bool& out) {
        if (const Json* v = Find(key)) {
            if (v->is_boolean()) out = v->get<bool>();
            else ok_ = false;
        }
    }
    template <class T>
    void operator()(const char* key, std::vector<T>& out) {
        if (const Json* v = Find(key)) {
            if (!Read(*v, out)) ok_ = false;
        }
    }
    template <class T>
    void operator()(const char* key, std::shared_ptr<T>& out) {
        if (const Json* v = Find(key)) {
            auto one = std::make_shared<T>();
            if (Read(*v, *one)) out = std::move(one);
            else ok_ = false;
        }
    }

private:
    const Json* Find(const char* key) const {
        if (!ok_) return nullptr;
        auto it = obj_.find(key);
        return it == obj_.end() || it->is_null() ? nullptr : &*it;
    }
    const Json& obj_;
    bool ok_;
};

template <class T>
bool Read(const Json& j, std::vector<T>& out) {
    if (!j.is_array()) return false;
    for (const Json& item : j) {
        T one;
        if (!Read(item, one)) return false;
        out.push_back(std::move(one));
    }
    return true;
}
bool Read(const Json& j, ServerLevelConfig& c) {
    Fields f(j);
    f("_id", c._id);
    f("playerId", c.playerId);
    f("playerName", c.playerName);
    f("content", c.content);
    f("likeCount", c.likeCount);
    f("challengeCount", c.challengeCount);
    f("winCount", c.winCount);
    f("createdAt", c.createdAt);
    f("deleted", c.deleted);
    f("approved", c.approved);
    return f.ok();
}
bool Read(const Json& j, ServerLeaderboardConfig& c) {
    Fields f(j);
    f("id", c.id);
    f("fi", c.fi);
    f("fn", c.fn);
    f("s", c.s);
    f("r", c.r);
    f("ms", c.ms);
    f("c", c.c);
    f("si", c.si);
    f("players", c.players);
    return f.ok();
}
bool Read(const Json& j, ServerStarCount& c) {
    Fields f(j);
    f("starCount", c.starCount);
    return f.ok();
}
bool Read(const Json& j, LoginData& c) {
    Fields f(j);
    f("playerId", c.playerId);
    f("token", c.token);
    f("secret", c.secret);
    return f.ok();
}

template <class Data>
bool ReadResult(std::string_view text, ServerReply<Data>& out, bool withData) {
    Json j;
    engine::JsonProblem problem;
    if (!engine::TryParseJson(text, j, problem)) return false;
    Fields f(j);
    f("errno", out.errNo);
    f("errmsg", out.errmsg);
    if constexpr (!std::is_same_v<Data, int>) {
        if (withData) f("data", out.data);
    }
    return f.ok();
}

}  // namespace

std::string ToBody(const TokenOnly& p) {
    Json j = Json::object();
    Put(j, p);
    return Compact(j);
}
std::string ToBody(const LoginParam& p) {
    Json j = Json::object();
    j["facebookToken"] = p.facebookToken;
    j["deviceId"] = p.deviceId;
    j["platform"] = p.platform;
    j["checksum"] = p.checksum;
    j["country"] = p.country;
    j["skinId"] = p.skinId;
    return Compact(j);
}
std::string ToBody(const UploadLevelParam& p) {
    Json j = Json::object();
    Put(j, p);
    return Compact(j);
}
std::string ToBody(const EditLevelParam& p) {
    Json j = Json::object();
    Put(j, static_cast<const UploadLevelParam&>(p));
    j["id"] = p.id;
    return Compact(j);
}
std::string ToBody(const DeleteLevelParam& p) {
    Json j = Json::object();
    Put(j, p);
    j["levelId"] = p.levelId;
    return Compact(j);
}
std::string ToBody(const UpdateLeaderboardParam& p) {
    Json j = Json::object();
    Put(j, p);
    j["starCount"] = p.starCount;
    j["country"] = p.country;
    return Compact(j);
}
std::string ToBody(const FetchLeaderboardParam& p) {
    Json j = Json::object();
    Put(j, p);
    j["type"] = p.type;
    j["count"] = p.count;
    j["country"] = p.country;
    j["limit"] = p.limit;
    return Compact(j);
}
std::string ToBody(const FetchLevelParam& p) {
    Json j = Json::object();
    j["limit"] = p.limit;
    j["type"] = p.type;
    j["excludes"] = Json::array();
    for (int32_t id : p.excludes) j["excludes"].push_back(id);
    j["v"] = p.v;
    return Compact(j);
}
std::string ToBody(const FeedBackLevelParam& p) {
    Json j = Json::object();
    j["like"] = p.like;
    j["levelId"] = p.levelId;
    return Compact(j);
}
std::string ToBody(const ReviewLevelParam& p) {
    Json j = Json::object();
    j["levelId"] = p.levelId;
    j["approved"] = p.approved;
    j["deleted"] = p.deleted;
    return Compact(j);
}
std::string ToBody(const RecommendLevelParam& p) {
    Json j = Json::object();
    j["levelId"] = p.levelId;
    j["v"] = p.v;
    return Compact(j);
}
std::string ToBody(const LevelIdOnly& p) {
    Json j = Json::object();
    j["levelId"] = p.levelId;
    j["v"] = p.v;
    return Compact(j);
}

bool ReadReply(std::string_view text, BaseResult& out) { return ReadResult(text, out, false); }
bool ReadReply(std::string_view text, LoginResult& out) { return ReadResult(text, out, true); }
bool ReadReply(std::string_view text, FetchLevelsResult& out) { return ReadResult(text, out, true); }
bool ReadReply(std::string_view text, FetchLeaderboardResult& out) { return ReadResult(text, out, true); }
bool ReadReply(std::string_view text, FetchLeaderboardMe& out) { return ReadResult(text, out, true); }
bool ReadReply(std::string_view text, UpdateLeaderResult& out) { return ReadResult(text, out, true); }
