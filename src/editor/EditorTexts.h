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

// The layout mode's status line and the check's verdict.
constexpr const char* kCheckPassedKey = "editor_check_passed";
constexpr const char* kCheckFailedKey = "editor_check_failed";
constexpr const char* kPieceHintKey = "editor_hint_piece";
constexpr const char* kActorHintKey = "editor_hint_actor";
constexpr const char* kMoveHintKey = "editor_hint_move";
constexpr const char* kNotPlayableKey = "editor_not_playable";
constexpr const char* kNoLinesKey = "editor_no_lines";
constexpr const char* kUploadSentKey = "editor_upload_sent";
constexpr const char* kNoLayoutKey = "editor_no_layout";

}  // namespace EditorTexts
