#pragma once
#include "engine/scene/Component.h"

struct LevelReport;
namespace engine {
class Label;
}

// The check's result over the board: the verdict, and each failure by name
// as vorpane-levelcheck prints it.
class EditorCheckPanel : public engine::Component {
public:
    engine::Label* lblCheckTitle = nullptr;
    engine::Label* lblCheckResult = nullptr;
    void Awake() override;
    void Show(const LevelReport& report);
    void Close();
};
