#pragma once
#include "core/SceneSingleton.h"

#include <string>

// Hands e-mails and store pages to the system through the native bridge.
class ShareManager : public SceneSingleton<ShareManager> {
public:
    void SendEmail(const std::string& address, const std::string& title, const std::string& body);
    void OpenMarket(const std::string& packageName);
};
