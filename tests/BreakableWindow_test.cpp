/*
 * Drives a window through breaking, repair and pulling without loading a route scene. MakeWindow
 * builds a fully wired window. A test then steps a few frames, calls BreakWindow, steps world time
 * so that searches, forces and sound fades can run, and reads the results back from the window or
 * the pulled bodies. State that flips at once is checked straight after the call, while fades and
 * pulls need stepped time. WindowPullTest adds a bus scene for the tests that need passengers.
 */
#include "game/bus/BreakableWindow.h"

#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/geom/Renderer.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/passengers/pickups/PickupableItem.h"
#include "game/shop/ConsumablesManager.h"
#include "tests/support/PassengerTestScene.h"

namespace {

using Bus::Windows::BreakableWindow;
using engine::Vector3;
namespace ts = Passengers::testscene;

constexpr int kPickupableLayer = 15;

struct BreakableWindowTest : testing::Test {
    engine::World world;
    std::shared_ptr<engine::Material> whole = std::make_shared<engine::Material>("Glass", "Lit"),
                                      cracked = std::make_shared<engine::Material>("Cracked", "Lit");

    // The pane stands at the first point and things are drawn to the second. The attract point
    // gets no parent, so its coordinates are world ones, while the hiss and the leak are children
    // of the window. Callers step the world before breaking the window.
    BreakableWindow* MakeWindow(const Vector3& at, const Vector3& attractAt) {
        engine::BuildScope scope;
        auto b = engine::Make("Window").At(at).Mesh(engine::PrimitiveType::Cube).Paint(engine::Color::white());
        auto* w = b.Add<BreakableWindow>([&](BreakableWindow& win) {
            win.meshRenderer = b.go()->GetComponent<engine::Renderer>();
            win.defaultMaterial = whole;
            win.brokenMaterial = cracked;
            // HoldTime is expected to report this value, 3, whenever the tape is not held.
            win.timeToRepair = 3;
            win.attractLocation = engine::Make("Attract").At(attractAt).tr();
            win.radiusToAttractPassengers = 2.f;
            // Wider than the passenger radius, so the two searches can be told apart: the coin 2.5
            // units away is within 3 but outside 2.
            win.radiusToAttractPickupables = 3.f;
            // One second of stepping holds about ten searches, which is what the once-only tests
            // rely on.
            win.checkForThingsInterval = 0.1f;
            win.passengersMask = engine::LayerMask::Layer(ts::kPassengerLayer);
            win.pickupablesMask = engine::LayerMask::Layer(kPickupableLayer);
            win.airHissSound = engine::Make("Hiss", b.tr()).Add<engine::AudioSource>([](engine::AudioSource& s) {
                s.SetClip(engine::AudioClip::Create("hiss", 2.f));
                s.loop = true;
                // A volume below full, so a fade that ended at 1 instead of at the source's own
                // volume would show.
                s.SetVolume(0.6f);
            });
            win.airLeakParticles = engine::Make("Leak", b.tr()).Add<engine::ParticleSystem>();
        });
        // Replaces the white paint from the build, so that the repair check can compare material
        // pointers.
        w->meshRenderer->SetSharedMaterial(whole);
        return w;
    }
};

TEST_F(BreakableWindowTest, BreaksAndIsMendedByAHoldOrWithTheTapeByOnePress) {
    BreakableWindow* w = MakeWindow({0, 1, 0}, {0, 1, 0});
    world.StepFrames(2);
    EXPECT_FALSE(w->IsInteractable()) << "a whole window is nothing to use";
    w->BreakWindow();
    EXPECT_TRUE(w->IsBroken());
    EXPECT_TRUE(w->IsInteractable());
    EXPECT_EQ(w->meshRenderer->sharedMaterial(), cracked);
    EXPECT_TRUE(w->airLeakParticles->isEmitting());
    world.StepSeconds(0.3f, 0.05f);
    EXPECT_TRUE(w->airHissSound->isPlaying());
    EXPECT_FLOAT_EQ(w->airHissSound->volume(), 0.6f) << "faded in to its own volume";

    struct Case {
        const char* what;
        void (BreakableWindow::*apply)();
        bool hold;
        float holdTime;
    };
    // The order matters: the second case puts the hold back, so the repair below runs with a hold
    // time of 3.
    for (const Case& c : {Case{"the tape", &BreakableWindow::UnsetIsHold, false, 0.f},
                          Case{"the tape given up", &BreakableWindow::SetIsHold, true, 3.f}}) {
        (w->*c.apply)();
        EXPECT_EQ(w->IsHold(), c.hold) << c.what;
        EXPECT_FLOAT_EQ(w->HoldTime(), c.holdTime) << c.what;
    }

    // Mends in the same call although the hold time is 3, so waiting out the hold is up to the
    // caller and not part of Interact.
    w->Interact(nullptr);
    EXPECT_FALSE(w->IsBroken());
    EXPECT_FALSE(w->IsInteractable());
    EXPECT_EQ(w->meshRenderer->sharedMaterial(), whole);
    EXPECT_FALSE(w->airLeakParticles->isEmitting());
    world.StepSeconds(0.75f, 0.05f);
    EXPECT_FALSE(w->airHissSound->isPlaying()) << "the hiss fades out";
    EXPECT_FLOAT_EQ(w->airHissSound->volume(), 0.6f) << "and is as loud as before for the next break";
}

// Mended while the hiss still fades in: the next break hisses as loud as the first.
TEST_F(BreakableWindowTest, AQuickRepairLeavesTheHissAtItsVolume) {
    // The repair comes three frames into the fade-in, when the volume may still be below 0.6. If
    // the fade-out took that partial volume for the source's own, the second break would end
    // quieter.
    BreakableWindow* w = MakeWindow({0, 1, 0}, {0, 1, 0});
    world.StepFrames(2);
    w->BreakWindow();
    world.StepFrames(3);
    w->RepairWindow();
    world.StepSeconds(0.6f, 0.05f);
    w->BreakWindow();
    world.StepSeconds(0.3f, 0.05f);
    EXPECT_FLOAT_EQ(w->airHissSound->volume(), 0.6f);
}

TEST_F(BreakableWindowTest, TheQuantumTapeMakesEveryWindowOnePressEvenOnesBuiltLater) {
    // One window exists when the tape is obtained and the other is built afterwards, so both a
    // change reaching live windows and the state picked up by a new one are covered.
    BreakableWindow* before = MakeWindow({0, 1, 0}, {0, 1, 0});
    auto* tape = engine::Make("Consumables").Add<Shop::Consumables::ConsumablesManager>();
    world.StepFrames(2);
    tape->ObtainQuantumTape();
    BreakableWindow* after = MakeWindow({3, 1, 0}, {3, 1, 0});
    world.StepFrames(2);
    for (BreakableWindow* w : {before, after}) {
        EXPECT_FALSE(w->IsHold());
        EXPECT_FLOAT_EQ(w->HoldTime(), 0.f);
    }
    tape->UnobtainQuantumTape();
    for (BreakableWindow* w : {before, after}) {
        EXPECT_TRUE(w->IsHold());
        EXPECT_FLOAT_EQ(w->HoldTime(), 3.f);
    }
}

struct WindowPullTest : BreakableWindowTest {
    ts::BusScene scene;
    // The inherited world is constructed before this body runs, so the scene has a world to build
    // into.
    WindowPullTest() { scene.Build({0, 0, 0}); }
};

// A passenger is listed once per entry into the sphere, whatever the number of searches.
TEST_F(WindowPullTest, APassengerIsListedOncePerEntry) {
    // Off the bus it cannot be knocked down, so its body stays where the search sees it.
    ts::PassengerParts p = scene.MakePassenger({20, 0, 0});
    // The passenger is about 1.41 units away (1 across, 1 up), inside the radius of 2.
    BreakableWindow* w = MakeWindow({21, 1, 0}, {21, 1, 0});
    world.StepFrames(2);
    // Forces do not move a kinematic body, so only the SetPosition calls below make it leave or
    // enter.
    p.mainBody->SetIsKinematic(true);
    w->BreakWindow();
    world.StepSeconds(1.f, 1.f / 60.f);
    EXPECT_EQ(w->PulledRagdolls(), 1u) << "about ten searches found it";
    // About 9 units from the window, well outside. The count stays at 1 because it adds up entries
    // and does not drop when someone leaves.
    p.passenger->transform().SetPosition({30, 0, 0});
    world.StepSeconds(0.3f, 1.f / 60.f);
    EXPECT_EQ(w->PulledRagdolls(), 1u);
    p.passenger->transform().SetPosition({20, 0, 0});
    world.StepSeconds(0.3f, 1.f / 60.f);
    EXPECT_EQ(w->PulledRagdolls(), 2u) << "back in: listed again";
    w->RepairWindow();
    w->BreakWindow();
    // Read before any step, so no search has yet relisted the passenger still standing inside.
    EXPECT_EQ(w->PulledRagdolls(), 0u) << "a new break starts empty";
}

// On board it is knocked down once and its fallen body drawn to the window.
TEST_F(WindowPullTest, APassengerAboardIsKnockedDownAndDrawnToTheWindow) {
    ts::PassengerParts p = scene.MakePassenger({-6, 0, 0});
    scene.Board(world, p, {0, 0.02f, 0});
    int hits = 0;
    p.ai->OnGettingHit.Add([&] { ++hits; });
    // Slightly inside the pane. From the boarding spot it is about 1.68 units away (1.18 up, 1.2
    // across), within the radius of 2.
    const Vector3 attract{0.f, 1.2f, 1.2f};
    BreakableWindow* w = MakeWindow({0.f, 1.2f, 1.3f}, attract);
    w->attractForce = 300.f;
    world.StepFrames(2);
    const float before = glm::length(p.ragdoll->RagdollRoot()->position() - attract);
    w->BreakWindow();
    world.StepSeconds(0.3f, 1.f / 60.f);
    // The 0.3 s covers about three searches, yet the hit is raised once.
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(p.ragdoll->RagdollEnabled());
    EXPECT_LT(glm::length(p.ragdoll->RagdollRoot()->position() - attract), before - 0.2f);
}

// A loose thing in the sphere gets one pull, not one per search that finds it.
TEST_F(BreakableWindowTest, ALooseThingIsPulledWithOneForce) {
    BreakableWindow* w = MakeWindow({0, 1, 0}, {0, 1, 0});
    w->attractForce = 2.f;
    engine::Rigidbody* body = nullptr;
    {
        engine::BuildScope scope;
        auto b = engine::Make("Coin").At({0, 1, 2.5f}).Layer(kPickupableLayer);
        b.Add<engine::SphereCollider>()->SetRadius(0.05f);
        body = b.Add<engine::Rigidbody>([](engine::Rigidbody& rb) {
            // With a mass of 1 and no gravity, the speed comes from the pull alone: 2 N gives 2
            // units per second for each second pulled.
            rb.SetMass(1.f);
            rb.SetUseGravity(false);
        });
        b.Add<Pickupables::PickupableItem>();
    }
    world.StepFrames(2);
    w->BreakWindow();
    world.StepSeconds(1.f, 1.f / 60.f);
    const Vector3 v = body->velocity();
    EXPECT_LT(v.z, 0.f) << "towards the window";
    // If each search added another force, the speed would grow to about 9 or more instead of 1.9.
    // The coin covers only about 0.9 units in that time, so it is still short of the window.
    EXPECT_NEAR(glm::length(v), 1.9f, 0.3f) << "2 N on 1 kg for the second after the first search";
    EXPECT_EQ(w->PulledBodies(), 1u);
}

}  // namespace
