/*
 * Shows the player's shared levels and keeps them in step with the server. Start puts up the rows
 * already known, then Refresh logs in, Fetch asks for the list and ShowRows rebuilds the rows from
 * the answer; a confirmed removal goes back to Fetch. ShowState decides which message and whether
 * the retry button accompanies them. Answers arrive later, possibly after the screen has gone, so
 * their callbacks hold an engine::Ref and test it before touching the screen.
 */
#include "community/MyLevelScene.h"

#include "community/CommunityMan.h"
#include "community/CommunityTexts.h"
#include "community/MyLevelRowComponent.h"
#include "community/VerticalScroll.h"
#include "core/AudioPlayer.h"
#include "core/DialogManager.h"
#include "core/NoticeComponent.h"
#include "core/Utils.h"
#include "engine/i18n/Localization.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "online/HttpMan.h"
#include "online/LevelMan.h"
#include "progression/AppConstant.h"

void MyLevelScene::Load(const engine::Props& p) { rowPrefab = p.String("rowPrefab", rowPrefab); }

void MyLevelScene::Bind(engine::PrefabRefs& refs) {
    ndLeftTop = refs.Object("ndLeftTop");
    btnRetry = refs.Object("btnRetry");
    lblStatus = refs.Get<engine::Label>("lblStatus");
    list = refs.Get<VerticalScroll>("listView");
    refs.BindButton("btnBack", this, &MyLevelScene::BackClicked);
    refs.BindButton("btnRetry", this, &MyLevelScene::RetryClicked);
}

void MyLevelScene::Start() {
    // Canvas y grows upwards, so subtracting moves the group down, away from the notch.
    if (Utils::IsNotchScreen()) ndLeftTop->localPosition.y -= 40.f;
    // What was fetched before shows while the list comes again.
    ShowRows(LevelMan::Instance()->GetMyLevelConfigs());
    // Comes after ShowRows because Refresh looks at rows_ to choose between the loading message
    // and the rows already there.
    Refresh();
}

void MyLevelScene::Refresh() {
    // With rows on screen a refresh runs silently; the loading message is only for an empty list.
    ShowState(rows_.empty() ? State::Loading : State::Rows);
    engine::Ref<MyLevelScene> self(this);
    LevelMan::Instance()->TryLogin(
        [self](bool ok) {
            auto* me = self.get();
            if (!me) return;
            if (ok) me->Fetch();
            else me->ShowState(State::LoginFailed);
        },
        true);
}

void MyLevelScene::Fetch() {
    engine::Ref<MyLevelScene> self(this);
    LevelMan::Instance()->FetchMyLevels([self](bool ok, const std::vector<ServerLevelConfig>* levels) {
        auto* me = self.get();
        // The screen was left while the request was running, so there is nothing to update.
        if (!me) return;
        if (!ok || !levels) {
            engine::Log::Info("community: the player's levels could not be fetched");
            // A failed fetch does not clear the list: older rows stay visible without a message,
            // and the failure text with Retry appears only when there is nothing else to show.
            me->ShowState(me->rows_.empty() ? State::Failed : State::Rows);
            return;
        }
        // Only a successful answer replaces the rows. An empty list is a success too and gets its
        // own message, without Retry.
        me->ShowRows(levels);
        me->ShowState(levels->empty() ? State::Empty : State::Rows);
    });
}

// Rebuilds the whole list instead of comparing old with new, so a row pointer taken from rows() is
// stale after this call. A null `levels` counts as no levels and leaves the list empty.
void MyLevelScene::ShowRows(const std::vector<ServerLevelConfig>* levels) {
    for (auto* row : rows_) engine::GameObject::Destroy(row->gameObject());
    rows_.clear();
    std::vector<engine::GameObject*> objects;
    if (levels) {
        for (size_t i = 0; i < levels->size(); ++i) {
            engine::GameObject* g = engine::Prefab::Instantiate(AppConstant::GamePrefix + rowPrefab, list->content);
            g->name = "myRow" + std::to_string(i);
            auto* row = g->GetComponent<MyLevelRowComponent>();
            // The list is passed along so that the row can reach the scroll it lies in.
            row->Init((*levels)[i], static_cast<int>(i), list);
            row->onEdit = [this](const ServerLevelConfig& level) { Edit(level); };
            row->onRemove = [this](const ServerLevelConfig& level) { AskRemove(level); };
            rows_.push_back(row);
            objects.push_back(g);
        }
    }
    // Must run even with no rows: the scroll still holds pointers to the rows destroyed above, and
    // its next Place would use them.
    list->SetRows(std::move(objects));
}

void MyLevelScene::ShowState(State state) {
    state_ = state;
    const char* text = state == State::Loading       ? CommunityTexts::kLoading
                       : state == State::Empty       ? CommunityTexts::kMyEmpty
                       : state == State::LoginFailed ? CommunityTexts::kMyLoginFailed
                       : state == State::Failed      ? CommunityTexts::kMyFailed
                                                     : "";
    lblStatus->SetText(*text ? engine::Localization::Get(text) : "");
    // The label is hidden only in Rows. Retry appears for the two failures alone, since asking
    // again is of use there.
    lblStatus->gameObject()->SetActive(state != State::Rows);
    btnRetry->SetActive(state == State::LoginFailed || state == State::Failed);
}

void MyLevelScene::Edit(const ServerLevelConfig& level) {
    // The level is handed to LevelMan before the scene change.
    LevelMan::Instance()->EditLevel(level);
    engine::SceneManager::Get().LoadScene("EditorScene");
}

void MyLevelScene::AskRemove(const ServerLevelConfig& level) {
    // Only the id is kept for the answer. The reference may belong to a row that is rebuilt while
    // the question is still open.
    int id = level._id;
    engine::Ref<MyLevelScene> self(this);
    NoticeComponent::CreateAndPopYesNo(
        engine::Localization::Get(CommunityTexts::kRemoveAsk), engine::Localization::Get(CommunityTexts::kRemoveYes),
        engine::Localization::Get(CommunityTexts::kRemoveNo),
        [self, id] {
            if (auto* me = self.get()) me->Remove(id);
        },
        nullptr);
}

void MyLevelScene::Remove(int levelId) {
    Utils::ShowLoading();
    engine::Ref<MyLevelScene> self(this);
    HttpMan::Instance()->RemoveLevel(levelId, [self, levelId](bool ok, const std::string& errmsg) {
        // Done before anything else and without testing the screen: the loading display has to go
        // on success, on failure and when the screen is already gone.
        Utils::HideLoading();
        engine::Log::Info("community: remove level " + std::to_string(levelId) + (ok ? " done" : " failed: " + errmsg));
        if (!ok) {
            // The player sees one general message whatever the server said; `errmsg` goes to the
            // log only.
            NoticeComponent::CreateAndPopYes(engine::Localization::Get(CommunityTexts::kConnectionError), nullptr);
            return;
        }
        // The row is not taken out by hand; the new list from the server decides what is shown. No
        // login step is repeated here.
        if (auto* me = self.get()) me->Fetch();
    });
}

void MyLevelScene::BackClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    engine::SceneManager::Get().LoadScene(CommunityMan::kLobbyScene);
}

void MyLevelScene::RetryClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Refresh();
}

void MyLevelScene::OnDestroy() {
    // Lets go of the effects without stopping them, so the button sound started in BackClicked can
    // play to its end in the next scene.
    AudioPlayer::Instance()->ClearAll();
    // A removal question still open would otherwise be left to go down with the scene, without its
    // closing event.
    DialogManager::Instance()->CloseAll();
    Utils::DoGC(false);
}
