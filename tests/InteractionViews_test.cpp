// The interaction views: the player glides to a free spot beside the NPC it talks to, turns to
// it, and lands back on the bus floor when the talk ends, wherever the bus stands.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/NavSurfaceBuilder.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/frame/InteractableNPC.h"
#include "game/frame/Layers.h"
#include "game/frame/StateController.h"
#include "game/player/NPCInteractionView.h"
#include "tests/support/FrameScene.h"

namespace {

using Frame::States;
using engine::Vector3;

struct Talker : Frame::InteractableNPC {
    engine::Transform* LookAtLevel() const override { return &transform(); }
    float InteractionDistance() const override { return 1.2f; }
    bool IsSitting() const override { return false; }
    void SetIsSitting(bool) override {}
    void Interact(engine::GameObject*) override {}
    void ActivateInteraction(engine::GameObject*) override {}
    void DeactivateInteraction() override {}
};

struct InteractionViews : testing::Test {
    engine::ScopedDataFolder folder;
    engine::World world;
    Scenes::FrameScene s;
    Talker* npc = nullptr;

    InteractionViews() {
        s = Scenes::BuildFrameScene();
        s.npcView->transitionMovementSpeed = 5.f;
        s.npcView->transitionRotationSpeed = 5.f;
        s.npcView->checkObstaclesHeight = 0.5f;
        s.stateController->ChangeState(States::RegularState);
        // Three units ahead, facing the player.
        auto go = engine::Make("Passenger").At({0.f, 0.f, 3.f}).Euler({0.f, 180.f, 0.f});
        npc = go.Add<Talker>();
        world.StepFrames(2);
    }
    Vector3 Pos() const { return s.player->transform().position(); }
};

TEST_F(InteractionViews, InTheOpenThePlayerGlidesStraightInFrontOfTheNpc) {
    s.stateController->ChangeState(States::DialogueState, npc);
    EXPECT_TRUE(s.npcView->enabled());
    world.StepSeconds(2.f);
    EXPECT_TRUE(s.npcView->PlayerDirectionFound());
    EXPECT_NEAR(Pos().x, 0.f, 0.02f);
    EXPECT_NEAR(Pos().z, 1.8f, 0.02f);
    EXPECT_NEAR(s.player->transform().eulerAngles().y, 0.f, 1.f) << "facing the NPC";
}

TEST_F(InteractionViews, AWallInFrontSendsThePlayerToTheRightSideFirst) {
    engine::Make("Pole").Layer(Layers::kObstacle).At({0.f, 0.5f, 2.2f}).Scale({0.2f, 1.f, 0.2f}).Box();
    world.StepFrames(1);
    s.stateController->ChangeState(States::DialogueState, npc);
    world.StepSeconds(2.f);
    // 22.5° to the NPC's right: it faces -z, so its right is -x.
    EXPECT_NEAR(Pos().x, -1.2f * std::sin(glm::radians(22.5f)), 0.02f);
    EXPECT_NEAR(Pos().z, 3.f - 1.2f * std::cos(glm::radians(22.5f)), 0.02f);
}

// The bus drives far from the origin; its floor's mesh stays on the static copy at the origin.
TEST_F(InteractionViews, EndingTheTalkPutsThePlayerOnTheFloorOfAMovedBus) {
    auto shadow = engine::MakeNavSurface("ShadowBus").DefaultArea(Layers::busFloorAreaType);
    shadow.Floor({0.f, 0.f, 0.f}, 10.f, 3.f);
    ASSERT_TRUE(shadow.Build());
    s.npcView->shadowBus = shadow.tr();
    auto* bus = engine::Make("Bus").At({200.f, 0.f, 0.f}).Euler({0.f, 90.f, 0.f}).tr();
    s.player->transform().SetParent(bus, false);
    s.player->transform().SetLocalPosition(Vector3(1.f, 0.6f, 0.5f));
    s.stateController->ChangeState(States::DialogueState, npc);
    s.stateController->ChangeState(States::RegularState);
    const Vector3 local = s.player->transform().localPosition();
    EXPECT_NEAR(local.x, 1.f, 0.1f);
    EXPECT_NEAR(local.z, 0.5f, 0.1f);
    EXPECT_NEAR(local.y, 0.f, 0.2f) << "on the floor mesh, not left in the air";
}

}  // namespace
