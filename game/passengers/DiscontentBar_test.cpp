/*
 * Runs the bar with real slider and image components, advances a test world by frames or seconds
 * and then compares slider value, sprite name and pulse state. Each test calls Make first, which
 * builds the objects and steps one frame.
 */
#include "game/passengers/DiscontentBar.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace {

struct DiscontentBarTest : testing::Test {
    engine::World world;
    Passengers::DiscontentBar* bar = nullptr;
    engine::Slider* slider = nullptr;
    engine::Image* face = nullptr;

    void Make(float duration) {
        auto* go = engine::GameObject::Create("DiscontentBar");
        slider = engine::GameObject::Create("Slider", &go->transform())->AddComponent<engine::Slider>();
        face = engine::GameObject::Create("Face", &go->transform())->AddComponent<engine::Image>();
        bar = go->AddComponent<Passengers::DiscontentBar>();
        bar->discontentSlider = slider;
        bar->discontentFace = face;
        bar->facesSprites = {"face_calm", "face_cross", "face_furious"};
        bar->facesThresholds = {0.f, 0.5f, 0.8f};
        bar->discontentAnimationDuration = duration;
        world.StepFrames(1);
    }
};

TEST_F(DiscontentBarTest, FacesFollowThresholdsAndPulseFromTheSecond) {
    Make(0.5f);
    bar->SetValue(0.3f);
    // After 0.4 of the 0.5 seconds the slider is near 0.24, still under the second threshold.
    world.StepSeconds(0.4f);
    EXPECT_EQ(face->sprite, "face_calm");
    EXPECT_FALSE(bar->IsPulsing());
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);

    bar->SetValue(0.9f);
    // Near 0.3 + 0.9 * 0.6 = 0.84, so the third face shows before the slide has ended.
    world.StepSeconds(0.45f);
    EXPECT_EQ(face->sprite, "face_furious");
    EXPECT_TRUE(bar->IsPulsing()) << "faces above the second threshold pulse too";
    world.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(slider->value(), 0.9f);

    bar->SetValue(0.1f);
    world.StepSeconds(0.6f);
    EXPECT_EQ(face->sprite, "face_calm");
    EXPECT_FALSE(bar->IsPulsing());
    EXPECT_EQ(face->transform().localScale(), engine::Vector3(1.f)) << "stopping the pulse restores the scale";
}

TEST_F(DiscontentBarTest, NewValueRestartsFromCurrentNotOldTarget) {
    Make(1.f);
    bar->SetValue(1.f);
    world.StepSeconds(0.5f);
    // About 0.5 in theory; the wide bounds below allow for frame-sized steps.
    const float midway = slider->value();
    EXPECT_GT(midway, 0.3f);
    EXPECT_LT(midway, 0.7f);
    bar->SetValue(0.f);
    world.StepFrames(1);
    EXPECT_LE(slider->value(), midway);
    EXPECT_GT(slider->value(), 0.3f) << "the slide starts where the slider is";
    world.StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
}

TEST_F(DiscontentBarTest, ZeroDurationJumpsWithoutChangingTheFace) {
    Make(0.f);
    face->sprite = "face_start";
    // A zero duration skips the loop in ChangeValueSmoothly, so UpdateFace never runs and the
    // marker sprite survives.
    bar->SetValue(0.9f);
    world.StepFrames(2);
    EXPECT_FLOAT_EQ(slider->value(), 0.9f);
    EXPECT_EQ(face->sprite, "face_start");
    EXPECT_FALSE(bar->IsPulsing());
}

TEST_F(DiscontentBarTest, BelowFirstThresholdKeepsFaceAndInactiveBarIgnoresValues) {
    Make(0.2f);
    // With the first threshold raised to 0.2, a value of 0.15 matches none of them.
    bar->facesThresholds = {0.2f, 0.5f, 0.8f};
    face->sprite = "face_start";
    bar->SetValue(0.15f);
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(slider->value(), 0.15f);
    EXPECT_EQ(face->sprite, "face_start");
    EXPECT_FALSE(bar->IsPulsing());

    bar->gameObject().SetActive(false);
    // Dropped at once because the bar is inactive, and not replayed when it is switched on again.
    bar->SetValue(0.7f);
    bar->gameObject().SetActive(true);
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.15f);
}

TEST_F(DiscontentBarTest, BlockedBarSwitchesItselfOff) {
    Make(0.2f);
    bar->SetBlockEnabling(true);
    bar->gameObject().SetActive(false);
    // OnEnable runs for this activation and switches the object off again.
    bar->gameObject().SetActive(true);
    EXPECT_FALSE(bar->gameObject().activeSelf());
}

}  // namespace
