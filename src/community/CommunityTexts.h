#pragma once
// What the community screens say, in one place.
namespace CommunityTexts {
inline constexpr const char* kLoading = "Loading levels...";
inline constexpr const char* kEmpty = "No levels here yet.\nTry another tab!";
inline constexpr const char* kFailed = "Could not load the levels.\nTap the tab to try again.";
inline constexpr const char* kStale = "Offline: showing the last list";
inline constexpr const char* kBroken = "This level cannot be played";
inline constexpr const char* kNoWinRate = "-";
inline constexpr const char* kUnknownAuthor = "Guest";
inline constexpr const char* kConnectionError = "Connection Error, Please Try Again!";

inline constexpr const char* kMyEmpty = "You have not shared a level yet.\nMake one in the editor!";
inline constexpr const char* kMyLoginFailed = "Log in to see your levels.";
inline constexpr const char* kMyFailed = "Could not load your levels.";
inline constexpr const char* kWaiting = "Waiting";
inline constexpr const char* kApproved = "Approved";
inline constexpr const char* kHidden = "Hidden";
inline constexpr const char* kRemoveAsk = "Remove this level?\nPlayers will no longer find it.";
inline constexpr const char* kRemoveYes = "Remove";
inline constexpr const char* kRemoveNo = "Keep";
}  // namespace CommunityTexts
