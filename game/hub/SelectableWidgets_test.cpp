// Edit mode of the keyboard- and gamepad-friendly slider and scrollbar, through the input devices.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"
#include "game/hub/SelectableScrollbar.h"
#include "game/hub/SelectableSlider.h"

using namespace engine;

namespace {

// The widget under test sits at the centre of the canvas with one button above it and one to its
// right. Outside edit mode an arrow therefore has somewhere to move the selection, and inside it a
// selection that stays put shows that navigation is really off.
struct EditModeTest : testing::Test {
    World world;
    Canvas* canvas;
    EventSystem* events;
    Button* above;
    Button* right;

    EditModeTest() {
        // The pointer positions in the tests count on this size: the centre, where the widgets are
        // placed, is at 640, 360.
        UISystem::Get().SetScreenSize({1280.f, 720.f});
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        above = MakeButton("above", {0, 100});
        right = MakeButton("right", {300, 0});
    }
    RectTransform* Element(const std::string& name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
        auto* rt = GameObject::Create(name, parent ? parent : &canvas->transform())->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    Button* MakeButton(const std::string& name, Vector2 pos) {
        RectTransform* rt = Element(name, pos, {160, 40});
        rt->gameObject().AddComponent<Image>();
        return rt->gameObject().AddComponent<Button>();
    }
    // A slider as a scene builds it: every field set before anything wakes.
    SelectableSlider* MakeSlider(float min, float max, float value) {
        // Holds back Awake until the function returns, so SelectableSlider finds the finished
        // Slider when it looks for it and reads its navigation.
        BuildScope scope;
        RectTransform* rt = Element("volume", {0, 0}, {200, 20});
        rt->gameObject().AddComponent<Image>();
        RectTransform* area = Element("area", {0, 0}, {0, 0}, &rt->transform());
        // Stretched over the whole slider with no margin, so the handle's travel is the full 200
        // width and a pointer position maps directly to a fraction of the range.
        area->SetAnchors({0, 0}, {1, 1});
        RectTransform* handle = Element("handle", {0, 0}, {10, 0}, &area->transform());
        auto* slider = rt->gameObject().AddComponent<Slider>();
        slider->handleRect = Ref<RectTransform>(handle);
        // The limits go in before the value, so that a value such as 100 in a range of 0 to 200 is
        // not held to an earlier maximum.
        slider->SetMinValue(min);
        slider->SetMaxValue(max);
        slider->SetValue(value);
        return rt->gameObject().AddComponent<SelectableSlider>();
    }
    SelectableScrollbar* MakeScrollbar() {
        BuildScope scope;
        RectTransform* rt = Element("bar", {0, 0}, {20, 60});
        rt->gameObject().AddComponent<Image>();
        auto* bar = rt->gameObject().AddComponent<Scrollbar>();
        // Vertical with the high end on top, which matches the up arrow raising the value.
        bar->direction = SliderDirection::BottomToTop;
        bar->SetValue(0.5f);
        return rt->gameObject().AddComponent<SelectableScrollbar>();
    }
    void Frame() { world.Step(1 / 60.f); }
    void Tap(KeyCode k) {
        InputFeed::TapKey(k);
        Frame();
    }
    // The release gets a frame of its own, so a second tap of the same button counts as a new
    // press; the South toggle below depends on it.
    void Tap(GamepadButton b) {
        InputFeed::PressGamepad(b);
        Frame();
        InputFeed::ReleaseGamepad(b);
        Frame();
    }
    GameObject* Selected() { return events->currentSelectedGameObject(); }
};

// Covers the keyboard round trip: navigate, enter, change the value, leave, navigate again. The
// range is 1, so each move is worth 0.05.
TEST_F(EditModeTest, ArrowsNavigateUntilEnterThenChangeTheSliderByFivePercent) {
    SelectableSlider* s = MakeSlider(0.f, 1.f, 0.5f);
    Slider& slider = *s->slider;
    Frame();
    slider.Select();
    Tap(KeyCode::RightArrow);  // not editing: the selection moves
    EXPECT_EQ(Selected(), &right->gameObject());
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);

