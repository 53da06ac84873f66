#pragma once
#include "core/SceneSingleton.h"

// Interim: the dialog stack arrives with the dialog work; no dialog opens yet.
class DialogManager : public SceneSingleton<DialogManager> {
public:
    bool HasDialog() const { return false; }
    void CloseAllDialogs() {}
};
