/*
 * Checks that component look-ups by interface, base class and exact type give the right pointer,
 * and that destroyed components are skipped. The types are laid out so that the final-type key
 * comparison and the remembered-offset cast are both exercised. Each test gets a new world from
 * the fixture, which the created objects join.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// The interfaces do not derive from Component, so looking them up goes through the offset table.
struct ISpeaks {
    virtual ~ISpeaks() = default;
    virtual int Word() const = 0;
};
struct IHears {
    virtual ~IHears() = default;
    virtual int Ear() const = 0;
};
// The interfaces sit at different offsets in these two types, so a cast remembered for one
// type and applied to the other would land in the wrong place.
struct Parrot final : Component, ISpeaks, IHears {
    int Word() const override { return 1; }
    int Ear() const override { return 10; }
};
struct Owl final : Component, IHears, ISpeaks {
    int pad[7] = {};
    int Word() const override { return 2; }
    int Ear() const override { return 20; }
};
// Base is not final and needs the table, while Derived is final and is matched by its key alone.
struct Base : Component {};
struct Derived final : Base {};

struct ComponentCastTest : testing::Test {
    World world;
};

TEST_F(ComponentCastTest, InterfacesAndBasesAreFoundAtTheirOwnPlaceOnEveryLook) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* parrot = a->AddComponent<Parrot>();
    auto* owl = b->AddComponent<Owl>();
    // The first round can fill the tables; later rounds must get the same pointers from the
    // remembered offsets.
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(a->GetComponent<ISpeaks>(), static_cast<ISpeaks*>(parrot));
        ASSERT_EQ(a->GetComponent<IHears>(), static_cast<IHears*>(parrot));
        ASSERT_EQ(b->GetComponent<ISpeaks>(), static_cast<ISpeaks*>(owl));
        ASSERT_EQ(b->GetComponent<IHears>(), static_cast<IHears*>(owl));
        // Calling through the pointers proves they reach the right virtual tables: 1 from the
        // parrot plus 20 from the owl.
        EXPECT_EQ(a->GetComponent<ISpeaks>()->Word() + b->GetComponent<IHears>()->Ear(), 21);
        EXPECT_EQ(a->GetComponent<Owl>(), nullptr);
        EXPECT_EQ(b->GetComponent<Parrot>(), nullptr);
    }
    auto* d = a->AddComponent<Derived>();
    EXPECT_EQ(a->GetComponent<Base>(), d);
    EXPECT_EQ(a->GetComponent<Derived>(), d);
    // The owl is no Base, so this covers the answer for a type that does not match.
    EXPECT_EQ(b->GetComponent<Base>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<IHears>(), static_cast<IHears*>(parrot));
    EXPECT_EQ(world.FindObjectsOfType<ISpeaks>().size(), 2u);
}

TEST_F(ComponentCastTest, AComponentSentForDestructionIsNotFound) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Parrot>();
    auto* second = a->AddComponent<Parrot>();
    // The look-up returns the first parrot, so that one is destroyed and the second must be found
    // straight away.
    Destroy(a->GetComponent<Parrot>());
    EXPECT_EQ(a->GetComponent<Parrot>(), second) << "the one still there";
    EXPECT_EQ(a->GetComponent<ISpeaks>(), static_cast<ISpeaks*>(second));
}

}  // namespace
