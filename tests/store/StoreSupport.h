#pragma once
// What the store's tests share: the start screen to open dialogs over, the
// profile events in the order they came, and the dialog on top.
#include "core/DialogManager.h"
#include "core/NoticeComponent.h"
#include "core/TTEventDispatcher.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "profile/PlayerMan.h"
#include "progression/Constant.h"
#include "store/GetItemComponent.h"
#include "store/StoreMan.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Records the profile's events by name, in the order they are raised.
struct ProfileEvents : engine::Component {
    std::vector<std::string> seen;
    void On(const TTEvent& e) { seen.push_back(e.eventType); }
    static ProfileEvents* Listen() {
        auto* g = engine::GameObject::Create("profileEvents");
        engine::GameObject::DontDestroyOnLoad(g);
        auto* r = g->AddComponent<ProfileEvents>();
        for (const char* name : {Constant::UpdateDiamonds, Constant::UpdateItem, Constant::RemoveAds,
                                 Constant::SpecialOffer, Constant::UpdateSkin})
            TTEventDispatcher::Instance()->AddEventListener(name, TTListenerSelector::Make(r, &ProfileEvents::On));
        return r;
    }
};

template <class T>
T* TopDialog() {
    engine::GameObject* top = DialogManager::Instance()->Top();
    return top ? top->GetComponent<T>() : nullptr;
}

// Presses the topmost active control of that name, as a player would.
inline bool Press(GameHarness& game, const std::string& name) {
    engine::Button* b = engine::EventSystem::FindButton(name);
    if (!b) return false;
    b->Click();
    game.RunFrames(1);
    return true;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.LoadScene("StartScene");
        store = StoreMan::Instance();
        store->Init();
        pm = PlayerMan::Instance();
    }
    int Hints() const { return pm->GetItemCount(ItemType::HINT); }
    GameHarness game;
    StoreMan* store = nullptr;
    PlayerMan* pm = nullptr;
};
