#pragma once
#include "core/DialogComponent.h"

#include <array>

// The developer's server panel: fires the star board requests by hand (their
// answers only reach the log) and can give the device a new identity.
class VorpaneHttpDebugComponent : public DialogComponent {
public:
    static constexpr const char* kTemplate = "Prefabs/HttpDebugView";  // under the game prefix
    static VorpaneHttpDebugComponent* CreateAndPop();
    // Where a random identity comes from.
    static constexpr std::array<const char*, 20> kTestCountries = {
        "CF", "CI", "CK", "CD", "CC", "CA", "GN", "GR", "UA", "TZ",
        "TW", "TT", "SV", "SX", "SZ", "TC", "SB", "SC", "SD", "SG"};
    static constexpr int kFetchCount = 100;
    static constexpr int kUpdateStars = 3;

    void Bind(engine::PrefabRefs& refs) override;
    void OnLogin();
    void OnUpdate();
    void OnFetchWorld();
    void OnFetchCountry();
    void OnFetchCountryInner();
    void OnFetchMe();
    // A new device id and test country, a guest login, then 1..5 stars reported.
    void OnRamdom();
    void ConfirmClicked();
    void CloseClicked();
};
