/*
 * Converts the server records to and from JSON text for both ends of the protocol. Outgoing text
 * is built by ToBody and ToReply, which fill a Json object key by key and print it through
 * Compact. Incoming text is parsed by ReadParam or ReadResult, then passed through a Fields reader
 * that copies named members and remembers the first type error. The key names are spelled out
 * separately on the writing and reading sides, so a new or renamed field has to be changed in
 * both. No state is kept between calls.
 */
#include "online/ServerRecords.h"

#include "engine/json/Json.h"

using engine::Json;

namespace {

// Texts the game did not make (a level's content, a name) may hold broken
// UTF-8; it goes out replaced rather than failing the request.
std::string Compact(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Shared start of the requests that carry a token: they call this before adding their own keys,
// which keeps the base fields first in the body.
void Put(Json& j, const TokenOnly& p) {
    j["token"] = p.token;
    j["v"] = p.v;
}
void Put(Json& j, const UploadLevelParam& p) {
    // The cast selects the base overload; passing `p` as it is would choose this same function
    // again and recurse without end.
    Put(j, static_cast<const TokenOnly&>(p));
    j["content"] = p.content;
    j["playerName"] = p.playerName;
}

// The templates below call Read on these types. The overloads live in an unnamed namespace, which
// argument-dependent lookup does not search, so they must be declared before the templates; a new
// element or data type needs its line here too.
bool Read(const Json& j, ServerLevelConfig& c);
bool Read(const Json& j, ServerLeaderboardConfig& c);
bool Read(const Json& j, ServerStarCount& c);
bool Read(const Json& j, LoginData& c);
bool Read(const Json& j, int32_t& c);
template <class T>
bool Read(const Json& j, std::vector<T>& out);

// Reads named members of one object; the first wrong type spoils the record.
class Fields {
public:
    // Anything but an object starts out failed, so the calls that follow do nothing. Only a
    // reference is kept: the Json must outlive the reader.
    explicit Fields(const Json& obj) : obj_(obj), ok_(obj.is_object()) {}
    bool ok() const { return ok_; }

    void operator()(const char* key, int32_t& out) {
        if (const Json* v = Find(key)) {
            // Read into a local first, so a value of the wrong type leaves the record's default in
            // place.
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
    // Elements are appended to `out`, so the list should be empty beforehand; after a failure it
    // may hold the elements read before the bad one.
    template <class T>
    void operator()(const char* key, std::vector<T>& out) {
        if (const Json* v = Find(key)) {
            if (!Read(*v, out)) ok_ = false;
        }
    }
    template <class T>
    void operator()(const char* key, std::shared_ptr<T>& out) {
        if (const Json* v = Find(key)) {
            // The object is filled on the side and handed over only when all of it was read, so
            // `out` is never left pointing at a half-read record.
            auto one = std::make_shared<T>();
            if (Read(*v, *one)) out = std::move(one);
            else ok_ = false;
        }
    }

private:
    // Gives null for a missing key, for an explicit null and after an earlier failure. The callers
    // treat all three alike and leave the field as it was, which is how defaults survive and how
    // one error stops the rest of the record.
    const Json* Find(const char* key) const {
        if (!ok_) return nullptr;
        auto it = obj_.find(key);
        return it == obj_.end() || it->is_null() ? nullptr : &*it;
    }
    const Json& obj_;
    bool ok_;
};

// One bad element rejects the whole list. Reading [{}, 7] as levels appends a default record for
// {}, then returns false because 7 is not an object, with that first record still in `out`.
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
    // Goes through the vector overload back into this function for each nested row, so a bad row
    // at any depth fails the outermost one too.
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

// Reads the elements of a plain number list, such as `excludes`, where there is no key to look up.
bool Read(const Json& j, int32_t& c) {
    int n = 0;
    if (!engine::JsonInt(j, n)) return false;
    c = n;
    return true;
}

// The request records' fields, base first, as ToBody writes them.
void Visit(Fields& f, TokenOnly& p) {
    f("token", p.token);
    f("v", p.v);
}
void Visit(Fields& f, LoginParam& p) {
    f("facebookToken", p.facebookToken);
    f("deviceId", p.deviceId);
    f("platform", p.platform);
    f("checksum", p.checksum);
    f("country", p.country);
    f("skinId", p.skinId);
}
void Visit(Fields& f, UploadLevelParam& p) {
    // As in Put, the cast picks the base overload and keeps this from calling itself.
    Visit(f, static_cast<TokenOnly&>(p));
    f("content", p.content);
    f("playerName", p.playerName);
}
void Visit(Fields& f, EditLevelParam& p) {
    // Chains through both bases: token and v, then content and playerName, then the id below.
    Visit(f, static_cast<UploadLevelParam&>(p));
    f("id", p.id);
}
void Visit(Fields& f, DeleteLevelParam& p) {
    Visit(f, static_cast<TokenOnly&>(p));
    f("levelId", p.levelId);
}
void Visit(Fields& f, UpdateLeaderboardParam& p) {
    Visit(f, static_cast<TokenOnly&>(p));
    f("starCount", p.starCount);
    f("country", p.country);
}
void Visit(Fields& f, FetchLeaderboardParam& p) {
    Visit(f, static_cast<TokenOnly&>(p));
    f("type", p.type);
    f("count", p.count);
    f("country", p.country);
    f("limit", p.limit);
}
void Visit(Fields& f, FetchLevelParam& p) {
    f("limit", p.limit);
    f("type", p.type);
    f("excludes", p.excludes);
    f("v", p.v);
}
void Visit(Fields& f, FeedBackLevelParam& p) {
    f("like", p.like);
    f("levelId", p.levelId);
}
void Visit(Fields& f, ReviewLevelParam& p) {
    f("levelId", p.levelId);
    f("approved", p.approved);
    f("deleted", p.deleted);
}
void Visit(Fields& f, RecommendLevelParam& p) {
    f("levelId", p.levelId);
    f("v", p.v);
}
void Visit(Fields& f, LevelIdOnly& p) {
    f("levelId", p.levelId);
    f("v", p.v);
}

// Text that does not parse leaves `out` untouched, but a wrong type found later does not undo the
// fields already copied. For a review with a valid levelId and "approved":"yes", levelId is set,
// approved and deleted keep their values, and the result is false. Use `out` only after true.
template <class Param>
bool ReadParam(std::string_view text, Param& out) {
    Json j;
    engine::JsonProblem problem;
    if (!engine::TryParseJson(text, j, problem)) return false;
    Fields f(j);
    Visit(f, out);
    return f.ok();
}

// Every field is written, defaults included, so a reader gets explicit zeros, empty strings and
// false instead of missing keys.
Json ToJson(const ServerLevelConfig& c) {
    Json j = Json::object();
    j["_id"] = c._id;
    j["playerId"] = c.playerId;
    j["playerName"] = c.playerName;
    j["content"] = c.content;
    j["likeCount"] = c.likeCount;
    j["challengeCount"] = c.challengeCount;
    j["winCount"] = c.winCount;
    j["createdAt"] = c.createdAt;
    j["deleted"] = c.deleted;
    j["approved"] = c.approved;
    return j;
}
Json ToJson(const ServerLeaderboardConfig& c) {
    Json j = Json::object();
    j["id"] = c.id;
    j["fi"] = c.fi;
    j["fn"] = c.fn;
    j["s"] = c.s;
    j["r"] = c.r;
    j["ms"] = c.ms;
    j["c"] = c.c;
    j["si"] = c.si;
    // Set before the loop so that a row without players still carries an empty array; the loop
    // alone would leave the key out.
    j["players"] = Json::array();
    for (const auto& p : c.players) j["players"].push_back(ToJson(p));
    return j;
}
Json ToJson(const ServerStarCount& c) {
    Json j = Json::object();
    j["starCount"] = c.starCount;
    return j;
}
Json ToJson(const LoginData& c) {
    Json j = Json::object();
    j["playerId"] = c.playerId;
    j["token"] = c.token;
    j["secret"] = c.secret;
    return j;
}
// An empty list becomes [], which a reader can tell from a reply with no data at all. The element
// overloads have to stand above this template to be found.
template <class T>
Json ToJson(const std::vector<T>& list) {
    Json j = Json::array();
    for (const auto& item : list) j.push_back(ToJson(item));
    return j;
}

template <class Data>
std::string WriteResult(const ServerReply<Data>& r) {
    Json j = Json::object();
    // The member is spelled differently from the key because `errno` is a macro in the standard C
    // headers.
    j["errno"] = r.errNo;
    j["errmsg"] = r.errmsg;
    // Data of int marks a reply without data. The branch has to be dropped at compile time, since
    // there is no ToJson for an int.
    if constexpr (!std::is_same_v<Data, int>) {
        if (r.data) j["data"] = ToJson(*r.data);
    }
    return Compact(j);
}

// True means only that the text had the right shape. A refusal with a nonzero errno also reads as
// true, so callers must check errNo as well. A missing or null data leaves the pointer as it was.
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
    // Login stands apart from the token requests: its body has neither token nor v, and the token
    // comes back in the reply's LoginData.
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
    // Writes the whole upload body first, so an edit is an upload with the id of the level to
    // replace added at the end.
    Put(j, static_cast<const UploadLevelParam&>(p));
    j["id"] = p.id;
    return Compact(j);
}
std::string ToBody(const DeleteLevelParam& p) {
    Json j = Json::object();
    // This record derives from TokenOnly alone, so the call resolves to the base Put and adds just
    // token and v.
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
    // Created up front so that an empty exclude list goes out as [] instead of being left out.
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

// A BaseResult ignores any data the server sends, whatever its type; the other replies fail when
// theirs has the wrong shape.
bool ReadReply(std::string_view text, BaseResult& out) { return ReadResult(text, out, false); }
bool ReadReply(std::string_view text, LoginResult& out) { return ReadResult(text, out, true); }
bool ReadReply(std::string_view text, FetchLevelsResult& out) { return ReadResult(text, out, true); }
bool ReadReply(std::string_view text, FetchLeaderboardResult& out) { return ReadResult(text, out, true); }
bool ReadReply(std::string_view text, FetchLeaderboardMe& out) { return ReadResult(text, out, true); }
bool ReadReply(std::string_view text, UpdateLeaderResult& out) { return ReadResult(text, out, true); }

// Each overload only fixes the record type; the matching Visit decides which keys are read.
bool ReadRequest(std::string_view text, TokenOnly& out) { return ReadParam(text, out); }
bool ReadRequest(std::string_view text, LoginParam& out) { return ReadParam(text, out); }
bool ReadRequest(std::string_view text, UploadLevelParam& out) { return ReadParam(text, out); }
bool ReadRequest(std::string_view text, EditLevelParam& out) { return ReadParam(text, out); }
bool ReadRequest(std::string_view text, DeleteLevelParam& out) { return ReadParam(text, out); }
bool ReadRequest(std::string_view text, UpdateLeaderboardParam& out) { return ReadParam(text, out); }
bool ReadRequest(std::string_view text, FetchLeaderboardParam& out) { return ReadParam(text, out); }
bool ReadRequest(std::string_view text, FetchLevelParam& out) { return ReadParam(text, out); }
bool ReadRequest(std::string_view text, FeedBackLevelParam& out) { return ReadParam(text, out); }
bool ReadRequest(std::string_view text, ReviewLevelParam& out) { return ReadParam(text, out); }
bool ReadRequest(std::string_view text, RecommendLevelParam& out) { return ReadParam(text, out); }
bool ReadRequest(std::string_view text, LevelIdOnly& out) { return ReadParam(text, out); }

// The data type of each reply selects the ToJson used, and BaseResult writes just errno and
// errmsg.
std::string ToReply(const BaseResult& r) { return WriteResult(r); }
std::string ToReply(const LoginResult& r) { return WriteResult(r); }
std::string ToReply(const FetchLevelsResult& r) { return WriteResult(r); }
std::string ToReply(const FetchLeaderboardResult& r) { return WriteResult(r); }
std::string ToReply(const FetchLeaderboardMe& r) { return WriteResult(r); }
std::string ToReply(const UpdateLeaderResult& r) { return WriteResult(r); }
