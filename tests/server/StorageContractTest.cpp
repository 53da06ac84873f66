// What every storage backend must do the same way: sessions that outlive a
// restart and expire, one level per content and author, moderation that hides,
// counts made once, list orders, and star ranks that stay exact under
// concurrent updates.
#include "server/StorageFixture.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

// Keeps the order of the list, so comparing the result with a vector checks the sorting as well as
// the members.
std::vector<int32_t> Ids(const std::vector<LevelRecord>& levels) {
    std::vector<int32_t> ids;
    for (const auto& level : levels) ids.push_back(level.id);
    return ids;
}

TEST_P(StorageContract, SessionsSurviveAReopenAndEndAtTheirExpiry) {
    // Two logins from one device and one from another: the first two must give the same player but
    // leave two separate sessions.
    int32_t player = store().Login(LoginRecord{"device-a", "DE", 3}, NewSession{"hash-1", "secret-1", 5000});
    int32_t again = store().Login(LoginRecord{"device-a", "DE", 3}, NewSession{"hash-2", "secret-2", 9000});
    int32_t other = store().Login(LoginRecord{"device-b", "FR", 0}, NewSession{"hash-3", "secret-3", 9000});
    EXPECT_EQ(player, again) << "the device names the player";
    EXPECT_NE(player, other);

    Storage& reopened = Reopen();
    // A session is valid while the time is below its expiry: 4999 still finds the one that ends at
    // 5000, and 5000 does not.
    auto first = reopened.FindSession("hash-1", 4999);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->playerId, player);
    EXPECT_EQ(first->secret, "secret-1");
    EXPECT_EQ(first->expiresAt, 5000);
    EXPECT_EQ(reopened.FindSession("hash-2", 4999)->secret, "secret-2") << "each login is a session of its own";
    EXPECT_FALSE(reopened.FindSession("hash-1", 5000).has_value()) << "expired at its expiry";
    EXPECT_FALSE(reopened.FindSession("no-such-hash", 0).has_value());

    // At 5000 only hash-1 has run out; the other two last until 9000, hence the count of 1.
    EXPECT_EQ(reopened.PurgeSessions(5000), 1);
    // Asked at time 0 the session would not count as expired, so finding nothing proves the row
    // itself is gone.
    EXPECT_FALSE(reopened.FindSession("hash-1", 0).has_value());
    EXPECT_TRUE(reopened.FindSession("hash-3", 5000).has_value());
}

// A level is identified by its author together with the content hash. The same hash from the same
// author leads back to the existing level, while from another author it makes a new one.
TEST_P(StorageContract, TheSameContentTwiceByOneAuthorIsOneLevel) {
    int32_t author = Player("author"), other = Player("other");
    auto first = store().CreateLevel(LevelDraft{author, "Ann", "board one", "h1"}, 100);
    auto twice = store().CreateLevel(LevelDraft{author, "Ann B", "board one", "h1"}, 200);
    auto byOther = store().CreateLevel(LevelDraft{other, "Bob", "board one", "h1"}, 300);
    EXPECT_TRUE(first.created);
    EXPECT_FALSE(twice.created);
    EXPECT_EQ(first.levelId, twice.levelId);
    EXPECT_TRUE(byOther.created);
    EXPECT_NE(byOther.levelId, first.levelId);

    auto level = store().FindLevel(first.levelId);
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(level->playerId, author);
    EXPECT_EQ(level->content, "board one");
    // The second upload brings the player's new name into the level, but the creation time stays
    // that of the first.
    EXPECT_EQ(level->playerName, "Ann B");
    EXPECT_EQ(level->createdAt, 100);
    EXPECT_FALSE(level->approved);
    EXPECT_FALSE(level->deleted);
    EXPECT_EQ(store().ListPlayerLevels(author, 100).size(), 1u);
}

