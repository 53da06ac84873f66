/*
 * Checks how TTEventDispatcher registers, calls and forgets listeners, and how a SceneSingleton
 * comes into being. A listener is identified by its target object and method together, so a
 * selector built anew matches an earlier registration. Each Listener writes its id to the shared
 * calls log, which lets the tests compare the real order of calls with the count that
 * DispatchEvent returns. Several tests change the registrations while a dispatch is running, or
 * destroy a target, as these are the cases where a stale entry could be called.
 */
#include "core/TTEventDispatcher.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by all listeners so that it keeps their order across objects; SetUp empties it for each
// test.
std::vector<std::string> calls;

// Offers handlers that only log and handlers that also change the registrations in the middle of a
// dispatch. dispatcher must be set before the removing handlers run, and victim before
// OnRemoveOther.
class Listener : public engine::Component {
public:
    std::string id;
    TTEventDispatcher* dispatcher = nullptr;
    Listener* victim = nullptr;  // removed by OnRemoveOther
    void OnEvent(const TTEvent& e) { calls.push_back(id); }
    void OnOther(const TTEvent& e) { calls.push_back(id + "-other"); }
    void OnRemoveSelf(const TTEvent& e) {
        calls.push_back(id);
        // The selector is built anew here; removal works because it compares equal to the
        // registered one.
        dispatcher->RemoveEventListener(e.eventType, TTListenerSelector::Make(this, &Listener::OnRemoveSelf));
    }
    void OnRemoveOther(const TTEvent& e) {
        calls.push_back(id);
        dispatcher->RemoveEventListener(e.eventType, TTListenerSelector::Make(victim, &Listener::OnEvent));
    }
};

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears the objects left by earlier tests before the dispatcher is fetched, so their
        // listeners play no part here.
        engine::SceneManager::Get().UnloadAll();
        calls.clear();
        d = TTEventDispatcher::Instance();
    }
    Listener* Make(const std::string& id) {
        auto* l = engine::GameObject::Create(id)->AddComponent<Listener>();
        l->id = id;
        l->dispatcher = d;
        return l;
    }
    static TTListenerSelector Sel(Listener* l) { return TTListenerSelector::Make(l, &Listener::OnEvent); }
    TTEventDispatcher* d = nullptr;
};

TEST_F(DispatcherTest, NewestListenerIsCalledFirstAndTheCountIsReturned) {
    auto* a = Make("A");
    auto* b = Make("B");
    d->AddEventListener("E", Sel(a));
    d->AddEventListener("E", Sel(b));
    EXPECT_EQ(d->DispatchEvent("E"), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A"}));
}

// A second identical registration is warned about but still accepted: the listener is called twice
// for each event, and each removal takes away one entry. The third removal finds nothing and
// returns false.
TEST_F(DispatcherTest, DuplicateRegistrationWarnsOnceAndNeedsTwoRemovals) {
    auto* a = Make("A");
    engine::Log::ClearHistory();
    d->AddEventListener("E", Sel(a));
    EXPECT_FALSE(engine::Log::HasLineContaining("重复监听！type=E"));
    d->AddEventListener("E", Sel(a));
    EXPECT_TRUE(engine::Log::HasLineContaining("重复监听！type=E"));
    EXPECT_EQ(d->DispatchEvent("E"), 2);
    EXPECT_EQ(calls.size(), 2u);
    // A selector made afresh from the same method and object finds the registration.
    EXPECT_TRUE(d->RemoveEventListener("E", Sel(a)));
    EXPECT_EQ(d->DispatchEvent("E"), 1);
    EXPECT_TRUE(d->RemoveEventListener("E", Sel(a)));
    EXPECT_FALSE(d->RemoveEventListener("E", Sel(a)));
    EXPECT_FALSE(d->HasEventListener("E", Sel(a)));
}

TEST_F(DispatcherTest, SameTargetDifferentMethodIsADifferentSelector) {
    auto* a = Make("A");
    d->AddEventListener("E", Sel(a));
    EXPECT_FALSE(d->HasEventListener("E", TTListenerSelector::Make(a, &Listener::OnOther)));
    EXPECT_FALSE(d->RemoveEventListener("E", TTListenerSelector::Make(a, &Listener::OnOther)));
    // The same method on another object is not a match either.
    EXPECT_FALSE(d->HasEventListener("E", Sel(Make("B"))));
}

TEST_F(DispatcherTest, EmptyNamesAndUnknownEvents) {
    auto* a = Make("A");
    // An empty event name is refused at registration, and dispatching it calls nobody.
    EXPECT_FALSE(d->AddEventListener("", Sel(a)));
    EXPECT_EQ(d->DispatchEvent("", nullptr), 0);
    EXPECT_EQ(d->DispatchEvent("Never"), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DispatcherTest, RemoveAllOfOneNameThenRegisterAgain) {
    auto* a = Make("A");
    d->AddEventListener("E", Sel(a));
    d->AddEventListener("F", Sel(a));
    // The result does not mean that something was removed: clearing one name returns false
    // although "E" is emptied, and clearing everything with an empty name returns true.
    EXPECT_FALSE(d->RemoveAllEventListeners("E"));
    EXPECT_EQ(d->DispatchEvent("E"), 0);
    EXPECT_EQ(d->DispatchEvent("F"), 1);
    EXPECT_TRUE(d->AddEventListener("E", Sel(a)));
    EXPECT_EQ(d->DispatchEvent("E"), 1);
    EXPECT_TRUE(d->RemoveAllEventListeners(""));
    EXPECT_EQ(d->DispatchEvent("F"), 0);
}

TEST_F(DispatcherTest, RemoveAllWithTargetLeavesOthers) {
    auto* a = Make("A");
    auto* b = Make("B");
    d->AddEventListener("E", Sel(a));
    d->AddEventListener("E", Sel(b));
    d->AddEventListener("F", TTListenerSelector::Make(a, &Listener::OnOther));
    engine::Log::ClearHistory();
    // Drops every entry of A, whatever the event name or method: its OnEvent under "E" and its
    // OnOther under "F". B stays registered.
    d->RemoveAllEventListenersWithTarget(a);
    EXPECT_TRUE(engine::Log::HasLineContaining("removeAllEventListenersWithTarget by A"));
    EXPECT_EQ(d->DispatchEvent("E"), 1);
    EXPECT_EQ(d->DispatchEvent("F"), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
}

TEST_F(DispatcherTest, ListenerRemovingItselfDoesNotStopTheOthers) {
    auto* a = Make("A");
    auto* b = Make("B");
    auto* c = Make("C");
    d->AddEventListener("E", Sel(a));
    d->AddEventListener("E", TTListenerSelector::Make(b, &Listener::OnRemoveSelf));
    d->AddEventListener("E", Sel(c));
    // B is gone from the list when A's turn comes, yet A is neither skipped nor called twice, and
    // B still counts towards the 3.
    EXPECT_EQ(d->DispatchEvent("E"), 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"C", "B", "A"}));
    calls.clear();
    EXPECT_EQ(d->DispatchEvent("E"), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"C", "A"}));
}