    // The arrow above took the selection away, and Enter only starts the edit on the selected
    // control.
    slider.Select();
    Tap(KeyCode::Return);
    ASSERT_TRUE(s->IsEditing());
    EXPECT_EQ(slider.navigation().mode, NavigationMode::None);
    Tap(KeyCode::RightArrow);
    EXPECT_NEAR(slider.value(), 0.55f, 1e-5f);
    EXPECT_EQ(Selected(), &slider.gameObject());  // keeps the selection
    // Two moves down from 0.55 give 0.45; each one starts from the value the last one left.
    Tap(KeyCode::LeftArrow);
    Tap(KeyCode::LeftArrow);
    EXPECT_NEAR(slider.value(), 0.45f, 1e-5f);
    Tap(KeyCode::UpArrow);  // up and down neither change it nor leave it
    EXPECT_EQ(Selected(), &slider.gameObject());
    EXPECT_NEAR(slider.value(), 0.45f, 1e-5f);

    Tap(KeyCode::Escape);
    EXPECT_FALSE(s->IsEditing());
    EXPECT_EQ(slider.navigation().mode, NavigationMode::Automatic);
    // Automatic navigation is back, so the same key that did nothing during the edit now reaches
    // the button above.
    Tap(KeyCode::UpArrow);  // the arrows navigate again
    EXPECT_EQ(Selected(), &above->gameObject());
    EXPECT_NEAR(slider.value(), 0.45f, 1e-5f);
}

TEST_F(EditModeTest, GamepadSouthEntersDpadMovesEastLeaves) {
    SelectableSlider* s = MakeSlider(0.f, 200.f, 100.f);
    Slider& slider = *s->slider;
    InputFeed::ConnectGamepad(GamepadStyle::Xbox);
    Frame();
    slider.Select();
    Tap(GamepadButton::South);
    ASSERT_TRUE(s->IsEditing());
    Tap(GamepadButton::DpadRight);
    EXPECT_NEAR(slider.value(), 110.f, 1e-3f);  // 5 % of a 200 range
    Tap(GamepadButton::DpadRight);
    EXPECT_NEAR(slider.value(), 120.f, 1e-3f);
    Tap(GamepadButton::East);
    EXPECT_FALSE(s->IsEditing());
    // After East the d-pad moves the selection again, and the slider stays at the 120 it reached.
    Tap(GamepadButton::DpadRight);
    EXPECT_EQ(Selected(), &right->gameObject());
    EXPECT_NEAR(slider.value(), 120.f, 1e-3f);
    // South toggles: in, then out again.
    slider.Select();
    Tap(GamepadButton::South);
    EXPECT_TRUE(s->IsEditing());
    Tap(GamepadButton::South);
    EXPECT_FALSE(s->IsEditing());
}

TEST_F(EditModeTest, SliderEditStepsClampAndStartFromAValueSetByThePointer) {
    SelectableSlider* s = MakeSlider(0.f, 1.f, 0.98f);
    Slider& slider = *s->slider;
    Frame();
    slider.Select();
    Tap(KeyCode::Return);
    // 0.98 + 0.05 would be 1.03, so the slider holds the value at its maximum of 1.
    Tap(KeyCode::RightArrow);
    EXPECT_FLOAT_EQ(slider.value(), 1.f);
    // A drag elsewhere on the slider, then a move in edit mode: it starts from the dragged value.
    events->ProcessPointer({640.f - 50.f, 360.f}, true);  // a quarter along
    // The slider spans x from 540 to 740, so 590 is 50 of 200 along it, or 0.25. The pointer
    // leaves the slider selected, which is why the edit goes on.
    events->ProcessPointer({640.f - 50.f, 360.f}, false);
    EXPECT_NEAR(slider.value(), 0.25f, 1e-3f);
    EXPECT_EQ(Selected(), &slider.gameObject());
    ASSERT_TRUE(s->IsEditing());
    // The value listener has stored the dragged 0.25 as the start of the next move, so the result
    // is 0.30; starting from the old 1 would give 0.95 after a move left and no change here.
    Tap(KeyCode::RightArrow);
    EXPECT_NEAR(slider.value(), 0.30f, 1e-3f);
}

TEST_F(EditModeTest, SliderLeavesEditModeWhenTheSelectionGoes) {
    SelectableSlider* s = MakeSlider(0.f, 1.f, 0.5f);
    Frame();
    s->slider->Select();
    Tap(KeyCode::Return);
    ASSERT_TRUE(s->IsEditing());
    // The selection is moved by code, without any key. The widget notices only in its next Update,
    // hence the frame before the checks.
    events->SetSelectedGameObject(&above->gameObject());
    Frame();
    EXPECT_FALSE(s->IsEditing());
    EXPECT_EQ(s->slider->navigation().mode, NavigationMode::Automatic);
}

// The scrollbar reads keys and buttons itself instead of taking move events, so both devices are
// tried on the same edit.
TEST_F(EditModeTest, ScrollbarEditModeArrowsAndLosingTheSelection) {
    SelectableScrollbar* s = MakeScrollbar();
    Scrollbar& bar = *s->scrollbar;
    Frame();
    bar.Select();
    Tap(KeyCode::UpArrow);  // not editing: up navigates
    EXPECT_EQ(Selected(), &above->gameObject());
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);

