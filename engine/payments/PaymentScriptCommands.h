#pragma once

namespace engine {
// purchase buy|cancel, expect-purchase-sheet NAME|none (docs/script-format.md).
void RegisterPaymentScriptCommands();
}  // namespace engine
