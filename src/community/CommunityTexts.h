#pragma once
// What the community screens say, by key of the language tables
// (assets/Vorpane/I18n); the templates name theirs themselves.
namespace CommunityTexts {
inline constexpr const char* kLoading = "community_loading";
inline constexpr const char* kEmpty = "community_empty";
inline constexpr const char* kFailed = "community_failed";
inline constexpr const char* kGuest = "community_guest";
inline constexpr const char* kConnectionError = "connection_error";  // the online screens share it
inline constexpr const char* kNoWinRate = "-";  // not a word: the same in every language

inline constexpr const char* kMyEmpty = "community_my_empty";
inline constexpr const char* kMyLoginFailed = "community_my_login_failed";
inline constexpr const char* kMyFailed = "community_my_failed";
inline constexpr const char* kWaiting = "community_waiting";
inline constexpr const char* kApproved = "community_approved";
inline constexpr const char* kHidden = "community_hidden";
inline constexpr const char* kRemoveAsk = "community_remove_ask";
inline constexpr const char* kRemoveYes = "community_remove_yes";
inline constexpr const char* kRemoveNo = "community_remove_no";
}  // namespace CommunityTexts
