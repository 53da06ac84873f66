/*
 * Declares a message dialog that callers make through the static functions, which return the
 * notice after popping it up, or null when it could not be made.
 */
#pragma once
#include "core/DialogComponent.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Label;
}  // namespace engine

// A message with one button or two.
class NoticeComponent : public DialogComponent {
public:
    using Action = std::function<void()>;
    // Lacks the game prefix, which Create puts in front.
    static constexpr const char* kTemplate = "Prefabs/NoticeView";

    static NoticeComponent* CreateAndPopYes(const std::string& info, Action okAction);
    static NoticeComponent* CreateAndPopYes(const std::string& info, Action okAction, const std::string& button);
    static NoticeComponent* CreateAndPopYesNo(const std::string& info, const std::string& yesInfo,
                                              const std::string& cancelInfo, Action okAction, Action noAction);

    // Set by Bind and null before it; the Init methods use these pointers without testing them.
    engine::GameObject* ndYesParent = nullptr;
    engine::Label* lbOk = nullptr;
    engine::GameObject* ndYesNoParent = nullptr;
    engine::Label* lbYes = nullptr;
    engine::Label* lbNo = nullptr;
    engine::Label* lbInfo = nullptr;
    engine::Label* lbTitle = nullptr;
    engine::GameObject* ndClose = nullptr;
    // Runs for the OK, Yes and close buttons; empty means the notice just closes.
    Action okCallback;
    // Runs for the No button; InitWithYes leaves it unset.
    Action noCallback;

    void Bind(engine::PrefabRefs& refs) override;
    void InitWithYes(const std::string& info, Action okAction, const std::string& button);
    void InitWithYesNo(const std::string& info, const std::string& yesInfo, const std::string& cancelInfo,
                       Action okAction, Action noAction);
    void OkClicked();
    void ConfirmClicked();
    void CancelClicked();
    void CloseClicked();

private:
    static NoticeComponent* Create();
    void CloseThen(Action action);
};