// Three levels take the three ways through moderation: one is left waiting, one approved, one
// rejected. Review's two flags are approval and deletion, in that order.
TEST_P(StorageContract, ModerationDecidesWhatIsListedAndHidesRatherThanDeletes) {
    int32_t author = Player("author");
    int32_t waiting = store().CreateLevel(LevelDraft{author, "A", "c1", "h1"}, 1).levelId;
    int32_t approved = store().CreateLevel(LevelDraft{author, "A", "c2", "h2"}, 2).levelId;
    int32_t rejected = store().CreateLevel(LevelDraft{author, "A", "c3", "h3"}, 3).levelId;
    EXPECT_TRUE(store().Review(approved, true, false));
    EXPECT_TRUE(store().Review(rejected, false, true));
    // Reviewing an id that does not exist reports false.
    EXPECT_FALSE(store().Review(9999, true, false));

    EXPECT_EQ(Ids(store().ListReviewLevels(30)), std::vector<int32_t>{waiting});
    EXPECT_EQ(Ids(store().ListLevels(LevelQuery{LevelOrder::Newest, 30, {}, 0})), std::vector<int32_t>{approved});
    // An author sees the waiting level too, but not the rejected one. The order is newest first:
    // created at 2, then at 1.
    EXPECT_EQ(Ids(store().ListPlayerLevels(author, 30)), (std::vector<int32_t>{approved, waiting}));
    auto hidden = store().FindLevel(rejected);
    ASSERT_TRUE(hidden.has_value()) << "kept in the database";
    EXPECT_TRUE(hidden->deleted);
    EXPECT_EQ(hidden->content, "c3");

    // Recommended levels: the list of their own, cleared at once or by a review.
    EXPECT_TRUE(store().SetRecommended(approved, true));
    EXPECT_EQ(Ids(store().ListLevels(LevelQuery{LevelOrder::Recommended, 30, {}, 0})), std::vector<int32_t>{approved});
    EXPECT_EQ(store().CancelAllRecommended(), 1);
    EXPECT_TRUE(store().ListLevels(LevelQuery{LevelOrder::Recommended, 30, {}, 0}).empty());
    store().SetRecommended(approved, true);
    // Approved and deleted in one review: deletion wins, and the level leaves the recommended
    // list.
    store().Review(approved, true, true);
    EXPECT_TRUE(store().ListLevels(LevelQuery{LevelOrder::Recommended, 30, {}, 0}).empty());
    // The flag itself must be cleared. An empty list alone would not show that, since a deleted
    // level is hidden anyway.
    EXPECT_FALSE(store().FindLevel(approved)->recommended);
}

TEST_P(StorageContract, EditsAndDeletesTouchOnlyTheAuthorsOwnLevels) {
    int32_t author = Player("author"), other = Player("other");
    int32_t mine = ApprovedLevel(author, "mine");
    int32_t second = ApprovedLevel(author, "second");
    int32_t theirs = ApprovedLevel(other, "theirs");
    int32_t gone = ApprovedLevel(author, "gone");
    // Deleted before the cases run, so that it can stand for a level that once existed.
    ASSERT_EQ(store().DeleteLevel(gone, author), DeleteOutcome::Deleted);

    struct Case {
        const char* what;
        int32_t level;
        int32_t editor;
        std::string hash;
        EditOutcome outcome;
    };
    // Four refusals, then one edit that succeeds. "hash second" is the hash that the author's
    // other level already has, so taking it would break the rule of one level per author and
    // content.
    const Case cases[] = {
        {"another author's level", theirs, author, "new-1", EditOutcome::NotOwner},
        {"a level that does not exist", 9999, author, "new-2", EditOutcome::NoSuchLevel},
        {"a deleted level", gone, author, "new-3", EditOutcome::NoSuchLevel},
        {"content the author has in another level", mine, author, "hash second", EditOutcome::DuplicateContent},
        {"the author's own level", mine, author, "new-4", EditOutcome::Edited},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store().EditLevel(c.level, LevelDraft{c.editor, "A", "edited " + c.hash, c.hash}), c.outcome) << c.what;
    }
    // Both the level of another author and the one whose hash was asked for must keep their text.
    EXPECT_EQ(store().FindLevel(theirs)->content, "content theirs") << "a refused edit changes nothing";
    EXPECT_EQ(store().FindLevel(second)->content, "content second");

    auto edited = store().FindLevel(mine);
    EXPECT_EQ(edited->content, "edited new-4");
    EXPECT_FALSE(edited->approved) << "an edit goes back to moderation";
    // Before the edit no level was waiting; the edited one is now the only entry, and it is
    // missing from the public list checked next.
    EXPECT_EQ(Ids(store().ListReviewLevels(30)), std::vector<int32_t>{mine});
    EXPECT_EQ(Ids(store().ListLevels(LevelQuery{LevelOrder::Newest, 30, {}, 0})), (std::vector<int32_t>{theirs, second}));

    struct DeleteCase {
        int32_t level, by;
        DeleteOutcome outcome;
    };
    // Ownership is checked on a live level only: a level already deleted counts as not existing,
    // even for its own author.
    const DeleteCase deletes[] = {{theirs, author, DeleteOutcome::NotOwner},
                                  {9999, author, DeleteOutcome::NoSuchLevel},
                                  {gone, author, DeleteOutcome::NoSuchLevel},
                                  {second, author, DeleteOutcome::Deleted}};
    for (const auto& d : deletes) EXPECT_EQ(store().DeleteLevel(d.level, d.by), d.outcome) << "level " << d.level;
    EXPECT_FALSE(store().FindLevel(theirs)->deleted);
    EXPECT_EQ(Ids(store().ListPlayerLevels(author, 30)), std::vector<int32_t>{mine});

    // The same content uploaded again after a delete is the old level, back in moderation.
    auto again = store().CreateLevel(LevelDraft{author, "A", "content gone", "hash gone"}, 5);
    // The old row is revived instead of a second one being made. The level was approved before its
    // deletion, so the approval has to be dropped, or it would return to the public lists without
    // a review.
    EXPECT_EQ(again.levelId, gone);
    EXPECT_FALSE(store().FindLevel(gone)->deleted);
    EXPECT_FALSE(store().FindLevel(gone)->approved);
}

