/*
 * Shows one purchase at a time as an overlay and turns a button press into a delayed answer. Buy
 * stores the request and adds the overlay; OnClick leads to Choose, which removes both and queues
 * the callback; DeliverAnswers then runs it from the frame loop. A set request_ is what counts as
 * showing, so it must change together with the overlay's registration.
 */
#include "engine/payments/SandboxPaymentSheet.h"

#include "engine/i18n/Localization.h"
#include "engine/ads/AdPainter.h"
#include "engine/app/Application.h"
#include "engine/app/FaultGuard.h"
#include "engine/log/Log.h"

namespace engine {

namespace P = AdPainter;

namespace {
constexpr float kSheetHeight = 560.f;
constexpr float kMargin = 12.f;
const glm::vec4 kInk{0.13f, 0.14f, 0.18f, 1.f};
const glm::vec4 kMuted{0.45f, 0.47f, 0.53f, 1.f};
const glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
}  // namespace

SandboxPaymentSheet& SandboxPaymentSheet::Get() {
    static SandboxPaymentSheet sheet;
    return sheet;
}

// The hook is only stored here. Calling Get inside the constructor would re-enter the
// initialisation of its own static.
SandboxPaymentSheet::SandboxPaymentSheet() {
    Application::Get().frameHooks.push_back([] { SandboxPaymentSheet::Get().DeliverAnswers(); });
}

void SandboxPaymentSheet::Buy(const PaymentRequest& request, Answer answer) {
    if (Showing()) {
        Log::Info("payments: " + request.productId + " refused, another purchase is on screen");
        // The refusal is queued as well, so no answer runs inside Buy. The sheet already up keeps
        // its request and callback.
        if (answer) queue_.push_back([answer] { answer(false); });
        return;
    }
    request_ = request;
    answer_ = std::move(answer);
    EventSystem::AddOverlay(this);
    Log::Info("payments: sheet for " + request.productId + " (" + request.name + ", " + PriceText(request.price) + ")");
}

bool SandboxPaymentSheet::Choose(bool buy) {
    if (!Showing()) return false;
    // Logged first, because request_ is empty after the reset below.
    Log::Info(std::string("payments: ") + (buy ? "bought " : "cancelled ") + request_->productId);
    Answer answer = std::move(answer_);
    answer_ = nullptr;
    request_.reset();
    EventSystem::RemoveOverlay(this);
    if (answer) queue_.push_back([answer, buy] { answer(buy); });
    return true;
}

// Queued and open callbacks are dropped without being run.
void SandboxPaymentSheet::Reset() {
    if (Showing()) EventSystem::RemoveOverlay(this);
    request_.reset();
    answer_ = nullptr;
    queue_.clear();
}

void SandboxPaymentSheet::DeliverAnswers() {
    // Moved out before the loop, since a callback may call Buy or Choose and append to queue_,
    // which would invalidate the iterators. An answer queued that way waits for the next call.
    auto batch = std::move(queue_);
    queue_.clear();
    for (auto& answer : batch) {
        // Caught for each answer, so one that throws does not stop the rest of the batch.
        try {
            answer();
        } catch (const std::exception& e) {
            FaultGuard::Report("payment answer", e);
        }
    }
}

// The canvas origin is its centre and y points up. On a canvas 1920 high the top is at -960 + 12 +
// 560 = -388.
float SandboxPaymentSheet::SheetTop() { return -Canvas::Size().y * 0.5f + kMargin + kSheetHeight; }

UIRect::Rect SandboxPaymentSheet::BuyButton() {
    UIRect::Rect r;
    r.centre = {0.f, SheetTop() - 360.f};
    r.size = {Canvas::Size().x - 120.f, 100.f};
    return r;
}

// Measured down from the top, Buy spans 310 to 410 and Cancel 433 to 517, which leaves 23 units
// between them and 43 below.
UIRect::Rect SandboxPaymentSheet::CancelButton() {
    UIRect::Rect r;
    r.centre = {0.f, SheetTop() - 475.f};
    r.size = {Canvas::Size().x - 120.f, 84.f};
    return r;
}

// A press outside both buttons changes nothing; the sheet stays up.
void SandboxPaymentSheet::OnClick(glm::vec2 p) {
    if (BuyButton().Contains(p)) Choose(true);
    else if (CancelButton().Contains(p)) Choose(false);
}

void SandboxPaymentSheet::DrawOverlay() {
    if (!Showing()) return;
    glm::vec2 size = Canvas::Size();
    // Painted back to front: the dimmed game, a shadow 6 units lower, the sheet, then its
    // contents. Moving a call changes what covers what.
    P::Rect({0.f, 0.f}, size, {0.f, 0.f, 0.f, 0.55f});
    float top = SheetTop();
    glm::vec2 centre{0.f, top - kSheetHeight * 0.5f};
    glm::vec2 sheet{size.x - 2.f * kMargin, kSheetHeight};
    P::RoundRect(centre + glm::vec2(0.f, -6.f), sheet, 36.f, {0.f, 0.f, 0.f, 0.25f});
    P::RoundRect(centre, sheet, 36.f, {0.97f, 0.97f, 0.98f, 1.f});
    P::RoundRect({0.f, top - 22.f}, {90.f, 10.f}, 5.f, {0.78f, 0.79f, 0.82f, 1.f});

    P::RoundRect({0.f, top - 72.f}, {300.f, 46.f}, 23.f, {1.f, 0.86f, 0.35f, 1.f});
    P::Text(Localization::Get("sandbox_purchase"), {0.f, top - 72.f}, 24.f, kInk);
    P::Text(request_->name, {0.f, top - 150.f}, 46.f, kInk);
    P::Text(PriceText(request_->price), {0.f, top - 220.f}, 58.f, {0.14f, 0.55f, 0.28f, 1.f});
    P::Text(Localization::Get("sandbox_no_money"), {0.f, top - 280.f}, 26.f, kMuted, false);

    UIRect::Rect buy = BuyButton();
    P::RoundRect(buy.centre + glm::vec2(0.f, -6.f), buy.size, buy.size.y * 0.5f, {0.10f, 0.40f, 0.70f, 1.f});
    P::RoundRect(buy.centre, buy.size, buy.size.y * 0.5f, {0.20f, 0.56f, 0.92f, 1.f});
    P::Text(Localization::Get("buy"), buy.centre, 42.f, kWhite);
    UIRect::Rect cancel = CancelButton();
    P::RoundRect(cancel.centre, cancel.size, cancel.size.y * 0.5f, {0.88f, 0.89f, 0.91f, 1.f});
    P::Text(Localization::Get("cancel"), cancel.centre, 36.f, kInk);
}

}  // namespace engine
