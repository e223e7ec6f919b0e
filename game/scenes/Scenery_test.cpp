/*
 * Checks the scenery builder on real engine objects: a row of copies lands in the parent's space,
 * and shape, glow and solidity reach the object that is made. A last test checks that the layout
 * check reports a shape it doesn't know. The two building tests open a World before they make
 * objects, while the layout test works on plain data and needs none.
 */
#include "game/scenes/Scenery.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/geom/MeshFilter.h"
#include "engine/geom/Renderer.h"
#include "engine/physics/Collider.h"
#include "game/bus/Route.h"

namespace {

using Scenes::BoxLayout;

TEST(Scenery, ARowOfCopiesEachAStepOnInTheParentsSpace) {
    engine::World world;
    auto* parent = engine::GameObject::Create("Chunk");
    // The parent is moved and turned so that local and world places differ; at the origin, a
    // mix-up of the two spaces would go unnoticed.
    parent->transform().SetPosition({100.f, 0.f, 0.f});
    parent->transform().SetRotation(engine::Quat::Euler(0.f, 90.f, 0.f));
    BoxLayout post;
    post.name = "FencePost";
    post.center = {1.f, 0.5f, 0.f};
    post.repeat = 4;
    post.step = {0.f, 0.f, 3.f};
    Scenes::BuildSceneryBox(post, &parent->transform(), true);
    ASSERT_EQ(parent->transform().childCount(), 4);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        engine::Transform* c = parent->transform().GetChild(k);
        // Copy 2 is expected at local (1, 0.5, 6), and with the parent at x 100 its world x is
        // 106.
        EXPECT_NEAR(glm::length(c->localPosition() - engine::Vector3(1.f, 0.5f, 3.f * static_cast<float>(k))), 0.f, 1e-4f);
        // Turned with the chunk: local z is world x.
        EXPECT_NEAR(c->position().x, 100.f + 3.f * static_cast<float>(k), 1e-3f);
        EXPECT_NE(c->gameObject().GetComponent<engine::Collider>(), nullptr) << "solid by default";
    }
}

TEST(Scenery, ShapesGlowAndSolidity) {
    engine::World world;
    auto* parent = engine::GameObject::Create("Town");
    struct Case {
        const char* shape;
        bool glow;
        bool solid;
    };
    // Glow and solidity are tried apart and together, so a builder that tied one to the other
    // would fail.
    for (const Case& c : {Case{"cube", false, true}, Case{"sphere", true, false}, Case{"cylinder", true, true}}) {
        SCOPED_TRACE(c.shape);
        BoxLayout b;
        b.name = c.shape;
        b.shape = c.shape;
        b.glow = c.glow;
        b.solid = c.solid;
        b.size = {2.f, 4.f, 2.f};
        b.color = {1.f, 0.8f, 0.4f, 1.f};
        Scenes::BuildSceneryBox(b, &parent->transform(), false);
        // The parent gathers the boxes of all the cases, so the last child is the one just built.
        engine::GameObject& go = parent->transform().GetChild(parent->transform().childCount() - 1)->gameObject();
        auto* r = go.GetComponent<engine::Renderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->material()->IsKeywordEnabled("_EMISSION"), c.glow);
        if (c.glow) {
            EXPECT_EQ(r->material()->emissionColor(), b.color);
        }
        EXPECT_EQ(go.GetComponent<engine::Collider>() != nullptr, c.solid);
        // A column is two high at unit scale, so it is scaled by half its height.
        const float expectedY = std::string(c.shape) == "cylinder" ? 2.f : 4.f;
        EXPECT_NEAR(go.transform().localScale().y, expectedY, 1e-5f);
    }
    EXPECT_TRUE(Scenes::IsSceneryShape("sphere"));
    EXPECT_FALSE(Scenes::IsSceneryShape("pyramid"));
}

TEST(Scenery, ALayoutWithAShapeNobodyKnowsIsASceneError) {
    Routes::Route route;
    // The route and layout agree on one stop and have a passenger type and an age group, so the
    // shape is the only problem left to report.
    route.busStopsPercentages = {0.5f};
    route.busStopsNames = {"A"};
    route.passengerTypes = {"passengers/man"};
    Scenes::RouteLayout layout;
    layout.trackKnots = {{0, 0, 0}, {0, 0, 10}};
    layout.stops.resize(1);
    layout.crowd.ageGroupsWeights.PremadeEntries.push_back({1.0, 0.0, Passengers::AgeGroups{}});
    // The first box keeps its default shape and must pass; only the second is at fault.
    layout.boxes.resize(2);
    layout.boxes[1].name = "Tent";
    layout.boxes[1].shape = "pyramid";
    const auto problems = Scenes::RouteLayout::Check(layout, &route);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "the box \"Tent\" has no shape \"pyramid\"");
}

}  // namespace
