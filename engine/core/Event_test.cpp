/*
 * Checks that events keep their order, identity and snapshot rules while handlers change them, and
 * that random ranges, interface references and JSON parsing hold their limits. Each event test
 * builds components in the fixture's world and collects their output in one vector. A handler
 * pushes its tag times 100 plus the raised value, so that vector shows who ran and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct Listener : Component {
    std::vector<int>* out = nullptr;
    int tag = 0;
    Event<int>* ev = nullptr;
    void Handle(int v) { out->push_back(tag * 100 + v); }
    void RemoveSelf(int v) {
        out->push_back(tag * 100 + v);
        // Runs in the middle of a raise. The raise holds a second reference to the entry list, so
        // this removal edits a fresh copy and the loop carries on over the old one.
        ev->Remove(this, &Listener::RemoveSelf);
    }
};

struct EventTest : testing::Test {
    World world;
    std::vector<int> out;
    Listener* Make(int tag) {
        auto* l = GameObject::Create("l")->AddComponent<Listener>();
        l->out = &out;
        l->tag = tag;
        return l;
    }
};

TEST_F(EventTest, HandlersRunInSubscriptionOrderAndAreRemovedByIdentity) {
    Event<int> ev;
    auto* a = Make(1);
    auto* b = Make(2);
    ev.Add(a, &Listener::Handle);
    ev.Add(b, &Listener::Handle);
    ev.Raise(5);
    EXPECT_EQ(out, (std::vector<int>{105, 205}));
    ev.Remove(a, &Listener::Handle);
    out.clear();
    ev.Raise(6);
    EXPECT_EQ(out, std::vector<int>{206});
    ev.Remove(b, &Listener::RemoveSelf);  // a different method: nothing to remove
    EXPECT_TRUE(ev.HasSubscribers());
}

TEST_F(EventTest, RemovalDuringARaiseKeepsTheSnapshot) {
    Event<int> ev;
    auto* a = Make(1);
    auto* b = Make(2);
    a->ev = &ev;
    ev.Add(a, &Listener::RemoveSelf);
    // Declared before the handler, which captures it by reference: the token is only known once
    // Add has returned.
    Event<int>::Token t = 0;
    t = ev.Add([&](int) { ev.Remove(t); out.push_back(-1); });
    ev.Add(b, &Listener::Handle);
    ev.Raise(1);
    // Both removals happen during this raise, yet b still runs; the next raise finds b alone.
    EXPECT_EQ(out, (std::vector<int>{101, -1, 201}));
    out.clear();
    ev.Raise(2);
    EXPECT_EQ(out, std::vector<int>{202});
}

TEST_F(EventTest, RaisingFromAHandlerWorks) {
    Event<int> ev;
    ev.Add([&](int v) {
        out.push_back(v);
        if (v < 3) ev.Raise(v + 1);
    });
    ev.Raise(1);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
}

TEST_F(EventTest, HandlersOfDestroyedComponentsAreSkippedAndDropped) {
    Event<int> ev;
    auto* a = Make(1);
    ev.Add(a, &Listener::Handle);
    ev.AddFor(a, [&](int) { out.push_back(-7); });
    Destroy(&a->gameObject());
    world.Step(1 / 60.f);
    ev.Raise(1);
    // The member handler and the AddFor handler share one owner, so its destruction silences both.
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(ev.HasSubscribers());
    EXPECT_EQ(ev.Count(), 0);
}

TEST_F(EventTest, CopyTakesOverTheSubscribersOfThatMoment) {
    Event<int> ev;
    auto* a = Make(1);
    ev.Add(a, &Listener::Handle);
    Event<int> copy = ev;
    // The copy shares the entry list until this Add, which clones it for ev. The copy keeps
    // listener 1 alone and yields 103.
    ev.Add(Make(2), &Listener::Handle);
    copy.Raise(3);
    EXPECT_EQ(out, std::vector<int>{103});
}

TEST(RandomTest, RangesAndSeeding) {
    Rng r(42);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawMin |= v == 3;
        float f = r.Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(r.Range(5, 5), 5);
    // A reversed range gives its lower argument, just as an empty one does.
    EXPECT_EQ(r.Range(5, 2), 5);
    Random::InitState(7);
    int a = Random::Range(0, 1000000);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST(RefTest, InterfaceRefsEmptyWithTheirComponent) {
    struct IThing {
        virtual ~IThing() = default;
        virtual int Value() = 0;
    };
    struct Thing : Component, IThing {
        int Value() override { return 4; }
    };
    World world;
    auto* t = GameObject::Create("t")->AddComponent<Thing>();
    Ref<IThing> r(t);
    Socket<IThing> socket;
    socket.Instance = r;
    EXPECT_EQ(socket.Instance->Value(), 4);
    IThing* raw = t;
    Ref<IThing> fromInterface(raw);
    EXPECT_TRUE(fromInterface);
    Destroy(&t->gameObject());
    world.Step(1 / 60.f);
    EXPECT_FALSE(socket.Instance);
    EXPECT_FALSE(fromInterface);
}

TEST(JsonTest, DeepNestingIsRefused) {
    std::string deep(1000, '[');
    std::string error;
    EXPECT_FALSE(ParseJson(deep + std::string(1000, ']'), &error));
    EXPECT_EQ(error, "nesting too deep");
    // Brackets inside a string are text and add no nesting.
    EXPECT_TRUE(ParseJson(R"({"a":[1,2,{"b":"[[["}]})"));
    EXPECT_FALSE(ParseJson("{oops"));
}

}  // namespace
