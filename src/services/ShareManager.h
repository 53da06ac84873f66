#pragma once
#include "core/SceneSingleton.h"

#include <string>

// Hands e-mails and store pages to the system through the native bridge.
class ShareManager : public SceneSingleton<ShareManager> {
public:
    // False when the system has no mail program to take the message.
    bool SendEmail(const std::string& address, const std::string& title, const std::string& body);
    void OpenMarket(const std::string& packageName);
};
