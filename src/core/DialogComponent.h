#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <string>

// The pattern every dialog follows: made from its template by a static
// CreateAndPop, shown with Popup(), closed with Close(), all through the
// dialog manager.
class DialogComponent : public engine::Component {
public:
    void Popup();
    void Close();

    // Makes the dialog T from the template at `path` (a full resource path),
    // sets it up with `init` and shows it. Null when any of that fails: the
    // fault is reported as "`what` not shown" and nothing of it is left, so
    // the caller only has to let its flow go on.
    template <class T, class Init>
    static T* Open(const std::string& path, const std::string& what, Init&& init) {
        engine::GameObject* g = Instantiate(path, what);
        if (!g) return nullptr;
        T* d = g->GetComponent<T>();
        if (!d) {
            Discard(g, what, path + " holds no such dialog");
            return nullptr;
        }
        try {
            init(*d);
            d->Popup();
        } catch (const std::exception& e) {
            Discard(g, what, e.what());
            return nullptr;
        }
        return d;
    }
    template <class T>
    static T* Open(const std::string& path, const std::string& what) {
        return Open<T>(path, what, [](T&) {});
    }

protected:
    bool openWithoutAnim_ = false;

private:
    static engine::GameObject* Instantiate(const std::string& path, const std::string& what);
    static void Discard(engine::GameObject* g, const std::string& what, const std::string& why);
};
