#pragma once

// Every text the editor screens show, in one place. Keys go through the
// localisation layer; the rest are developer-facing words kept as they are.
namespace EditorTexts {

constexpr const char* kClearConfirmKey = "editor_clear_confirm";
constexpr const char* kResizeConfirmKey = "editor_resize_confirm";
constexpr const char* kYes = "Yes";
constexpr const char* kNo = "No";
constexpr const char* kHaveHintKey = "editor_have_hint";
constexpr const char* kNoHintKey = "editor_no_hint";

}  // namespace EditorTexts
