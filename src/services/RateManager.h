#pragma once
#include "core/SceneSingleton.h"

// The request to rate the game: at most once a run (GameMan::showedRate), and
// never again once the player gave five stars (the profile's `rated`).
class RateManager : public SceneSingleton<RateManager> {
public:
    // True when the rule lets the request show now.
    bool MayAsk() const;
    // Opens the rating dialog when the rule lets it and marks it shown for
    // the run; true when it opened.
    bool AskForRating();
    // The store's own review prompt. The desktop's stores have none, so the
    // game's rating dialog stands for it, under the same rule. Always true.
    bool LaunchAppReview();
};
