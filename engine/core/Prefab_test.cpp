/*
 * Checks typed and untyped instantiation inside a local World: which parts come back, where the
 * root ends up, when Awake runs and what an empty prefab does. The components record what they see
 * in Awake in plain fields, which the tests read once Instantiate has returned.
 */
#include "engine/core/Prefab.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Wheel : Component {
    int awakeCalls = 0;
    void Awake() override { ++awakeCalls; }
};
// Awake samples `front` instead of using it, so the test can tell afterwards whether the wiring
// came before or after Awake.
struct Cart : Component {
    Wheel* front = nullptr;
    bool frontSetAtAwake = false;
    void Awake() override { frontSetAtAwake = front != nullptr; }
};
struct CartParts {
    GameObject* root = nullptr;
    Cart* cart = nullptr;
    Wheel* front = nullptr;
    Wheel* back = nullptr;
};

PrefabOf<CartParts> CartPrefab() {
    return {"cart", [] {
                CartParts p;
                p.root = GameObject::Create("Cart");
                p.cart = p.root->AddComponent<Cart>();
                p.front = GameObject::Create("Wheel", &p.root->transform())->AddComponent<Wheel>();
                p.back = GameObject::Create("Wheel", &p.root->transform())->AddComponent<Wheel>();
                // Wired after every AddComponent, so an Awake run from inside AddComponent would
                // still see null and leave frontSetAtAwake false.
                p.cart->front = p.front;
                return p;
            }};
}

}  // namespace

TEST(PrefabTest, TypedInstantiateHandsBackThePartsPlacedAndAwokenAfterTheWholeBuild) {
    World world;
    GameObject* parent = GameObject::Create("Parent");
    // Away from the origin, so that a position taken as local to the parent would read (11, 2, 3)
    // and fail the check for (1, 2, 3).
    parent->transform().SetPosition({10, 0, 0});
    CartParts p = Instantiate(CartPrefab(), Vector3(1, 2, 3), Quat::identity, &parent->transform());
    ASSERT_NE(p.root, nullptr);
    EXPECT_EQ(p.root->transform().parent(), &parent->transform());
    EXPECT_EQ(p.root->transform().position(), Vector3(1, 2, 3));
    // Two children of one name: the handle tells them apart without a search.
    ASSERT_NE(p.front, p.back);
    EXPECT_EQ(p.front->awakeCalls, 1);
    EXPECT_EQ(p.back->awakeCalls, 1);
    EXPECT_TRUE(p.cart->frontSetAtAwake) << "Awake runs once the builder has wired the parts";
}

TEST(PrefabTest, ComponentHandleAndRegistryShareOneBuilder) {
    World world;
    // The handle type is spelled out because it can't be deduced from a lambda. With a pointer
    // handle, the root is the component's own gameObject().
    auto prefab = Prefabs::Register<Wheel*>("test.wheel", [] { return GameObject::Create("W")->AddComponent<Wheel>(); });
    Wheel* w = Instantiate(prefab);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->awakeCalls, 1);
    // The untyped registry builds the same tree, for callers that hold a plain Prefab.
    GameObject* go = Instantiate(Prefab::Named("test.wheel"));
    ASSERT_NE(go, nullptr);
    EXPECT_NE(go->GetComponent<Wheel>(), nullptr);
    auto names = Prefabs::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "test.wheel"), names.end());
    // The registry is static and outlives this World, so the name would otherwise stay visible to
    // later tests.
    Prefabs::Unregister("test.wheel");
    EXPECT_FALSE(Prefabs::Has("test.wheel"));
}

TEST(PrefabTest, EmptyTypedPrefabLogsAndHandsBackAnEmptyHandle) {
    World world;
    LogCapture log;
    // The empty builder is passed on as an empty function, so Build logs the name and returns
    // early, and the handle keeps its null defaults.
    CartParts p = Instantiate(PrefabOf<CartParts>{"missing", {}});
    EXPECT_EQ(p.root, nullptr);
    EXPECT_TRUE(log.Contains("missing", LogLevel::Error));
}
