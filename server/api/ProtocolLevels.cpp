// The level paths: uploads and edits of one's own levels, the lists, the
// counts made once a day, and moderation.
#include "api/ProtocolApi.h"

#include "api/ListReplies.h"
#include "api/ServerCrypto.h"
#include "levelformat/ChallengeContent.h"
#include "levelformat/LevelFormat.h"
#include "online/ServerRecords.h"

#include <optional>

namespace {

// A success reply is status 200 with a BaseResult that has only its errmsg set here, so a filled
// errmsg doesn't by itself mean a refusal; the errno tells the two apart.
ApiResponse Done(const std::string& message = {}) {
    BaseResult result;
    result.errmsg = message;
    return ApiResponse{200, ToReply(result)};
}

ApiResponse Malformed() {
    return Refusal(ProtocolErrno::MalformedBody, "the body is not a JSON object of the request", 400);
}

// The number comes straight from the request body. Any value without an order of its own, MyLevel
// included, gives nullopt, which List turns into a NotOffered refusal.
std::optional<LevelOrder> OrderOf(int32_t type) {
    switch (static_cast<LevelType>(type)) {
    case LevelType::Recommend: return LevelOrder::Recommended;
    case LevelType::LikeSort: return LevelOrder::MostLiked;
    case LevelType::Newest: return LevelOrder::Newest;
    case LevelType::Relax: return LevelOrder::Relaxed;
    case LevelType::MostPlayed: return LevelOrder::MostPlayed;
    case LevelType::MostHard: return LevelOrder::Hardest;
    case LevelType::Random: return LevelOrder::Random;
    default: return std::nullopt;
    }
}

}  // namespace

// Shared by Upload and Edit. On false, `refusal` holds the reply to send and `draft` is untouched;
// on true, the draft's author, name, content and hash are filled in. Both sizes are checked before
// the content is parsed, so an oversized text costs no parsing. The limits count bytes, not
// characters: with the default 64, a name of 22 three-byte characters is 66 bytes and is refused.
bool ProtocolApi::CheckDraft(const std::string& content, const std::string& name, const Caller& caller,
                             LevelDraft& draft, ApiResponse& refusal) {
    if (name.size() > settings_.maxNameBytes) {
        refusal = Refusal(ProtocolErrno::MalformedBody,
                          "playerName is over " + std::to_string(settings_.maxNameBytes) + " bytes", 400);
        return false;
    }
    if (content.size() > settings_.maxContentBytes) {
        refusal = Refusal(ProtocolErrno::BadContent,
                          "the level is over " + std::to_string(settings_.maxContentBytes) + " bytes");
        return false;
    }
    ChallengeLevel level;
    try {
        level = ChallengeContent::Read(content, "content");
    } catch (const LevelFormatError& e) {
        refusal = Refusal(ProtocolErrno::BadContent, std::string("the level does not read: ") + e.what());
        return false;
    }
    // The author is the caller, not anything named in the body, so a request can't create or edit
    // a level under another player's id.
    draft.playerId = caller.playerId;
    draft.playerName = name;
    // The text is kept as the player sent it, while the hash below is taken from the level written
    // out again. Two drafts can therefore differ in content and still share a contentHash.
    draft.content = content;
    // The same level written differently (spacing, member order) is still the same level.
    draft.contentHash = ServerCrypto::Sha1Hex(ChallengeContent::Write(level));
    return true;
}

ApiResponse ProtocolApi::Upload(const ApiRequest& request, const Caller& caller) {
    UploadLevelParam p;
    if (!ReadRequest(request.body, p)) return Malformed();
    LevelDraft draft;
    ApiResponse refusal;
    if (!CheckDraft(p.content, p.playerName, caller, draft, refusal)) return refusal;
    // Storage tells a new level from a repeated one. A repeat is answered as a success too, with
    // only the message differing, so sending the same upload twice doesn't end in an error.
    auto created = storage_.CreateLevel(draft, Now());
    return Done(created.created ? "uploaded, waiting for review" : "you uploaded this level before");
}

ApiResponse ProtocolApi::Edit(const ApiRequest& request, const Caller& caller) {
    EditLevelParam p;
    if (!ReadRequest(request.body, p)) return Malformed();
    LevelDraft draft;
    ApiResponse refusal;
    if (!CheckDraft(p.content, p.playerName, caller, draft, refusal)) return refusal;
    // The draft carries the caller's id, which is what storage has to go by when it answers
    // NotOwner. Unlike a repeated upload, an edit that collides with another of the author's
    // levels is refused.
    switch (storage_.EditLevel(p.id, draft)) {
    case EditOutcome::Edited: return Done("edited, waiting for review");
    case EditOutcome::NoSuchLevel: return Refusal(ProtocolErrno::NoSuchLevel, "no such level");
    case EditOutcome::NotOwner: return Refusal(ProtocolErrno::NotOwner, "the level is another player's");
    case EditOutcome::DuplicateContent:
        return Refusal(ProtocolErrno::DuplicateContent, "another of your levels has this content");
    }
    // The switch returns for each outcome it names; this line only gives the function a reply for
    // a value outside them.
    return Malformed();
}

ApiResponse ProtocolApi::Delete(const ApiRequest& request, const Caller& caller) {
    DeleteLevelParam p;
    if (!ReadRequest(request.body, p)) return Malformed();
    // The body names just the level; the caller's id is passed beside it so that ownership is
    // settled in the same storage call as the deletion.
    switch (storage_.DeleteLevel(p.levelId, caller.playerId)) {
    case DeleteOutcome::Deleted: return Done("deleted");
    case DeleteOutcome::NoSuchLevel: return Refusal(ProtocolErrno::NoSuchLevel, "no such level");
    case DeleteOutcome::NotOwner: return Refusal(ProtocolErrno::NotOwner, "the level is another player's");
    }
    return Malformed();
}

