/*
 * Drives the key component through simulated input and reads the results back from a real
 * animator. The controller is built in code with one idle state and just the parameters the test
 * touches. Each input is followed by a single frame step so that Update sees it before the check.
 */
#include "game/player/PlayerKey.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"

namespace {

TEST(PlayerKey, KeysSetToggleAndCycleTheAnimatorsParameters) {
    engine::World world;
    auto* go = engine::GameObject::Create("Character");
    auto controller = std::make_shared<engine::AnimatorController>();
    // The controller is captured by reference, so each call appends to the same parameter list.
    auto param = [&](const char* name, engine::AnimatorControllerParameterType type) {
        engine::AnimatorControllerParameter p;
        p.name = name;
        p.type = type;
        controller->parameters.push_back(p);
    };
    param("Hands", engine::AnimatorControllerParameterType::Bool);
    param("Talk_1", engine::AnimatorControllerParameterType::Bool);
    param("Attack", engine::AnimatorControllerParameterType::Int);
    param("Speed", engine::AnimatorControllerParameterType::Float);
    engine::AnimatorStateData idle;
    idle.name = "Idle";
    controller->states.push_back(idle);
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetController(controller);
    auto* keys = go->AddComponent<Player::PlayerKey>();
    // A first frame lets Start fetch the animator before any key arrives.
    world.StepFrames(1);

    engine::InputFeed::TapKey(engine::KeyCode::Q);
    world.StepFrames(1);
    EXPECT_TRUE(animator->GetBool("Hands"));
    // The second tap tells a toggle from a plain set.
    engine::InputFeed::TapKey(engine::KeyCode::Q);
    world.StepFrames(1);
    EXPECT_FALSE(animator->GetBool("Hands"));

    engine::InputFeed::PressKey(engine::KeyCode::K);
    world.StepFrames(1);
    EXPECT_TRUE(animator->GetBool("Talk_1"));
    engine::InputFeed::ReleaseKey(engine::KeyCode::K);
    world.StepFrames(1);
    EXPECT_FALSE(animator->GetBool("Talk_1"));

    // Attack starts at 1, so the first tap gives 2 and the fifth wraps back to 1.
    for (int expected : {2, 3, 4, 5, 1}) {
        engine::InputFeed::TapKey(engine::KeyCode::Tab);
        world.StepFrames(1);
        EXPECT_EQ(keys->Attack, expected);
        EXPECT_EQ(animator->GetInteger("Attack"), expected);
    }
}

}  // namespace