TEST_P(StorageContract, CountsAreMadeOncePerAddressLevelAndDay) {
    int32_t author = Player("author");
    int32_t level = ApprovedLevel(author, "x");
    int32_t hidden = ApprovedLevel(author, "hidden");
    // Still approved but deleted, so that counting on it must fail as it does for an id that does
    // not exist.
    store().Review(hidden, true, true);

    struct Case {
        CountKind kind;
        const char* address;
        int64_t day;
        CountOutcome outcome;
    };
    // The rows run in order and build on each other: a repeat is refused because an earlier row
    // left its mark. Kinds are marked apart, except that Like and Dislike share one mark, so the
    // dislike from "a" is refused after its like.
    const Case cases[] = {
        {CountKind::Challenge, "a", 10, CountOutcome::Counted},
        {CountKind::Challenge, "a", 10, CountOutcome::AlreadyCounted},
        {CountKind::Challenge, "b", 10, CountOutcome::Counted},
        {CountKind::Challenge, "a", 11, CountOutcome::Counted},
        {CountKind::Win, "a", 10, CountOutcome::Counted},
        {CountKind::Win, "a", 10, CountOutcome::AlreadyCounted},
        {CountKind::Like, "a", 10, CountOutcome::Counted},
        {CountKind::Like, "a", 10, CountOutcome::AlreadyCounted},
        {CountKind::Dislike, "a", 10, CountOutcome::AlreadyCounted},  // one feedback a day
        {CountKind::Dislike, "b", 10, CountOutcome::Counted},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(store().Count(level, c.kind, c.address, c.day), c.outcome) << "case " << i;
    }
    EXPECT_EQ(store().Count(9999, CountKind::Challenge, "a", 10), CountOutcome::NoSuchLevel);
    EXPECT_EQ(store().Count(hidden, CountKind::Challenge, "a", 10), CountOutcome::NoSuchLevel);

    // Plays were counted for "a" and "b" on day 10 and for "a" on day 11, which makes 3. The
    // refused repeats must add nothing.
    auto counted = store().FindLevel(level);
    EXPECT_EQ(counted->challengeCount, 3);
    EXPECT_EQ(counted->winCount, 1);
    EXPECT_EQ(counted->likeCount, 1);

    // Day 10's five marks go; day 11's still stops a second count.
    EXPECT_EQ(store().PurgeCountMarks(11), 5);
    // The five purged marks are two plays, one win, one like and one dislike. The day given is
    // itself kept, so the play of day 11 still has its mark.
    EXPECT_EQ(store().Count(level, CountKind::Challenge, "a", 11), CountOutcome::AlreadyCounted);
    EXPECT_EQ(store().FindLevel(level)->challengeCount, 3) << "purging marks leaves the counts";
}

// Eighty calls, ten from each of eight threads, share one address, level, kind and day. Looking
// for the mark and adding to the count must act as one step; otherwise two threads could both find
// no mark and both count.
TEST_P(StorageContract, OneCountWhenManyThreadsCountTheSameAddressAtOnce) {
    int32_t level = ApprovedLevel(Player("author"), "x");
    std::atomic<int> counted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10; ++i)
                if (store().Count(level, CountKind::Win, "same", 3) == CountOutcome::Counted) ++counted;
        });
    for (auto& t : threads) t.join();
    // The outcome reported to the callers and the stored count must agree.
    EXPECT_EQ(counted.load(), 1);
    EXPECT_EQ(store().FindLevel(level)->winCount, 1);
}

