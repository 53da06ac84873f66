/*
 * Runs the lobby screen around one open tab. OpenTab shows the list LevelMan still keeps, asks for
 * a fresh one and sets waiting_; the end of that fetch reaches Fetched through the callback or
 * through the polling in Update, whichever comes first. Fetched clears waiting_, then rebuilds the
 * rows or falls back to a status text. LevelMan owns the lists and CommunityMan remembers the tab,
 * so both outlast a visit, while the row objects belong to this screen.
 */
#include "community/ChallengeLobbyScene.h"

#include "community/ChallengeRowComponent.h"
#include "community/CommunityMan.h"
#include "community/CommunityTexts.h"
#include "community/VerticalScroll.h"
#include "core/AudioPlayer.h"
#include "core/DialogManager.h"
#include "core/Utils.h"
#include "engine/i18n/Localization.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "online/LevelMan.h"
#include "progression/AppConstant.h"

namespace {
constexpr const char* kAtlas = "CommunityUI";
}

const std::vector<ChallengeLobbyScene::Tab>& ChallengeLobbyScene::Tabs() {
    // Bind and MarkTabs both walk this table by position, and each word must match a tab_WORD
    // button in the template.
    static const std::vector<Tab> tabs = {
        {LevelType::Recommend, "recommend"}, {LevelType::Newest, "newest"},   {LevelType::LikeSort, "liked"},
        {LevelType::MostPlayed, "played"},   {LevelType::MostHard, "hardest"}, {LevelType::Relax, "relaxed"},
        {LevelType::Random, "random"},
    };
    return tabs;
}

const ChallengeLobbyScene::Tab* ChallengeLobbyScene::FindTab(const std::string& word) {
    for (const Tab& t : Tabs())
        if (word == t.word) return &t;
    return nullptr;
}

void ChallengeLobbyScene::Load(const engine::Props& p) { rowPrefab = p.String("rowPrefab", rowPrefab); }

void ChallengeLobbyScene::Bind(engine::PrefabRefs& refs) {
    ndLeftTop = refs.Object("ndLeftTop");
    ndStale = refs.Object("ndStale");
    lblStatus = refs.Get<engine::Label>("lblStatus");
    list = refs.Get<VerticalScroll>("listView");
    refs.BindButton("btnBack", this, &ChallengeLobbyScene::BackClicked);
    refs.BindButton("btnMyLevels", this, &ChallengeLobbyScene::MyLevelsClicked);
    for (const Tab& t : Tabs()) {
        auto* b = refs.Get<engine::Button>(std::string("tab_") + t.word);
        // A missing button is stored as null too, so that tabButtons_[i] still belongs to
        // Tabs()[i]; skipping the push would light the wrong tab in MarkTabs.
        tabButtons_.push_back(b);
        if (!b) continue;
        LevelType type = t.type;
        b->onClick = [this, type] {
            AudioPlayer::Instance()->PlayEffectByKey("button");
            OpenTab(type);
        };
    }
}

void ChallengeLobbyScene::Start() {
    if (Utils::IsNotchScreen()) ndLeftTop->localPosition.y -= 40.f;
    LevelMan::Instance()->ChooseNormalLevel();
    // Coming back from a game or another screen lands on the tab that was open before.
    OpenTab(CommunityMan::Instance()->lastTab);
}

void ChallengeLobbyScene::OpenTab(LevelType type) {
    // Set before MarkTabs and ShowRows, which both read open_: one to pick the lit tab, the other
    // to give each row its list type.
    open_ = type;
    CommunityMan::Instance()->lastTab = type;
    MarkTabs();
    auto* levelMan = LevelMan::Instance();
    // What this kind showed last stays up while it is fetched again.
    const auto* kept = levelMan->GetLevelConfigs(type);
    ShowRows(kept);
    // Has to be set before FetchLevels is called, because Fetched ignores an answer that arrives
    // while waiting_ is false.
    waiting_ = true;
    ShowState(kept && !kept->empty() ? State::Rows : State::Loading);
    // No callback of ours is attached to that running fetch in every case, so Update watches for
    // its end. Tapping from one tab to another and back also ends here instead of sending a second
    // request.
    if (levelMan->IsFetching(type)) return;  // its answer is on the way
    // The scene may be gone when the answer comes; the Ref then yields null and the answer is
    // dropped.
    engine::Ref<ChallengeLobbyScene> self(this);
    levelMan->FetchLevels(type, [self, type](bool ok, const std::vector<ServerLevelConfig>*) {
        if (auto* lobby = self.get()) lobby->Fetched(type, ok);
    });
}

