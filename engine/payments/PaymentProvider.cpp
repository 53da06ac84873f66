/*
 * Routes purchases to the provider that was set, or to the sandbox sheet while there is none.
 */
#include "engine/payments/PaymentProvider.h"

#include "engine/payments/SandboxPaymentSheet.h"

#include <charconv>

namespace engine {

namespace {
PaymentProvider* provider = nullptr;
}

PaymentProvider& PaymentProvider::Get() { return provider ? *provider : SandboxPaymentSheet::Get(); }

void PaymentProvider::Set(PaymentProvider* p) { provider = p; }

std::string PriceText(float price) {
    char buf[32];
    // Nothing is padded to cents: 2.5 gives "$2.5" and 5 gives "$5".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, price);
    return "$" + (ec == std::errc() ? std::string(buf, end) : std::string("?"));
}

}  // namespace engine