// Five listed levels with plays, wins and likes chosen so every order
// differs, and one waiting for moderation that is never listed.
std::vector<int32_t> FiveCountedLevels(Storage& store, int32_t author) {
    const int counts[5][3] = {{4, 4, 0}, {6, 0, 2}, {2, 1, 3}, {8, 2, 1}, {0, 0, 0}};  // plays, wins, likes
    std::vector<int32_t> ids;
    for (int i = 0; i < 5; ++i) {
        std::string tag = std::to_string(i);
        // All five get the same creation time, so listing them newest first depends on how equal
        // times are ordered.
        int32_t id = store.CreateLevel(LevelDraft{author, "A", "content " + tag, "hash " + tag}, 1).levelId;
        store.Review(id, true, false);
        // Every play, win and like comes from an address of its own, because a repeated address on
        // the same day would not be counted.
        for (int p = 0; p < counts[i][0]; ++p) store.Count(id, CountKind::Challenge, "p" + std::to_string(p), 1);
        for (int w = 0; w < counts[i][1]; ++w) store.Count(id, CountKind::Win, "w" + std::to_string(w), 1);
        for (int l = 0; l < counts[i][2]; ++l) store.Count(id, CountKind::Like, "l" + std::to_string(l), 1);
        ids.push_back(id);
    }
    // Its id is not returned, so a list that let it in would show an id no test expects.
    store.CreateLevel(LevelDraft{author, "A", "waiting", "waiting"}, 1);
    return ids;
}

// Turns positions in the table above into database ids, so an expected order can be written as row
// numbers.
std::vector<int32_t> Pick(const std::vector<int32_t>& ids, std::initializer_list<int> positions) {
    std::vector<int32_t> picked;
    for (int p : positions) picked.push_back(ids[p]);
    return picked;
}

TEST_P(StorageContract, EachListOrderSortsTheListedLevels) {
    auto ids_ = FiveCountedLevels(store(), Player("author"));
    // Win rates, smoothed (wins+1)/(plays+2): 5/6, 1/8, 2/4, 3/10, 1/2.
    struct Case {
        LevelOrder order;
        std::vector<int32_t> ids;
    };
    // Some rows tie. Levels 4 and 0 have no likes, and the newer 4 comes first. Levels 2 and 4
    // both have a win rate of 1/2: Relaxed puts 4 first, and Hardest, its exact reverse, puts 2
    // first. The smoothing gives level 4, which has no plays, a rate of 1/2 where a plain division
    // would be 0/0.
    const Case cases[] = {
        {LevelOrder::Newest, Pick(ids_, {4, 3, 2, 1, 0})},
        {LevelOrder::MostLiked, Pick(ids_, {2, 1, 3, 4, 0})},
        {LevelOrder::MostPlayed, Pick(ids_, {3, 1, 0, 2, 4})},
        {LevelOrder::Relaxed, Pick(ids_, {0, 4, 2, 3, 1})},
        {LevelOrder::Hardest, Pick(ids_, {1, 3, 2, 4, 0})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ids(store().ListLevels(LevelQuery{c.order, 30, {}, 0})), c.ids) << "order " << int(c.order);
}

TEST_P(StorageContract, EveryListOrderKeepsToTheLimitAndLeavesOutTheExcluded) {
    auto ids_ = FiveCountedLevels(store(), Player("author"));
    const LevelOrder orders[] = {LevelOrder::Newest,  LevelOrder::MostLiked, LevelOrder::MostPlayed,
                                 LevelOrder::Relaxed, LevelOrder::Hardest,   LevelOrder::Random};
    // The last id belongs to no level: excluding it must change nothing. Five listed levels less
    // the two real exclusions leave three.
    std::vector<int32_t> excludes = {ids_[1], ids_[3], 424242};
    for (auto order : orders) {
        EXPECT_EQ(store().ListLevels(LevelQuery{order, 2, {}, 0.5}).size(), 2u) << int(order);
        auto ids = Ids(store().ListLevels(LevelQuery{order, 30, excludes, 0.5}));
        // Compared as sets because the order differs between the cases; the size check that
        // follows rules out a level listed twice, which a set would hide.
        EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()), (std::set<int32_t>{ids_[0], ids_[2], ids_[4]})) << int(order);
        EXPECT_EQ(ids.size(), 3u) << int(order);
    }
}

