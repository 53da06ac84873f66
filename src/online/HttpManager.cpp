#include "online/HttpManager.h"

#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <utility>

void HttpManager::Refuse(const std::string& method, const std::string& url,
                         std::function<void(const std::string&)> deliver) {
    std::string error = "HTTP is not available in this build: " + method + " " + url + " was not sent";
    engine::Log::Warning(error);
    pending_.push_back({engine::Time::time(), [deliver = std::move(deliver), error] { deliver(error); }});
}

void HttpManager::DoGet(const std::string& url, TextAction action) {
    Refuse("GET", url, [action](const std::string& e) {
        if (action) action(false, e);
    });
}

void HttpManager::DoPost(const std::string& url, const std::string& bodyJsonString, TextAction action) {
    (void)bodyJsonString;  // may hold tokens: never logged here
    Refuse("POST", url, [action](const std::string& e) {
        if (action) action(false, e);
    });
}

void HttpManager::DoPostO(const std::string& url, const std::map<std::string, std::string>& localPs,
                          TextAction action) {
    (void)localPs;
    Refuse("POST", url, [action](const std::string& e) {
        if (action) action(false, e);
    });
}

void HttpManager::DoGetBytes(const std::string& url, BytesAction action) {
    Refuse("GET", url, [action](const std::string&) {
        if (action) action(false, {});
    });
}

void HttpManager::Update() {
    // Only requests of earlier frames; one made this frame (or by a callback
    // below) waits for the next.
    double now = engine::Time::time();
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->madeAt < now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) p.deliver();
}
