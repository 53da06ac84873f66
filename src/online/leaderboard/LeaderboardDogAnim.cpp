/*
 * Plays a looping sprite animation by swapping the frame of one image. Init builds the list of
 * names for a skin and hands over to PlayAnim, which shows the first frame at once; after that
 * Update adds up the time and calls ShowFrame when an interval has passed. Until Init has run
 * there is no list to play.
 */
#include "online/leaderboard/LeaderboardDogAnim.h"

#include "core/Utils.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/UI.h"

std::string LeaderboardDogAnim::FrameName(int skinId, int frame) {
    return "dog_" + std::to_string(skinId) + "_" + std::to_string(frame);
}

void LeaderboardDogAnim::Awake() {
    if (!image) image = gameObject()->GetComponent<engine::Image>();
}

void LeaderboardDogAnim::Init(int skinId) {
    std::vector<std::string>& normal = anims[LeaderboardDogAnimType::Normal];
    normal.clear();
    for (int n : NormalAnimIndexs) normal.push_back(FrameName(skinId, n));
    PlayAnim(LeaderboardDogAnimType::Normal, true);
}

void LeaderboardDogAnim::PlayAnim(LeaderboardDogAnimType type, bool loop) {
    auto it = anims.find(type);
    if (it == anims.end() || it->second.empty()) {
        animing = false;
        return;
    }
    // The pointer stays good while Init refills the same list, because map entries do not move.
    curAnims = &it->second;
    lastType = type;
    looping = loop;
    animIndex = 0;
    animing = true;
    ShowFrame();
}

void LeaderboardDogAnim::ShowFrame() {
    Utils::SetSpriteFrame(image, "SquareUI", (*curAnims)[static_cast<size_t>(animIndex)]);
    lastAnimTime = elpasedTime;
    // animIndex already means the next frame, so a run without looping stops with its last frame
    // still showing.
    if (++animIndex >= static_cast<int>(curAnims->size())) {
        animIndex = 0;
        if (!looping) animing = false;
    }
}

void LeaderboardDogAnim::Update() {
    elpasedTime += engine::Time::deltaTime();
    // A small allowance keeps a whole number of fixed steps per frame.
    if (animing && curAnims && elpasedTime - lastAnimTime >= animInterval - 1e-6) ShowFrame();
}