TEST_P(StorageContract, RandomListsReachEveryLevelWithoutRepeats) {
    auto ids_ = FiveCountedLevels(store(), Player("author"));
    std::set<int32_t> seen;
    // The query's last value is the point where the random order starts. It moves from 0 to 0.975
    // in steps of 1/40, so that between them the short lists come to include every level.
    for (int i = 0; i < 40; ++i) {
        auto ids = Ids(store().ListLevels(LevelQuery{LevelOrder::Random, 2, {}, i / 40.0}));
        ASSERT_EQ(ids.size(), 2u) << "wraps around past the highest key";
        EXPECT_NE(ids[0], ids[1]);
        seen.insert(ids.begin(), ids.end());
    }
    EXPECT_EQ(seen, std::set<int32_t>(ids_.begin(), ids_.end()));
    // The limit exceeds the number of levels and the start lies near the top. The list must wrap
    // round and then stop after one full turn, with each of the five present once.
    auto all = Ids(store().ListLevels(LevelQuery{LevelOrder::Random, 30, {}, 0.99}));
    EXPECT_EQ(std::set<int32_t>(all.begin(), all.end()).size(), 5u);
    EXPECT_EQ(all.size(), 5u);
}

TEST_P(StorageContract, StarsNeverDecreaseAndMoveWithTheirCountry) {
    int32_t a = Player("a", "DE"), b = Player("b", "DE"), c = Player("c", "FR"), idle = Player("idle", "FR");
    // An empty country leaves the player's country as it was: a stays in DE, where its stars are
    // counted further down.
    EXPECT_EQ(store().UpdateStars(a, 30, "").stars, 30);
    EXPECT_EQ(store().UpdateStars(b, 30, "DE").stars, 30);
    EXPECT_EQ(store().UpdateStars(c, 50, "FR").stars, 50);
    // A report below the best so far is accepted without an error, but returns the kept 30 and
    // says that nothing was raised.
    auto lower = store().UpdateStars(a, 10, "");
    EXPECT_EQ(lower.stars, 30) << "never decreasing";
    EXPECT_FALSE(lower.raised);
    EXPECT_TRUE(store().UpdateStars(a, 31, "").raised);
    // Stars for an unknown player are an error; no player is created for them.
    EXPECT_THROW(store().UpdateStars(9999, 1, ""), StorageError);

    // World: c 50, a 31, b 30. Equal counts would share a rank.
    auto world = store().TopPlayers("", 10);
    ASSERT_EQ(world.size(), 3u) << "a player who never reported stars is not on the board";
    EXPECT_EQ(world[0].playerId, c);
    EXPECT_EQ(world[1].rank, 2);
    // With 30 stars b has c (50) and a (31) above it in the world, but only a above it within DE,
    // hence ranks 3 and 2.
    EXPECT_EQ(store().PlayerRow(b, "")->rank, 3);
    EXPECT_EQ(store().PlayerRow(b, "DE")->rank, 2);
    // Asking for a country the player does not belong to gives no row, not a rank among strangers.
    EXPECT_FALSE(store().PlayerRow(b, "FR").has_value());
    EXPECT_FALSE(store().PlayerRow(idle, "").has_value());

    // A rank is one more than the number of players with strictly more stars. With a and b both at
    // 31 only c is ahead, so both are second.
    store().UpdateStars(b, 31, "");
    EXPECT_EQ(store().PlayerRow(b, "")->rank, 2);
    EXPECT_EQ(store().PlayerRow(a, "")->rank, 2) << "ties share a rank";
    auto tied = store().TopPlayers("", 3);
    EXPECT_EQ(tied[1].rank, 2);
    EXPECT_EQ(tied[2].rank, 2);

    auto countries = store().TopCountries(10);
    ASSERT_EQ(countries.size(), 2u);
    EXPECT_EQ(countries[0].country, "DE");
    // a and b bring 31 each. FR has just the 50 of c, as idle never reported any.
    EXPECT_EQ(countries[0].stars, 62);
    EXPECT_EQ(countries[1].rank, 2);

    // Moving country moves the stars along, by an update or by a login.
    store().UpdateStars(a, 31, "FR");
    // The stars reported were the same as before, yet the country still had to change: FR goes
    // from 50 to 50 + 31 = 81, and DE is left with the 31 of b.
    EXPECT_EQ(store().CountryRank("FR")->stars, 81);
    EXPECT_EQ(store().CountryRank("FR")->rank, 1);
    EXPECT_EQ(store().CountryRank("DE")->stars, 31);
    // A login alone moves b and its 31 stars to JP. It was the last player with stars in DE, so
    // that country's row must vanish and not stay at 0.
    store().Login(LoginRecord{"b", "JP", 0}, NewSession{"hash-b2", "s", kFarFuture});
    EXPECT_FALSE(store().CountryRank("DE").has_value()) << "a country without players leaves the board";
    EXPECT_EQ(store().PlayerRow(b, "JP")->rank, 1);
    EXPECT_EQ(store().FindPlayer(b)->country, "JP");
    // Read through a new opening of the storage, so the moves must have been saved. The two are c
    // and a; idle is still not on the board.
    EXPECT_EQ(Reopen().TopPlayers("FR", 10).size(), 2u);
}

