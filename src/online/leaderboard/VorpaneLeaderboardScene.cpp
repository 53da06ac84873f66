/*
 * Shows one of three star boards at a time and keeps the answers for the others, so switching tabs
 * does not ask again. ShowBoard selects a tab and starts its requests on the first visit; the
 * answers land in boards_, and ShowPage and ShowMine redraw from there. The list and the player's
 * own row arrive separately, in no fixed order, so they have separate flags. Bind and Start have
 * to run first, as drawing uses the widgets and rows they set up.
 */
#include "online/leaderboard/VorpaneLeaderboardScene.h"

#include "core/AudioPlayer.h"
#include "core/DialogManager.h"
#include "core/Utils.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "online/HttpMan.h"
#include "online/LevelMan.h"
#include "online/leaderboard/LeaderboardRowComponent.h"
#include "progression/AppConstant.h"

#include <algorithm>

namespace {
using engine::Localization;

const char* TabName(LeaderboardType type) {
    switch (type) {
        case LeaderboardType::World: return "btnWorld";
        case LeaderboardType::InnerCountry: return "btnInner";
        case LeaderboardType::Country: return "btnCountries";
    }
    return "btnWorld";
}
constexpr LeaderboardType kTabs[] = {LeaderboardType::World, LeaderboardType::InnerCountry, LeaderboardType::Country};
}  // namespace

// Start builds the rows from this path, so it has to be read before then; the current value is
// passed as the fallback.
void VorpaneLeaderboardScene::Load(const engine::Props& p) { rowPrefab = p.String("rowPrefab", rowPrefab); }

void VorpaneLeaderboardScene::Bind(engine::PrefabRefs& refs) {
    ndLeftTop = refs.Object("ndLeftTop");
    ndRows = refs.Object("ndRows");
    ndState = refs.Object("ndState");
    lblState = refs.Get<engine::Label>("lblState");
    btnRetry = refs.Object("btnRetry");
    btnPrev = refs.Get<engine::Button>("btnPrev");
    btnNext = refs.Get<engine::Button>("btnNext");
    lblPage = refs.Get<engine::Label>("lblPage");
    ndMyRow = refs.Object("ndMyRow");
    ndLogin = refs.Object("ndLogin");
    lblMine = refs.Get<engine::Label>("lblMine");
    for (LeaderboardType type : kTabs) {
        std::string name = TabName(type);
        // The two looks of a tab are separate objects, for example btnWorldOn and btnWorldOff, and
        // ShowBoard activates one of them.
        tabsOn[type] = refs.Object(name + "On");
        tabsOff[type] = refs.Object(name + "Off");
        if (auto* b = refs.Get<engine::Button>(name))
            b->onClick = [this, type] {
                AudioPlayer::Instance()->PlayEffectByKey("button");
                ShowBoard(type);
            };
    }
    refs.BindButton("btnPrev", this, &VorpaneLeaderboardScene::PrevClicked);
    refs.BindButton("btnNext", this, &VorpaneLeaderboardScene::NextClicked);
    refs.BindButton("btnRetry", this, &VorpaneLeaderboardScene::RetryClicked);
    refs.BindButton("btnLogin", this, &VorpaneLeaderboardScene::LoginClicked);
    refs.BindButton("btnBack", this, &VorpaneLeaderboardScene::BackClicked);
}

void VorpaneLeaderboardScene::Start() {
    if (Utils::IsNotchScreen()) ndLeftTop->localPosition.y -= 40.f;
    for (int i = 0; i < kPageRows; ++i) {
        engine::GameObject* row = engine::Prefab::Instantiate(AppConstant::GamePrefix + rowPrefab, ndRows);
        // Centres the column on its parent: with 8 rows spaced 92 apart, the first sits at 322 and
        // the last at -322.
        row->localPosition = {0.f, (kPageRows - 1) * kRowSpacing * 0.5f - i * kRowSpacing, 0.f};
        rows.push_back(row->GetComponent<LeaderboardRowComponent>());
    }
    engine::GameObject* mine = engine::Prefab::Instantiate(AppConstant::GamePrefix + rowPrefab, ndMyRow);
    myRow = mine->GetComponent<LeaderboardRowComponent>();
    ShowBoard(LeaderboardType::World);
}

const VorpaneLeaderboardScene::Board* VorpaneLeaderboardScene::GetBoard(LeaderboardType type) const {
    auto it = boards_.find(type);
    return it == boards_.end() ? nullptr : &it->second;
}

void VorpaneLeaderboardScene::ShowBoard(LeaderboardType type) {
    // Set before the requests, because their callbacks compare against it to decide whether to
    // redraw.
    current = type;
    for (LeaderboardType t : kTabs) {
        tabsOn[t]->SetActive(t == type);
        tabsOff[t]->SetActive(t != type);
    }
    // An entry in the map means the board was already asked for, even if that failed; a failed
    // list is asked for again only through Retry.
    if (!boards_.count(type)) {
        boards_[type];
        Fetch(type);
        FetchMine(type);
    }
    ShowPage(0);
    ShowMine();
}

