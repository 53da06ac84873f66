#pragma once
#include "core/DialogComponent.h"
#include "online/FacebookManager.h"

#include <functional>
#include <optional>

// The dialog offering the Facebook login before the game-server login. Closed
// either way, it hands its callback the login's answer, or none when the
// player closed it without logging in.
class FBLoginComponent : public DialogComponent {
public:
    using Closed = std::function<void(const std::optional<FBLoginResponse>& response)>;
    static constexpr const char* kTemplate = "Prefabs/FbView";

    Closed closeCallback;
    std::optional<FBLoginResponse> bindFbResponse;

    static FBLoginComponent* CreateAndPop(Closed callback);
    void Init(Closed callback) { closeCallback = std::move(callback); }
    void Bind(engine::PrefabRefs& refs) override;
    void FBLoginClicked();
    void CloseClicked();
    void Close();
    // Taken away without Close (a scene change): the callback still gets its answer, a frame later.
    void OnDestroy() override;

private:
    bool waiting_ = false;
    bool closed_ = false;
};