// The rank a full count of the players gives.
int32_t CountedRank(const std::map<int32_t, BoardRow>& players, int32_t stars, const std::string& country) {
    // A plain count over all players, against which the ranks from storage are checked. It starts
    // at 1 and adds one for each player with strictly more stars, so ties share a rank. An empty
    // country means the whole world.
    int32_t rank = 1;
    for (const auto& [id, p] : players)
        if (p.stars > stars && (country.empty() || p.country == country)) ++rank;
    return rank;
}

// Twelve threads make 480 updates of stars and country on 24 players, through two openings of one
// database. Afterwards every rank and country sum is worked out again from the players' own rows,
// so an update lost or applied twice in the stored totals would show.
TEST_P(StorageContract, RanksEqualAFullCountAfterConcurrentUpdates) {
    const std::vector<std::string> countries = {"DE", "FR", "JP", "BR"};
    std::vector<int32_t> ids;
    for (int i = 0; i < 24; ++i) ids.push_back(Player("p" + std::to_string(i), countries[i % 4]));
    // Two opens of the database stand for two server processes.
    auto another = OpenAnother();
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 12; ++t)
        threads.emplace_back([&, t] {
            // Seeded with the thread's number: each thread makes the same random choices in every
            // run, though the threads interleave differently.
            std::mt19937 random(t);
            // Odd threads use the second opening and even ones the first, six each, so updates
            // also meet across connections and not just within one.
            Storage& s = t % 2 ? *another : store();
            for (int i = 0; i < 40; ++i) {
                int32_t id = ids[random() % ids.size()];
                // An exception leaving a thread's function would end the whole process, so storage
                // errors are counted here and checked after the join.
                try {
                    s.UpdateStars(id, static_cast<int32_t>(random() % 200), countries[random() % 4]);
                } catch (const StorageError&) {
                    ++failures;
                }
            }
        });
    for (auto& t : threads) t.join();
    ASSERT_EQ(failures.load(), 0);

    std::map<int32_t, BoardRow> players;
    int64_t sums[4] = {};
    for (int32_t id : ids) {
        auto row = store().PlayerRow(id, "");
        // A player that no thread happened to pick never reported stars and has no row.
        if (!row) continue;
        players[id] = *row;
    }
    for (const auto& [id, p] : players) {
        EXPECT_EQ(p.rank, CountedRank(players, p.stars, "")) << "world rank of " << id;
        EXPECT_EQ(store().PlayerRow(id, p.country)->rank, CountedRank(players, p.stars, p.country)) << id;
        // The index comes from the country's place in the list, which lines the sums up with
        // countries.
        sums[std::find(countries.begin(), countries.end(), p.country) - countries.begin()] += p.stars;
    }
    auto world = store().TopPlayers("", 100);
    // Checked before the loop, so the ranks are compared only when the board has as many rows as
    // there are players. The limit of 100 is above the 24 there can be.
    ASSERT_EQ(world.size(), players.size());
    for (const auto& row : world) EXPECT_EQ(row.rank, players[row.playerId].rank);
    for (size_t i = 0; i < countries.size(); ++i) {
        auto country = store().CountryRank(countries[i]);
        // With a sum of 0 the country may be absent from the board. If a row is there all the
        // same, it goes on to the checks and must say 0.
        if (sums[i] == 0 && !country) continue;
        ASSERT_TRUE(country.has_value()) << countries[i];
        EXPECT_EQ(country->stars, sums[i]) << countries[i];
    }
}

}  // namespace