    bar.Select();
    Tap(KeyCode::Return);
    ASSERT_TRUE(s->IsEditing());
    Tap(KeyCode::UpArrow);
    EXPECT_NEAR(bar.value(), 0.55f, 1e-5f);
    Tap(KeyCode::DownArrow);
    Tap(KeyCode::DownArrow);
    EXPECT_NEAR(bar.value(), 0.45f, 1e-5f);
    EXPECT_EQ(Selected(), &bar.gameObject());
    InputFeed::ConnectGamepad();
    Frame();
    // Back up from 0.45 by one step, now with the d-pad.
    Tap(GamepadButton::DpadUp);
    EXPECT_NEAR(bar.value(), 0.5f, 1e-5f);
    // Ten steps of 0.05 take 0.5 to 1; the other five must leave it there.
    for (int i = 0; i < 15; ++i) Tap(KeyCode::UpArrow);
    EXPECT_FLOAT_EQ(bar.value(), 1.f);  // held at the end

    // Clicked elsewhere: edit mode ends and the navigation comes back.
    events->ClickAt({640.f, 700.f});
    // Update has to run once after the click to see that the selection is gone and put the
    // navigation back.
    Frame();
    EXPECT_FALSE(s->IsEditing());
    EXPECT_EQ(bar.navigation().mode, NavigationMode::Automatic);
    Tap(KeyCode::UpArrow);
    EXPECT_FLOAT_EQ(bar.value(), 1.f);
}

// Uses explicit navigation, because with the automatic default a restore of the wrong mode could
// pass unnoticed.
TEST_F(EditModeTest, ScrollbarKeepsItsOwnNavigationThroughAnEdit) {
    SelectableScrollbar* s = nullptr;
    {
        // This outer scope outlasts the one inside MakeScrollbar, so Awake waits until the
        // explicit navigation is set and saves that one as the original.
        BuildScope scope;
        s = MakeScrollbar();
        Navigation n;
        n.mode = NavigationMode::Explicit;
        n.selectOnUp = Ref<Selectable>(above);
        n.selectOnRight = Ref<Selectable>(right);
        // Goes through GetComponent because the widget's own scrollbar reference is filled in
        // Awake, which has not run yet.
        s->gameObject().GetComponent<Scrollbar>()->SetNavigation(n);
    }
    Scrollbar& bar = *s->scrollbar;
    Frame();
    bar.Select();
    Tap(KeyCode::Return);
    EXPECT_EQ(bar.navigation().mode, NavigationMode::None);
    EXPECT_EQ(bar.navigation().selectOnUp.get(), above);  // the rest is kept
    Tap(KeyCode::Escape);
    EXPECT_EQ(bar.navigation().mode, NavigationMode::Explicit);
    // The explicit target on the right works again, so the links came back along with the mode.
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(Selected(), &right->gameObject());
}

}  // namespace