void ChallengeLobbyScene::Update() {
    // A fetch this screen did not start (an earlier visit's) ends unheard.
    if (waiting_ && !LevelMan::Instance()->IsFetching(open_)) {
        const auto* kept = LevelMan::Instance()->GetLevelConfigs(open_);
        // No ok flag reaches the screen this way, so a kept list stands in for success.
        Fetched(open_, kept != nullptr);
    }
}

void ChallengeLobbyScene::Fetched(LevelType type, bool ok) {
    // Drops answers that no longer matter: one for a tab the player has left, as when Newest
    // answers while LikeSort is open, and one whose end was already handled, by Update or by the
    // callback.
    if (type != open_ || !waiting_) return;
    waiting_ = false;
    const auto* levels = LevelMan::Instance()->GetLevelConfigs(type);
    if (ok) {
        ShowRows(levels);
        ShowState(levels && !levels->empty() ? State::Rows : State::Empty);
        return;
    }
    engine::Log::Info("community: the list could not be fetched");
    // On failure rows_ still holds what OpenTab put up from the kept list, so only a screen
    // without rows turns to Failed.
    ShowState(rows_.empty() ? State::Failed : State::Rows);
    // Must follow ShowState, which hides ndStale on each call.
    ndStale->SetActive(!rows_.empty());
}

void ChallengeLobbyScene::ShowRows(const std::vector<ServerLevelConfig>* levels) {
    // Rows are rebuilt from nothing each time. rows_ is cleared straight after the Destroy calls
    // so that no pointer to a destroyed row is left for rows() or Fetched; a null list simply
    // leaves the screen without rows.
    for (auto* row : rows_) engine::GameObject::Destroy(row->gameObject());
    rows_.clear();
    std::vector<engine::GameObject*> objects;
    if (levels) {
        for (size_t i = 0; i < levels->size(); ++i) {
            engine::GameObject* g = engine::Prefab::Instantiate(AppConstant::GamePrefix + rowPrefab, list->content);
            g->name = "row" + std::to_string(i);
            auto* row = g->GetComponent<ChallengeRowComponent>();
            // The row hands i back to LevelMan when it is played, so rows must be made in list
            // order with none skipped, even for a level that cannot be shown.
            row->Init((*levels)[i], open_, static_cast<int>(i), list);
            rows_.push_back(row);
            objects.push_back(g);
        }
    }
    // Called for an empty set as well, so the scroll list does not go on holding the destroyed
    // objects.
    list->SetRows(std::move(objects));
}

void ChallengeLobbyScene::ShowState(State state) {
    state_ = state;
    ndStale->SetActive(false);
    const char* text = state == State::Loading ? CommunityTexts::kLoading
                       : state == State::Empty ? CommunityTexts::kEmpty
                       : state == State::Failed ? CommunityTexts::kFailed
                                                : "";
    lblStatus->SetText(*text ? engine::Localization::Get(text) : "");
    lblStatus->gameObject()->SetActive(state != State::Rows);
}

void ChallengeLobbyScene::MarkTabs() {
    const auto& tabs = Tabs();
    for (size_t i = 0; i < tabs.size(); ++i) {
        // Relies on Bind having pushed one entry for each tab, null or not.
        if (!tabButtons_[i]) continue;
        if (auto* img = tabButtons_[i]->gameObject()->GetComponent<engine::Image>())
            img->SetSprite(kAtlas, tabs[i].type == open_ ? "lobby_tab_on" : "lobby_tab_off");
    }
}

void ChallengeLobbyScene::BackClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    engine::SceneManager::Get().LoadScene("StartScene");
}

void ChallengeLobbyScene::MyLevelsClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    engine::SceneManager::Get().LoadScene(CommunityMan::kMyLevelsScene);
}

void ChallengeLobbyScene::OnDestroy() {
    AudioPlayer::Instance()->ClearAll();
    DialogManager::Instance()->CloseAll();
    Utils::DoGC(false);
}
