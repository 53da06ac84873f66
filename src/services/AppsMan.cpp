#include "services/AppsMan.h"

void AppsMan::SelectApp(AppName app) {
    currentApp = app;
    std::string prefix = AppPrefix(app);
    AppConstant::GamePrefix = prefix + "/";
    AppConstant::ScenePrefix = prefix + "_";
    AppConstant::CurrentGameName = prefix;
}
