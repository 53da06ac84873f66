#pragma once
#include <functional>
#include <string>

namespace engine {

// One product the player is asked to pay for.
struct PaymentRequest {
    std::string productId;
    std::string name;
    float price = 0.f;  // dollars
};

// The platform's way of taking money for a product (an app store on a phone;
// on the desktop the sandbox sheet). The game asks, the player answers.
class PaymentProvider {
public:
    using Answer = std::function<void(bool paid)>;
    virtual ~PaymentProvider() = default;
    // `answer` runs exactly once, on the main thread from the frame loop, never
    // inside this call: true when the product was paid for.
    virtual void Buy(const PaymentRequest& request, Answer answer) = 0;

    // The provider in use: the sandbox sheet unless another one was set.
    static PaymentProvider& Get();
    static void Set(PaymentProvider* provider);  // null: the sandbox sheet again
};

// "$2.99": the price in its shortest decimal form.
std::string PriceText(float price);

}  // namespace engine
