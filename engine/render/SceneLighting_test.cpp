/*
 * Checks how lights placed in a world become the lighting of a frame. Each test adds lights
 * through the fixture, gathers, and compares the result with values worked out by hand. Several
 * change a light and gather again, which works because gathering reads the current state on each
 * call.
 */
#include "engine/render/SceneLighting.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Light.h"

namespace engine {
namespace {

class SceneLightingTest : public ::testing::Test {
protected:
    void SetUp() override { world.NewEmptyScene(); }

    Light* Add(LightType type, const Vector3& at, float intensity = 1.f, float range = 10.f) {
        GameObject* go = GameObject::Create("light");
        go->transform().SetPosition(at);
        auto* l = go->AddComponent<Light>();
        l->type = type;
        l->intensity = intensity;
        l->range = range;
        return l;
    }
    // Passes on whatever FindSystem returns, as Gather also accepts a null set.
    SceneLighting Gather(const Vector3& viewer = Vector3(0.f)) {
        return SceneLighting::Gather(world.FindSystem<LightSet>(), viewer);
    }

    World world;
};

TEST_F(SceneLightingTest, ASceneWithoutLightsGetsTheDefaultSun) {
    SceneLighting l = Gather();
    EXPECT_EQ(l.sunColor, Vector3(1.f));
    EXPECT_NEAR(glm::length(l.sunDirection - SceneLighting::DefaultSunDirection()), 0.f, 1e-6f);
    EXPECT_LT(l.sunDirection.y, 0.f);  // it shines downwards
    // Point lights alone do not take the default sun away.
    Add(LightType::Point, {0, 1, 0});
    EXPECT_EQ(Gather().sunColor, Vector3(1.f));
}

// Brightness decides, not intensity alone: the strong light's colour gives about 0.59, times 2 is
// 1.18, against 0.5 for the white weak one. Once the strong one is disabled, the weak one takes
// over, and its 90 degree yaw turns +Z to +X.
TEST_F(SceneLightingTest, TheBrightestEnabledSunShinesAlongItsForward) {
    Light* weak = Add(LightType::Directional, {0, 0, 0}, 0.5f);
    Light* strong = Add(LightType::Directional, {0, 0, 0}, 2.f);
    strong->color = Color(1, 0.5f, 0.25f, 1);
    strong->transform().SetEulerAngles({90, 0, 0});  // straight down
    weak->transform().SetEulerAngles({0, 90, 0});
    SceneLighting l = Gather();
    EXPECT_NEAR(glm::length(l.sunDirection - Vector3(0, -1, 0)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(l.sunColor - Vector3(2.f, 1.f, 0.5f)), 0.f, 1e-5f);

    strong->SetEnabled(false);
    l = Gather();
    EXPECT_NEAR(glm::length(l.sunDirection - Vector3(1, 0, 0)), 0.f, 1e-5f);
    EXPECT_NEAR(l.sunColor.x, 0.5f, 1e-6f);
}

// A sun that exists but is inactive must not bring the default sun back; only removing it does.
TEST_F(SceneLightingTest, ASunSwitchedOffLeavesTheSceneDark) {
    Light* sun = Add(LightType::Directional, {0, 0, 0});
    sun->gameObject().SetActive(false);
    EXPECT_EQ(Gather().sunColor, Vector3(0.f));
    // Once the scene has no sun at all, the default one returns.
    world.DestroyImmediate(&sun->gameObject());
    EXPECT_EQ(Gather().sunColor, Vector3(1.f));
}

TEST_F(SceneLightingTest, LocalLightsNearestTheViewerAreKeptUpToTheLimit) {
    // Three more than the limit, so that some lights have to be dropped.
    const int n = LightSet::kMaxLocalLights + 3;
    // Added farthest first, so the order of adding cannot pass for the sorted order. Spacing 10
    // and range 2 give the distances 0, 8, 18 and so on, without ties.
    for (int i = n - 1; i >= 0; --i) Add(LightType::Point, {0, 0, 10.f * static_cast<float>(i)}, 1.f, 2.f);
    // These three sit at the viewer, so if one were let through it would take an early place and
    // shift the positions checked below.
    Add(LightType::Point, {0, 0, 0}, 0.f);                 // black: no light
    Add(LightType::Point, {0, 0, 0}, 1.f, 0.f);            // no reach
    Add(LightType::Point, {0, 0, 0})->SetEnabled(false);  // off
    SceneLighting l = Gather();
    ASSERT_EQ(static_cast<int>(l.locals.size()), LightSet::kMaxLocalLights);
    for (int i = 0; i < LightSet::kMaxLocalLights; ++i)
        EXPECT_FLOAT_EQ(l.locals[static_cast<std::size_t>(i)].position.z, 10.f * static_cast<float>(i));
    // From the far end the far lights are the ones kept.
    l = Gather({0, 0, 10.f * static_cast<float>(n - 1)});
    EXPECT_FLOAT_EQ(l.locals.front().position.z, 10.f * static_cast<float>(n - 1));
}

// The full angle of 60 degrees must arrive as the cosine of 30, and green at intensity 2 as (0, 2,
// 0). A pitch of 90 degrees turns the forward straight down.
TEST_F(SceneLightingTest, SpotLightsCarryTheirCone) {
    Light* spot = Add(LightType::Spot, {1, 2, 3}, 2.f, 7.f);
    spot->spotAngle = 60.f;
    spot->color = Color(0, 1, 0, 1);
    spot->transform().SetEulerAngles({90, 0, 0});
    SceneLighting l = Gather();
    ASSERT_EQ(l.locals.size(), 1u);
    const auto& s = l.locals[0];
    EXPECT_TRUE(s.spot);
    EXPECT_NEAR(s.cosHalfAngle, std::cos(glm::radians(30.f)), 1e-6f);
    EXPECT_NEAR(glm::length(s.direction - Vector3(0, -1, 0)), 0.f, 1e-5f);
    EXPECT_EQ(s.color, Vector3(0, 2, 0));
    EXPECT_FLOAT_EQ(s.range, 7.f);
}

TEST_F(SceneLightingTest, TheAmbientComesFromTheLightSet) {
    world.GetSystem<LightSet>().ambient = Color(0.1f, 0.2f, 0.3f, 1);
    EXPECT_EQ(Gather().ambient, Vector3(0.1f, 0.2f, 0.3f));
}

}  // namespace
}  // namespace engine