TEST_F(DispatcherTest, ListenerRemovingAnotherDuringDispatchIsSafe) {
    // B (called first) removes A and C; neither is called, nothing is visited twice.
    auto* a = Make("A");
    auto* b = Make("B");
    auto* c = Make("C");
    d->AddEventListener("E", Sel(a));
    d->AddEventListener("E", Sel(c));
    b->victim = a;
    d->AddEventListener("E", TTListenerSelector::Make(b, &Listener::OnRemoveOther));
    // Returns the number of listeners registered when the dispatch began, not the number called: B
    // removes A before its turn, so three are counted while only B and C run.
    EXPECT_EQ(d->DispatchEvent("E"), 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "C"}));
    calls.clear();
    b->victim = c;
    // C and B remain registered. B is the newer, runs first and removes C, so two are counted and
    // one is called.
    EXPECT_EQ(d->DispatchEvent("E"), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
}

TEST_F(DispatcherTest, ListenerAddedDuringDispatchWaitsForTheNextOne) {
    auto* a = Make("A");
    // Its two pointers have no initial value, so both are set below before the event is sent.
    struct Adder : engine::Component {
        TTEventDispatcher* d;
        Listener* late;
        void OnEvent(const TTEvent& e) {
            calls.push_back("adder");
            d->AddEventListener(e.eventType, TTListenerSelector::Make(late, &Listener::OnEvent));
        }
    };
    auto* adder = engine::GameObject::Create("adder")->AddComponent<Adder>();
    adder->d = d;
    adder->late = a;
    d->AddEventListener("E", TTListenerSelector::Make(adder, &Adder::OnEvent));
    // The late listener is registered by the time this returns, but it is neither called nor
    // counted in this round.
    EXPECT_EQ(d->DispatchEvent("E"), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
}

TEST_F(DispatcherTest, DestroyedTargetIsNeverCalled) {
    auto* a = Make("A");
    auto* b = Make("B");
    d->AddEventListener("E", Sel(a));
    d->AddEventListener("E", Sel(b));
    // Destroy only marks the object, which exists until EndOfFrame. Here, unlike a listener
    // removed during a dispatch, the marked target is left out of the count as well.
    engine::GameObject::Destroy(a->gameObject());  // going: not called any more
    EXPECT_EQ(d->DispatchEvent("E"), 1);
    engine::SceneManager::Get().EndOfFrame();  // gone: pruned
    EXPECT_EQ(d->DispatchEvent("E"), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "B"}));
}

TEST_F(DispatcherTest, PayloadReachesTheListener) {
    struct Reader : engine::Component {
        int got = 0;
        // The cast is unchecked, so sender and listener must agree on the payload type for this
        // event.
        void OnEvent(const TTEvent& e) { got = std::static_pointer_cast<TTSimpleEventData>(e.data)->intVal; }
    };
    auto* r = engine::GameObject::Create("r")->AddComponent<Reader>();
    d->AddEventListener("E", TTListenerSelector::Make(r, &Reader::OnEvent));
    d->DispatchEvent("E", std::make_shared<TTSimpleEventData>(42));
    EXPECT_EQ(r->got, 42);
}

// Singletons: one instance, made on first use, SingletonInit run before Instance returns.
struct Probe : SceneSingleton<Probe> {
    // Starts at 0, so a value of 1 after Instance() shows that the hook ran exactly once.
    int inits = 0;
    void SingletonInit() override { ++inits; }
};

TEST(SingletonTest, FirstUseCreatesAHiddenPersistentInstance) {
    engine::SceneManager::Get().UnloadAll();
    Probe* p = Probe::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->inits, 1);
    EXPECT_TRUE(p->gameObject()->hidden);
    EXPECT_EQ(p->gameObject()->scene(), &engine::SceneManager::Get().persistent());
    EXPECT_EQ(Probe::Instance(), p);
    // A second copy brought by a scene removes itself.
    auto* copy = engine::GameObject::Create("copy")->AddComponent<Probe>();
    // The copy is only marked for destruction, so it can still be read here. The first instance
    // stays in force and is not initialised again.
    EXPECT_TRUE(copy->gameObject()->IsDestroyRequested());
    EXPECT_EQ(Probe::Instance(), p);
    EXPECT_EQ(p->inits, 1);
}

}  // namespace
