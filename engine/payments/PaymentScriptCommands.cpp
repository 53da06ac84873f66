/*
 * Adds two script commands: one answers the sandbox purchase sheet, the other checks which product
 * it shows. Each is registered with a checker that looks at the arguments alone and is also run
 * first by the command itself. Both act on the sandbox sheet directly, whatever provider is set.
 */
#include "engine/payments/PaymentScriptCommands.h"

#include "engine/app/ScriptRunner.h"
#include "engine/payments/SandboxPaymentSheet.h"

namespace engine {

namespace {

using Args = std::vector<std::string>;

bool CheckPurchase(const Args& args, std::string& error) {
    if (args.size() == 1 && (args[0] == "buy" || args[0] == "cancel")) return true;
    error = "purchase buy|cancel";
    return false;
}

bool Purchase(const Args& args, const std::string&, std::string& error) {
    if (!CheckPurchase(args, error)) return false;
    // Choose closes the sheet at once, but the buyer's callback waits for the next DeliverAnswers.
    if (SandboxPaymentSheet::Get().Choose(args[0] == "buy")) return true;
    error = "no purchase sheet is on screen";
    return false;
}

bool CheckExpect(const Args& args, std::string& error) {
    if (!args.empty()) return true;
    error = "expect-purchase-sheet NAME|none";
    return false;
}

// The product's name may hold spaces: the rest of the line is the name.
bool Expect(const Args& args, const std::string& rest, std::string& error) {
    if (!CheckExpect(args, error)) return false;
    const PaymentRequest* shown = SandboxPaymentSheet::Get().request();
    std::string seen = shown ? "the sheet for \"" + shown->name + "\"" : "no purchase sheet";
    // The name must match whole, spaces and case included; the word none asks for no sheet
    // instead.
    bool ok = rest == "none" ? !shown : shown && shown->name == rest;
    if (!ok) error = "expected " + (rest == "none" ? std::string("no purchase sheet") : "the sheet for \"" + rest + "\"") +
                     ", the screen shows " + seen;
    return ok;
}

}  // namespace

void RegisterPaymentScriptCommands() {
    ScriptRunner::AddCommand("purchase", Purchase, CheckPurchase);
    ScriptRunner::AddCommand("expect-purchase-sheet", Expect, CheckExpect);
}

}  // namespace engine
