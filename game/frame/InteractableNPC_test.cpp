/*
 * Checks the base's default answers, using a stub that fills in just the pure virtual methods. The
 * world is declared first so that it exists before the object is created and outlives it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/frame/InteractableNPC.h"

namespace {

// Overrides only what the base leaves abstract.
struct Talker : Frame::InteractableNPC {
    engine::Transform* LookAtLevel() const override { return &transform(); }
    float InteractionDistance() const override { return 1.2f; }
    bool IsSitting() const override { return sitting; }
    void SetIsSitting(bool v) override { sitting = v; }
    void Interact(engine::GameObject*) override {}
    void ActivateInteraction(engine::GameObject*) override {}
    void DeactivateInteraction() override {}
    bool sitting = false;
};

TEST(InteractableNPC, DefaultsAreAlwaysUsableFreeAndUsedByAClick) {
    engine::World world;
    auto* npc = engine::GameObject::Create("Npc")->AddComponent<Talker>();
    // Asking through the interface shows that callers holding an IInteractable get these defaults
    // too.
    const Frame::IInteractable& i = *npc;
    EXPECT_TRUE(i.IsInteractable());
    EXPECT_EQ(i.InteractCost(), 0);
    EXPECT_FALSE(i.IsHold());
    EXPECT_EQ(i.HoldTime(), 0.f);
}

}  // namespace
