/*
 * Checks two promises that other code leans on: a transform's version follows its current parent
 * chain across re-parenting, and an object already reads as marked for destruction while its
 * components get OnDisable. The fixture's world is made anew for each test and must exist before
 * GameObject::Create, which looks it up through World::Current.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct TransformTest : testing::Test {
    World world;
};

// Systems compare versions to spot moved objects; a re-parent must never read as "unchanged".
TEST_F(TransformTest, VersionChangesOnReparentEvenWhenStampsWouldAddUp) {
    Transform& a = GameObject::Create("a")->transform();
    Transform& b = GameObject::Create("b")->transform();
    Transform& child = GameObject::Create("child", &a)->transform();
    for (int i = 0; i < 5; ++i) a.SetLocalPosition(Vector3(float(i), 0, 0));
    for (int i = 0; i < 4; ++i) b.SetLocalPosition(Vector3(0, float(i), 0));  // old sums: 1 + 5 == 2 + 4
    unsigned long seen = child.version();
    child.SetParent(&b, false);
    EXPECT_NE(child.version(), seen);
    seen = child.version();
    b.SetLocalPosition(Vector3(0, 9, 0));
    EXPECT_NE(child.version(), seen);
    seen = child.version();
    a.SetLocalPosition(Vector3(7, 0, 0));  // no longer an ancestor
    EXPECT_EQ(child.version(), seen);
    unsigned long clock = Transform::changeClock();
    // The clock is shared by all transforms, so turning a advances it although child no longer
    // depends on a.
    a.SetLocalRotation(Quat::Euler(0, 10, 0));
    EXPECT_GT(Transform::changeClock(), clock);
}

struct SeesDestroy : Component {
    bool* sawDestroying = nullptr;
    void OnDisable() override { *sawDestroying = gameObject().destroyRequested(); }
};

TEST_F(TransformTest, ObjectIsMarkedAsDestroyedWhileItsComponentsAreDisabled) {
    bool immediate = false, unload = false;
    GameObject* g = GameObject::Create("g");
    g->AddComponent<SeesDestroy>()->sawDestroying = &immediate;
    world.DestroyImmediate(g);
    EXPECT_TRUE(immediate);
    GameObject* h = GameObject::Create("h");
    h->AddComponent<SeesDestroy>()->sawDestroying = &unload;
    EXPECT_FALSE(world.unloading());
    // Opening a new scene unloads the one holding h, which covers the unload path; unloading() is
    // false again afterwards.
    world.NewEmptyScene("Next");
    EXPECT_TRUE(unload);
    EXPECT_FALSE(world.unloading());
}

}  // namespace
