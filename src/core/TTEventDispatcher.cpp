/*
 * Keeps the listeners registered under each event name and calls them when that event is
 * dispatched. Registrations are shared objects, so a dispatch can walk its own copy of the list
 * while listeners change the real one. For that reason the removal paths mark a registration as
 * removed as well as erasing it: the mark is what a running dispatch sees.
 */
#include "core/TTEventDispatcher.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <sstream>

// A target outside engine::Object has no life token and counts as alive, so it must be
// unregistered before it is destroyed.
bool TTListenerSelector::TargetAlive() const {
    if (!object_) return true;
    // The token is tested first: object_ is a raw pointer and may be read only while the token has
    // not expired.
    return !life_.expired() && !object_->IsDestroyRequested();
}

std::string TTListenerSelector::TargetText() const {
    std::ostringstream ss;
    if (object_ && !life_.expired())
        if (auto* c = dynamic_cast<const engine::Component*>(object_); c && c->gameObject())
            ss << c->gameObject()->name << " ";
    ss << "(" << describe_ << " " << target_ << ")";
    return ss.str();
}

bool TTEventDispatcher::AddEventListener(const std::string& eventType, const TTListenerSelector& sel) {
    if (eventType.empty()) return false;
    // A duplicate is logged but still added, so the method then runs once per registration.
    if (HasEventListener(eventType, sel)) engine::Log::Warning("重复监听！type=" + eventType);
    auto pair = std::make_shared<TTPairOfListenerAndSelector>();
    pair->listener = sel.target();
    pair->selector = sel;
    m_dictListeners[eventType].push_back(std::move(pair));
    return true;
}

bool TTEventDispatcher::HasEventListener(const std::string& eventType, const TTListenerSelector& sel) const {
    auto it = m_dictListeners.find(eventType);
    if (it == m_dictListeners.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](const Pair& p) { return p->selector == sel; });
}

bool TTEventDispatcher::RemoveEventListener(const std::string& eventType, const TTListenerSelector& sel) {
    auto it = m_dictListeners.find(eventType);
    if (it == m_dictListeners.end()) return false;
    auto& list = it->second;
    // Takes the oldest match; a duplicate registered later stays.
    auto found = std::find_if(list.begin(), list.end(), [&](const Pair& p) { return p->selector == sel; });
    if (found == list.end()) return false;
    (*found)->removed = true;  // a dispatch in progress skips it
    list.erase(found);
    return true;
}

void TTEventDispatcher::RemoveAllEventListenersWithTarget(const void* target) {
    std::string text;
    for (auto& [name, list] : m_dictListeners) {
        // Counts down so that erasing an entry does not shift the ones still to be visited.
        for (auto i = list.size(); i-- > 0;) {
            if (list[i]->listener != target) continue;
            // The text for the log line is taken from the first match, before its selector is
            // erased.
            if (text.empty()) text = list[i]->selector.TargetText();
            list[i]->removed = true;
            list.erase(list.begin() + static_cast<long>(i));
        }
    }
    if (text.empty()) {
        std::ostringstream ss;
        ss << target;
        text = ss.str();
    }
    engine::Log::Info("removeAllEventListenersWithTarget by " + text);
}

bool TTEventDispatcher::RemoveAllEventListeners(const std::string& eventType) {
    // An empty name, which AddEventListener refuses, stands for all event types here.
    if (eventType.empty()) {
        for (auto& [name, list] : m_dictListeners)
            for (auto& p : list) p->removed = true;
        m_dictListeners.clear();
        return true;
    }
    auto it = m_dictListeners.find(eventType);
    if (it != m_dictListeners.end()) {
        for (auto& p : it->second) p->removed = true;
        it->second.clear();
    }
    return false;
}

int TTEventDispatcher::DispatchEvent(const std::string& eventType, std::shared_ptr<ITTEventData> data) {
    TTEvent e;
    e.eventType = eventType;
    e.data = std::move(data);
    return DispatchEvent(e);
}

int TTEventDispatcher::DispatchEvent(const TTEvent& e) {
    auto it = m_dictListeners.find(e.eventType);
    if (it == m_dictListeners.end()) return 0;
    auto& list = it->second;
    // Registrations whose scene object is gone are pruned, never called.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Pair& p) { return !p->selector.TargetAlive(); }),
               list.end());
    // Walk a snapshot of the N registrations present now, newest first; a
    // listener may add or remove others safely, and removed ones are skipped.
    std::vector<Pair> snapshot = list;
    // The count is fixed before the walk and returned even if some entries are then skipped: with
    // A, B and C registered in that order and C removing A, C and B run and the result is 3. A
    // listener added meanwhile waits for the next dispatch.
    const int n = static_cast<int>(snapshot.size());
    for (int i = n - 1; i >= 0; --i) {
        const Pair& p = snapshot[i];
        if (p->removed || !p->selector.TargetAlive()) continue;
        p->selector.Invoke(e);
    }
    return n;
}
