#pragma once
#include "engine/scene/Component.h"

// The pattern every dialog follows: made from its template by a static
// CreateAndPop, shown with Popup(), closed with Close(), all through the
// dialog manager.
class DialogComponent : public engine::Component {
public:
    void Popup();
    void Close();

protected:
    bool openWithoutAnim_ = false;
};
