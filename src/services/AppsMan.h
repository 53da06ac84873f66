#pragma once
#include "core/SceneSingleton.h"
#include "progression/AppConstant.h"

// The studio's multi-title shell. Interim: the catalogue and play counts
// arrive with the cross-promotion work; selecting a title sets the prefixes.
class AppsMan : public SceneSingleton<AppsMan> {
public:
    void Init() {}
    void SelectApp(AppName app);
    void FlushTrackLog() {}
    AppName currentApp = AppName::Vorpane;
};
