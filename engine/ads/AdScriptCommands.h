#pragma once

namespace engine {
// ad-watch, ad-close, ad-close-when-allowed, ad-click, expect-ad (docs/script-format.md).
void RegisterAdScriptCommands();
}  // namespace engine