ApiResponse ProtocolApi::LevelList(const std::vector<LevelRecord>& levels) {
    // The callback lets the reply writer look up further levels by id while it works. It captures
    // `this`, so it must not be kept longer than this object lives.
    return ApiResponse{200, WriteLevelListReply(levels, quotedContents_,
                                                [this](int32_t id) { return storage_.FindLevel(id); })};
}

ApiResponse ProtocolApi::MyList(const Caller& caller) {
    // A player's own levels, like the review list, are capped by maxBoardRows (100 by default) and
    // not by maxListLevels (30), which bounds the public lists.
    return LevelList(storage_.ListPlayerLevels(caller.playerId, settings_.maxBoardRows));
}

ApiResponse ProtocolApi::List(const ApiRequest& request) {
    FetchLevelParam p;
    if (!ReadRequest(request.body, p)) return Malformed();
    auto order = OrderOf(p.type);
    if (!order)
        return Refusal(ProtocolErrno::NotOffered, p.type == static_cast<int32_t>(LevelType::MyLevel)
                                                      ? "the player's own levels are on my_list"
                                                      : "no such list type");
    // The std::min below caps only from above: with the default of 30, a limit of 500 becomes 30
    // and 0 stays 0, but -1 would pass through to storage unchanged.
    if (p.limit < 0) return Refusal(ProtocolErrno::MalformedBody, "limit must not be negative", 400);
    LevelQuery query;
    query.order = *order;
    query.limit = std::min(p.limit, settings_.maxListLevels);
    query.excludes = std::move(p.excludes);
    // Only the random order needs a starting point, a fresh number in [0, 1) for each request; the
    // other orders leave randomStart at its default.
    if (query.order == LevelOrder::Random) query.randomStart = ServerCrypto::RandomUnit();
    return LevelList(storage_.ListLevels(query));
}

ApiResponse ProtocolApi::CountOnce(const ApiRequest& request, CountKind kind) {
    LevelIdOnly p;
    if (!ReadRequest(request.body, p)) return Malformed();
    // The day is the count of whole 86400-second days since the epoch: second 86399 belongs to day
    // 0 and second 86400 to day 1. "Today" therefore turns over at midnight UTC, whatever the
    // player's time zone.
    switch (storage_.Count(p.levelId, kind, AddressKey(request.remoteAddress), Now() / 86400)) {
    case CountOutcome::Counted: return Done();
    case CountOutcome::AlreadyCounted:
        return Refusal(ProtocolErrno::AlreadyCounted, "already counted from this address today");
    case CountOutcome::NoSuchLevel: return Refusal(ProtocolErrno::NoSuchLevel, "no such level");
    }
    return Malformed();
}

ApiResponse ProtocolApi::Feedback(const ApiRequest& request) {
    FeedBackLevelParam p;
    if (!ReadRequest(request.body, p)) return Malformed();
    // Likes and dislikes go through the same once-a-day count as CountOnce, under kinds of their
    // own. Nothing here compares the two; whether a rating counts is left to storage's answer.
    CountKind kind = p.like ? CountKind::Like : CountKind::Dislike;
    switch (storage_.Count(p.levelId, kind, AddressKey(request.remoteAddress), Now() / 86400)) {
    case CountOutcome::Counted: return Done();
    case CountOutcome::AlreadyCounted:
        return Refusal(ProtocolErrno::AlreadyCounted, "already rated from this address today");
    case CountOutcome::NoSuchLevel: return Refusal(ProtocolErrno::NoSuchLevel, "no such level");
    }
    return Malformed();
}

ApiResponse ProtocolApi::ReviewList() {
    return LevelList(storage_.ListReviewLevels(settings_.maxBoardRows));
}

ApiResponse ProtocolApi::Review(const ApiRequest& request) {
    ReviewLevelParam p;
    if (!ReadRequest(request.body, p)) return Malformed();
    if (!storage_.Review(p.levelId, p.approved, p.deleted))
        return Refusal(ProtocolErrno::NoSuchLevel, "no such level");
    // The wording follows the request's flags, and `deleted` outranks `approved`: with both set,
    // the reply says "hidden". With neither set, the level is described as waiting for review
    // again.
    std::string state = p.deleted ? "hidden" : p.approved ? "approved" : "waiting for review";
    return Done("level " + std::to_string(p.levelId) + " " + state);
}

ApiResponse ProtocolApi::Recommend(const ApiRequest& request) {
    RecommendLevelParam p;
    if (!ReadRequest(request.body, p)) return Malformed();
    // This path only sets the mark; the tool below that cancels recommendations clears it for all
    // levels at once.
    if (!storage_.SetRecommended(p.levelId, true)) return Refusal(ProtocolErrno::NoSuchLevel, "no such level");
    return Done("level " + std::to_string(p.levelId) + " recommended");
}

ApiResponse ProtocolApi::Tool(const std::string& path) {
    if (path == "/tools/fix_win_rate") return Done(std::to_string(storage_.RecomputeWinRates()) + " win rates recomputed");
    if (path == "/tools/fix_like_rate")
        return Done(std::to_string(storage_.RecomputeLikeRates()) + " like rates recomputed");
    // Whatever path isn't one of the two rate tools ends here and cancels every recommendation, so
    // the caller must pass only tool paths. A new tool needs its own test above this line.
    return Done(std::to_string(storage_.CancelAllRecommended()) + " recommendations cancelled");
}
