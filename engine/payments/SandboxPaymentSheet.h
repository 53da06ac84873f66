#pragma once
#include "engine/payments/PaymentProvider.h"
#include "engine/ui/UI.h"

#include <optional>
#include <vector>

namespace engine {

// The desktop's payment provider: a confirmation sheet drawn over the game
// (an overlay layer, like the adverts) with the product's name and price,
// "Buy" and "Cancel". No money changes hands. While it is shown it takes
// every press.
class SandboxPaymentSheet : public PaymentProvider, public OverlayLayer {
public:
    static SandboxPaymentSheet& Get();

    // A second request while a sheet is up is answered false.
    void Buy(const PaymentRequest& request, Answer answer) override;
    bool Showing() const { return request_.has_value(); }
    const PaymentRequest* request() const { return request_ ? &*request_ : nullptr; }
    // Answers the sheet as its buttons do; false when none is shown.
    bool Choose(bool buy);
    // Nothing on screen and no answer pending, as at start-up.
    void Reset();
    // Answers chosen so far are run (the frame loop calls it once a frame).
    void DeliverAnswers();

    bool Covers(glm::vec2) const override { return Showing(); }
    void OnClick(glm::vec2 canvasPoint) override;
    void DrawOverlay() override;

    // The buttons, in canvas units.
    static UIRect::Rect BuyButton();
    static UIRect::Rect CancelButton();

private:
    SandboxPaymentSheet();
    static float SheetTop();
    std::optional<PaymentRequest> request_;
    Answer answer_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
