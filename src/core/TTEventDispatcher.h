/*
 * Declares events with an optional payload, the selector that ties a listener method to its
 * object, and the dispatcher that stores selectors by event name. A caller builds a selector with
 * Make to register and may build an equal one later to unregister, so it has no need to keep the
 * first.
 */
#pragma once
#include "core/SceneSingleton.h"

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

// Marker base of every event payload.
class ITTEventData {
public:
    // Makes payloads polymorphic, so a listener can dynamic_cast the data to the type it expects.
    virtual ~ITTEventData() = default;
};

class TTSimpleEventData : public ITTEventData {
public:
    // Each constructor sets one value and leaves the others at their defaults; which one was set
    // is not recorded.
    explicit TTSimpleEventData(int v) : intVal(v) {}
    explicit TTSimpleEventData(float v) : floatVal(v) {}
    explicit TTSimpleEventData(std::string v) : strVal(std::move(v)) {}
    const void* objVal = nullptr;
    int intVal = 0;
    float floatVal = 0.f;
    std::string strVal;
};

class TTEvent {
public:
    std::string eventType;
    std::shared_ptr<ITTEventData> data;
};

// A method bound to its target. Two selectors are equal when they name the
// same method on the same object, so a new selector finds an old registration.
class TTListenerSelector {
public:
    // The target is stored as a raw pointer and is not kept alive; an engine::Object also leaves
    // its life token for TargetAlive to check.
    template <class C>
    static TTListenerSelector Make(C* target, void (C::*method)(const TTEvent&)) {
        TTListenerSelector s;
        s.target_ = target;
        // The bytes of a method pointer may coincide between unrelated classes, so its type is
        // compared as well.
        s.methodType_ = &typeid(method);
        static_assert(sizeof(method) <= sizeof(s.methodKey_));
        std::memcpy(s.methodKey_.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<engine::Object, C>) {
            s.life_ = static_cast<engine::Object*>(target)->LifeToken();
            s.object_ = target;
        }
        s.describe_ = typeid(C).name();
        s.call_ = [target, method](const TTEvent& e) { (target->*method)(e); };
        return s;
    }
    // A selector not made by Make has no method type and equals nothing, not even itself.
    bool operator==(const TTListenerSelector& o) const {
        return target_ == o.target_ && methodType_ && o.methodType_ && *methodType_ == *o.methodType_ &&
               methodKey_ == o.methodKey_;
    }
    const void* target() const { return target_; }
    // False once a scene object target is gone or going.
    bool TargetAlive() const;
    void Invoke(const TTEvent& e) const { call_(e); }
    std::string TargetText() const;

private:
    const void* target_ = nullptr;
    const std::type_info* methodType_ = nullptr;
    // Zeroed, so bytes that the method pointer does not fill still compare equal.
    std::array<char, 2 * sizeof(void*)> methodKey_{};
    std::weak_ptr<char> life_;
    const engine::Object* object_ = nullptr;
    std::string describe_;
    std::function<void(const TTEvent&)> call_;
};

struct TTPairOfListenerAndSelector {
    const void* listener = nullptr;
    TTListenerSelector selector;
    bool removed = false;
};

// Named events between screens and managers. Listeners run synchronously,
// the most recent registration first.
class TTEventDispatcher : public SceneSingleton<TTEventDispatcher> {
public:
    bool AddEventListener(const std::string& eventType, const TTListenerSelector& sel);
    bool HasEventListener(const std::string& eventType, const TTListenerSelector& sel) const;
    bool RemoveEventListener(const std::string& eventType, const TTListenerSelector& sel);
    void RemoveAllEventListenersWithTarget(const void* target);
    bool RemoveAllEventListeners(const std::string& eventType);
    int DispatchEvent(const std::string& eventType, std::shared_ptr<ITTEventData> data = nullptr);
    int DispatchEvent(const TTEvent& e);

private:
    using Pair = std::shared_ptr<TTPairOfListenerAndSelector>;
    // Lists stay in registration order, which lets a dispatch go newest first by walking
    // backwards.
    std::map<std::string, std::vector<Pair>> m_dictListeners;
};
