/*
 * Tests the icon layout, reset, progress and short mode of Routebar on a bar built in code, 500
 * wide, with a slider from 0 to 1 and a route of five stops. Each test gets a new fixture and
 * calls SetRoute itself, so it can change the bar before the layout runs.
 */
#include "game/bus/Routebar.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/bus/Route.h"

using namespace engine;

namespace {

// world is declared first so that it exists before the constructor makes objects, and it is
// destroyed last.
struct RoutebarTest : testing::Test {
    World world;
    Routes::Routebar* bar = nullptr;
    Slider* slider = nullptr;
    std::shared_ptr<Routes::Route> route = std::make_shared<Routes::Route>();

    RoutebarTest() {
        BuildScope scope;
        auto* canvas = Make("HUD").Add<Canvas>();
        auto barUi = MakeUi("Routebar", &canvas->transform()).Rect({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f},
                                                                    {500.f, 20.f});
        // The slider fills the bar, and its width of 500 is what scales the icon positions.
        slider = MakeUi("Slider", barUi.go()).Fill().Add<Slider>();
        slider->SetMinValue(0.f);
        slider->SetMaxValue(1.f);
        bar = barUi.Add<Routes::Routebar>();
        bar->routeSlider = slider;
        bar->dayStopSprite = "Stop";
        bar->controllerSprite = "Inspector";
        bar->topStopSprite = "Top";
        route->busStopsPercentages = {0.1f, 0.3f, 0.5f, 0.7f, 1.f};
    }
    // Only direct children are counted. The top markers bear the same name but hang under their
    // icons, so they do not add to the number.
    int StopIconChildren() const {
        int n = 0;
        const Transform& t = bar->transform();
        for (int i = 0; i < t.childCount(); ++i)
            if (t.GetChild(i)->gameObject().name() == "StopIcon") ++n;
        return n;
    }
};

TEST_F(RoutebarTest, IconsStandAtTheirStopsShiftedByTheFirstStop) {
    bar->SetRoute(route);
    EXPECT_FLOAT_EQ(bar->RouteOffset(), 0.1f);
    ASSERT_EQ(bar->Icons().size(), 5u) << "entry 0 stands for the first stop";
    EXPECT_FALSE(bar->Icons()[0]);
    const RectTransform& first = bar->Icons()[1]->rectTransform();
    EXPECT_NEAR(first.anchoredPosition().x, (0.3f - 0.1f) * 500.f, 1e-3f);
    EXPECT_FLOAT_EQ(first.anchoredPosition().y, 0.f);
    EXPECT_EQ(bar->Icons()[1]->sprite, "Stop");
    ASSERT_EQ(first.transform().childCount(), 1);
    EXPECT_FLOAT_EQ(first.transform().GetChild(0)->gameObject().GetComponent<RectTransform>()->anchoredPosition().y, 62.f);
    const RectTransform& last = bar->Icons()[4]->rectTransform();
    EXPECT_EQ(bar->Icons()[4]->sprite, "Inspector");
    // The last stop is at 1, so its x is (1 - 0.1) * 500 = 450.
    EXPECT_NEAR(last.anchoredPosition().x, 0.9f * 500.f, 1e-3f);
    EXPECT_FLOAT_EQ(last.anchoredPosition().y, 30.f);
    EXPECT_EQ(last.transform().childCount(), 0);
}

// A new shift's icons are not drawn over the last shift's.
TEST_F(RoutebarTest, ResetDestroysIcons) {
    bar->SetRoute(route);
    EXPECT_EQ(StopIconChildren(), 4);
    bar->ResetRouteBar();
    bar->SetRoute(route);
    // Destroyed icons leave with the world's step. Counting before it could still find the old
    // ones.
    world.Step(1.f / 60.f);
    EXPECT_EQ(StopIconChildren(), 4);
    ASSERT_EQ(bar->Icons().size(), 4u);
    EXPECT_TRUE(bar->Icons()[0]) << "after a reset entry 0 is stop 1";
}

TEST_F(RoutebarTest, ProgressShowsALittleShortAndClamps) {
    bar->SetRoute(route);
    bar->UpdateProgress(0.5f);
    EXPECT_NEAR(slider->value(), 0.485f, 1e-6f);
    // 0 less the lag is negative, and the slider's minimum holds it at 0.
    bar->UpdateProgress(0.f);
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
}

TEST_F(RoutebarTest, ShortBarGetsNoStopIcons) {
    // Must be set before SetRoute, which reads it to decide whether to make icons.
    bar->isShort = true;
    bar->SetRoute(route);
    EXPECT_EQ(StopIconChildren(), 0);
}

}  // namespace
