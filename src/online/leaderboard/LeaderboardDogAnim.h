#pragma once
#include "engine/scene/Component.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Image;
}

enum class LeaderboardDogAnimType : int { None = 0, Normal = 1 };

// The little dog of a board row: the row's wolf skin trotting, blinking and
// hopping in place, one frame every animInterval, on the object's own image.
class LeaderboardDogAnim : public engine::Component {
public:
    // Frame numbers of the "dog_<skin>_<n>" sprites, in playing order.
    static constexpr std::array<int, 26> NormalAnimIndexs = {1, 1, 2, 3, 4, 2, 3, 4, 1, 5, 5, 5, 1,
                                                             6, 6, 6, 1, 1, 7, 1, 1, 1, 1, 1, 1, 1};
    static constexpr double animInterval = 0.13;
    static std::string FrameName(int skinId, int frame);  // "dog_<skin>_<frame>"

    engine::Image* image = nullptr;
    std::map<LeaderboardDogAnimType, std::vector<std::string>> anims;
    bool animing = false;
    int animIndex = 0;  // the frame shown next
    const std::vector<std::string>* curAnims = nullptr;
    double lastAnimTime = 0.0;
    double elpasedTime = 0.0;
    bool looping = false;
    LeaderboardDogAnimType lastType = LeaderboardDogAnimType::None;

    // Builds the frames of `skinId` and plays them in a loop.
    void Init(int skinId);
    void PlayAnim(LeaderboardDogAnimType type, bool loop);

    void Awake() override;
    void Update() override;

private:
    void ShowFrame();
};
