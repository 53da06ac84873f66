#pragma once
#include "core/DialogComponent.h"

#include <array>
#include <functional>
#include <random>

namespace engine {
class Label;
}

// A slot display that rolls numbers, then settles on the value it was given.
class LuckySpinComponent : public DialogComponent {
public:
    static constexpr const char* kTemplate = "Prefabs/SlotView";  // without the game prefix
    static LuckySpinComponent* CreateAndPop(int multi, std::array<int, 2> range, std::function<void()> endCallback);

    static constexpr int kSpins = 10;
    static constexpr float kRollSeconds = 0.3f;
    static constexpr float kSettleSeconds = 1.f;

    engine::Label* lbMulti = nullptr;
    engine::Label* lbHint = nullptr;

    void Bind(engine::PrefabRefs& refs) override;
    void InitWith(int multi, std::array<int, 2> range, std::function<void()> endCallback);

    // Read by tests.
    int multiNum() const { return multiNum_; }
    int spinCount() const { return spinCount_; }

private:
    void Roll();
    void Finish();
    int multiNum_ = 1;
    std::array<int, 2> range_{0, 0};
    int spinCount_ = 0;
    std::function<void()> endCallback_;
    std::mt19937 rng_{std::random_device{}()};
};
