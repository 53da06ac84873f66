/*
 * Shows or hides a start-screen button and, when it is tapped, passes its scene name to
 * CommunityMan, which handles the login and the loading.
 */
#include "community/CommunityEntrance.h"

#include "community/CommunityMan.h"
#include "core/AudioPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Props.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"

// A template without the property leaves `scene` as it was.
void CommunityEntrance::Load(const engine::Props& p) { scene = p.String("scene", scene); }

void CommunityEntrance::Start() {
    // A screen the game does not have (yet) gets no button that does nothing.
    gameObject()->SetActive(CommunityMan::EntrancesOpen() && engine::SceneManager::Get().IsRegistered(scene));
    if (auto* b = gameObject()->GetComponent<engine::Button>()) b->onClick = [this] { Clicked(); };
}

void CommunityEntrance::Clicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // CommunityMan reads an empty pending name as nothing being opened.
    if (!scene.empty()) CommunityMan::Instance()->OpenScreen(scene);
}
