/*
 * Checks the particle batch against a real world: effects are created as game objects, particles
 * are emitted by hand, and the batch is built from the world's renderer set. Sizes, speeds and
 * lifetimes are fixed by the fixture, so the expected positions and alphas can be worked out
 * exactly.
 */
#include "engine/render/ParticleBatch.h"

#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/ParticleSystemRenderer.h"
#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/render/RenderView.h"

namespace engine {
namespace {

struct ParticleBatchTest : ::testing::Test {
    World world;
    ParticleBatchTest() { world.NewEmptyScene(); }

    ParticleSystem* Effect(const char* name, const Vector3& at, const Color& tint) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        auto* ps = go->AddComponent<ParticleSystem>();
        // No starting speed, so the depth order the tests expect follows from where the effects
        // were placed.
        ps->main.startSpeed = 0.f;
        ps->main.startSize = 0.5f;
        ps->main.startLifetime = 2.f;
        auto* r = go->AddComponent<ParticleSystemRenderer>();
        auto m = std::make_shared<Material>(name, "Particles");
        m->DefineColor("_BaseColor", tint);
        r->SetSharedMaterial(m);
        return ps;
    }
    ParticleBatch Build(const RenderView& view) {
        ParticleBatch b;
        b.Build(world.FindSystem<RendererSet>(), view);
        return b;
    }
};

TEST_F(ParticleBatchTest, QuadsFaceTheCameraFarthestFirstTintedAndThinningWithAge) {
    const RenderView view =
        RenderView::Perspective({0.f, 0.f, -10.f}, Quat::Euler(0.f, 30.f, 0.f), 60.f, 1.f, 0.1f, 100.f);
    // Five units from the camera against fifteen for the far effect, and created first, so enable
    // order alone would put it in front.
    Effect("near", {0.f, 0.f, -5.f}, Color(1.f, 0.f, 0.f, 1.f))->Emit(1);
    ParticleSystem* far = Effect("far", {0.f, 0.f, 5.f}, Color(0.f, 1.f, 0.f, 0.5f));
    far->Emit(2);
    // One second of a two second lifetime leaves a factor of 0.5; times the tint's alpha of 0.5
    // that makes the 0.25 expected below. The near effect is not simulated and keeps alpha 1.
    far->Simulate(1.f);

    const ParticleBatch b = Build(view);
    ASSERT_EQ(b.particleCount(), 3);
    const auto& v = b.vertices();
    // Each quad lies across the line of sight, as wide as the particle.
    const Vector3 forward = Quat::Euler(0.f, 30.f, 0.f) * Vector3(0.f, 0.f, 1.f);
    for (int q = 0; q < 3; ++q) {
        // Of a quad's six vertices a, b, c, a, c, d, offsets 0, 2 and 5 are the lower left, upper
        // right and upper left corners. So d - a is the left edge, one full particle size long.
        const Vector3 a = v[q * 6].position, c = v[q * 6 + 2].position, d = v[q * 6 + 5].position;
        EXPECT_NEAR(glm::dot(c - a, forward), 0.f, 1e-4f);
        EXPECT_NEAR(glm::dot(d - a, forward), 0.f, 1e-4f);
        EXPECT_NEAR(glm::length(d - a), 0.5f, 1e-4f);
    }
    // Farthest first: the two green ones half way through their life, at half the tint's alpha.
    EXPECT_FLOAT_EQ(v[0].color.g, 1.f);
    EXPECT_FLOAT_EQ(v[0].color.r, 0.f);
    EXPECT_NEAR(v[0].color.a, 0.25f, 1e-5f);
    // Index 17 is the last vertex of the third quad, the near red one.
    EXPECT_FLOAT_EQ(v[17].color.r, 1.f);
    EXPECT_FLOAT_EQ(v[17].color.a, 1.f);
}

TEST_F(ParticleBatchTest, HiddenRenderersAndLayersLeftOutOfTheViewDrawNothing) {
    RenderView view = RenderView::Default(1.f);
    ParticleSystem* off = Effect("off", {0.f, 0.f, 0.f}, Color::white());
    off->Emit(3);
    off->GetComponent<ParticleSystemRenderer>()->SetEnabled(false);
    ParticleSystem* layered = Effect("layered", {0.f, 0.f, 0.f}, Color::white());
    layered->gameObject().SetLayer(5);
    layered->Emit(2);
    EXPECT_EQ(Build(view).particleCount(), 2);
    // Clears bit 5 alone, which hides the layered effect; the other one is still disabled, so
    // nothing remains.
    view.cullingMask = ~(1u << 5);
    EXPECT_EQ(Build(view).particleCount(), 0);
}

}  // namespace
}  // namespace engine