void VorpaneLeaderboardScene::Fetch(LeaderboardType type) {
    // ShowPage hides the rows in this state, so rows from an earlier answer do not show while a
    // new one is pending.
    boards_[type].state = State::Loading;
    // The answer may come after the screen is gone, or for a tab no longer shown.
    engine::Ref<VorpaneLeaderboardScene> self(this);
    HttpMan::Instance()->FetchLeaderboardList(
        type, Utils::GetCountry(), kRowCount, false, [self, type](bool ok, const std::vector<ServerLeaderboardConfig>* got) {
            VorpaneLeaderboardScene* s = self.get();
            if (!s) return;
            Board& b = s->boards_[type];
            if (!ok || !got) {
                b.state = State::Failed;
            } else {
                b.rows = *got;
                b.state = b.rows.empty() ? State::Empty : State::Shown;
            }
            if (s->current == type) s->ShowPage(0);
        });
}

void VorpaneLeaderboardScene::FetchMine(LeaderboardType type) {
    HttpMan* http = HttpMan::Instance();
    // mineLoaded stays false here, but ShowMine tests the session first, so the player sees the
    // login offer and not an endless loading text.
    if (!http->IsLogined()) return;
    engine::Ref<VorpaneLeaderboardScene> self(this);
    http->FetchMyLeaderboard(type, [self, type](bool ok, const ServerLeaderboardConfig* row) {
        VorpaneLeaderboardScene* s = self.get();
        if (!s) return;
        Board& b = s->boards_[type];
        b.mineLoaded = true;
        b.mineFailed = !ok;
        // A good answer without a row leaves mine empty and mineFailed false, which ShowMine
        // reports with the "none" text and not as a failure.
        if (ok && row) b.mine = *row;
        if (s->current == type) s->ShowMine();
    });
}

int VorpaneLeaderboardScene::PageCount() const {
    const Board* b = GetBoard(current);
    int n = b && b->state == State::Shown ? static_cast<int>(b->rows.size()) : 0;
    // Rounds up: 50 rows give (50 + 7) / 8 = 7 pages. A board without rows still counts as one
    // page, so the label reads 1 / 1 and the clamp in ShowPage has a valid range.
    return std::max(1, (n + kPageRows - 1) / kPageRows);
}

void VorpaneLeaderboardScene::ShowPage(int p) {
    const Board& b = boards_[current];
    page = std::clamp(p, 0, PageCount() - 1);
    bool shown = b.state == State::Shown;
    ndState->SetActive(!shown);
    btnRetry->SetActive(b.state == State::Failed);
    switch (b.state) {
        case State::Loading: lblState->SetText(Localization::Get("loading")); break;
        case State::Empty: lblState->SetText(Localization::Get("leaderboard_empty")); break;
        case State::Failed: lblState->SetText(Localization::Get("leaderboard_failed")); break;
        case State::Shown: break;
    }
    for (int i = 0; i < kPageRows; ++i) {
        // On the seventh page of 50 rows, page is 6 and the index runs from 48 to 55, so two rows
        // are filled and six hidden.
        size_t at = static_cast<size_t>(page * kPageRows + i);
        bool has = shown && at < b.rows.size();
        rows[i]->gameObject()->SetActive(has);
        if (has) rows[i]->Init(b.rows[at], current, false, i);
    }
    btnPrev->interactable = page > 0;
    btnNext->interactable = page < PageCount() - 1;
    lblPage->SetText(std::to_string(page + 1) + " / " + std::to_string(PageCount()));
}

void VorpaneLeaderboardScene::ShowMine() {
    const Board& b = boards_[current];
    bool session = HttpMan::Instance()->IsLogined();
    ndLogin->SetActive(!session);
    bool row = session && b.mine.has_value();
    myRow->gameObject()->SetActive(row);
    if (row) myRow->Init(*b.mine, current, true, 0);
    // The text is needed only with a session but no row; otherwise the login offer or the row
    // itself is shown.
    if (!session || row) {
        lblMine->SetText("");
    } else {
        lblMine->SetText(Localization::Get(!b.mineLoaded  ? "loading"
                                           : b.mineFailed ? "leaderboard_mine_failed"
                                                          : "leaderboard_mine_none"));
    }
}

void VorpaneLeaderboardScene::PrevClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (page > 0) ShowPage(page - 1);
}

void VorpaneLeaderboardScene::NextClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (page < PageCount() - 1) ShowPage(page + 1);
}

void VorpaneLeaderboardScene::RetryClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Board& b = boards_[current];
    Fetch(current);
    // A row already held is kept. The flags are cleared before the request, since clearing them
    // afterwards could wipe out an answer that came at once.
    if (!b.mine) {
        b.mineLoaded = b.mineFailed = false;
        FetchMine(current);
    }
    ShowPage(0);
    ShowMine();
}

void VorpaneLeaderboardScene::LoginClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    engine::Ref<VorpaneLeaderboardScene> self(this);
    LevelMan::Instance()->TryLogin(
        [self](bool ok) {
            VorpaneLeaderboardScene* s = self.get();
            if (!s || !ok) return;
            // Every board's own row is asked again now that a session exists.
            for (auto& [type, b] : s->boards_) {
                // Only boards opened so far are in the map; one opened later asks for its row in
                // ShowBoard. The callback of FetchMine finds its key present, so the map does not
                // grow while it is walked.
                b.mine.reset();
                b.mineLoaded = b.mineFailed = false;
                s->FetchMine(type);
            }
            s->ShowMine();
        },
        true);
}

void VorpaneLeaderboardScene::BackClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    engine::SceneManager::Get().LoadScene("StartScene");
}

void VorpaneLeaderboardScene::OnDestroy() {
    AudioPlayer::Instance()->ClearAll();
    DialogManager::Instance()->CloseAll();
    Utils::DoGC(false);
}
