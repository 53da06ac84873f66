/*
 * Keeps a queue of hidden images and lends them to flights. AddCoins takes images from the front
 * and gives each a delayed tween, whose last step hides the image and puts it back in the queue.
 * Init must have filled the queue first; with an empty one, AddCoins goes straight to the end
 * action.
 */
#include "store/CoinsManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/UI.h"

#include <memory>

void CoinsManager::Init(int maxCoins, engine::GameObject* parent, const std::string& templatePath) {
    parent_ = engine::Ref<engine::GameObject>(parent);
    for (int i = 0; i < maxCoins; ++i) {
        engine::GameObject* coin = engine::Prefab::Instantiate(templatePath, parent);
        coin->localScale = glm::vec3(1.f);
        coin->SetActive(false);
        queue_.emplace_back(coin);
    }
}

// Turns a canvas point into an offset from the parent's centre: (500, 300) under a centre of (400,
// 250) gives (100, 50).
glm::vec2 CoinsManager::ToParent(glm::vec2 canvasPoint) const {
    auto* parent = parent_.get();
    return parent ? canvasPoint - engine::UIRect::Of(*parent).centre : canvasPoint;
}

void CoinsManager::AddCoins(glm::vec2 startPos, glm::vec2 target, int amount, Action startAction, Action endAction) {
    targetPos = target;
    count = 0;
    // What one flight shares between its images: they arrive in order, and
    // a later flight restarting `count` does not confuse this one.
    struct Flight {
        int arrived = 0;
        int flying = 0;
        Action start, end;
    };
    auto flight = std::make_shared<Flight>();
    flight->start = std::move(startAction);
    flight->end = std::move(endAction);
    glm::vec2 from = ToParent(startPos), to = ToParent(target);
    engine::Ref<CoinsManager> self(this);
    for (int i = 0; i < amount && !queue_.empty(); ++i) {
        engine::Ref<engine::GameObject> coin = queue_.front();
        queue_.pop_front();
        engine::GameObject* image = coin.get();
        // An image destroyed meanwhile is dropped from the pool and not counted in flying, so the
        // flight does not wait for it.
        if (!image) continue;
        ++flight->flying;
        image->localPosition = glm::vec3(from, 0.f);
        image->SetAsLastSibling();
        engine::Tween t;
        // Image i leaves at i * 0.04 seconds and flies for 0.4, so the last of ten sets off at
        // 0.36 and lands at 0.76.
        t.Owner(this)
            .Wait(static_cast<float>(i) * kStagger)
            .Call([coin] {
                if (auto* g = coin.get()) g->SetActive(true);
            })
            .Custom(kFlight, [coin, from, to](float k) {
                if (auto* g = coin.get()) g->localPosition = glm::vec3(from + (to - from) * k, 0.f);
            }, ease)
            .Call([self, coin, flight] {
                auto* owner = self.get();
                if (auto* g = coin.get()) {
                    g->SetActive(false);
                    if (owner) owner->queue_.push_back(coin);
                }
                // Runs even if the image is gone by now; skipping the count would leave the end
                // action waiting for good.
                if (flight->arrived == 0 && flight->start) flight->start();
                ++flight->arrived;
                if (owner) owner->count = flight->arrived;
                if (flight->arrived == flight->flying && flight->end) flight->end();
            });
        engine::Timeline::Get().Play(std::move(t));
    }
    // Every image was skipped: the flight is over before it began.
    if (flight->flying == 0 && flight->end) flight->end();
}
