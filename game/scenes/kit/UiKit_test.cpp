// The UI kit as a scene uses it: captions in the selected language, a panel reached by keys,
// menus moved along by keys and pads, sliders and scrollbars edited inside a menu, lists that
// scroll only when their rows overflow.

#include "game/scenes/kit/UiKit.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Gamepad.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputFeed.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "game/hub/ModalWindowSelection.h"
#include "game/hub/SelectableScrollbar.h"
#include "game/hub/SelectableSlider.h"
#include "game/scenes/kit/MenuNavigation.h"
#include "tests/support/UITestKit.h"

using namespace engine;

namespace {

// The fixture enables the "UI" action map when the asset has one. The helpers below feed input
// first and then step the world, so an expectation after a Tap sees that input already handled.
struct UiKitTest : uitest::UIFixture {
    std::shared_ptr<InputActionAsset> controls = InputActionAsset::Load("controls");

    UiKitTest() {
        // The locale lives in a shared settings object and one test switches it to "ja", so each
        // test starts by putting "en" back; the literal "Pause" expected below depends on it.
        LocalizationSettings::Instance().SelectLocale("en");
        // The menus' own actions: a key or pad press on them is what selects a window's first item.
        if (InputActionMap* ui = controls ? controls->FindActionMap("UI") : nullptr) ui->Enable();
    }
    void Frame() { world.Step(1 / 60.f); }
    void Tap(KeyCode k) {
        InputFeed::TapKey(k);
        Frame();
    }
    // The button is held for one frame and released for another, so the next Tap of the same
    // button counts as a fresh press and not as one long hold.
    void Tap(GamepadButton b) {
        InputFeed::PressGamepad(b);
        Frame();
        InputFeed::ReleaseGamepad(b);
        Frame();
    }
    GameObject* Selected() const { return events->currentSelectedGameObject(); }
    // The slider starts at 0.5, which leaves room to move either way; one arrow press in edit mode
    // takes it to 0.55 in the test that uses it.
    Slider* MakeSlider(const std::string& name, Vector2 pos) {
        BuildScope scope;
        auto ui = Ui(name, pos, {200, 20});
        ui.AddImage();
        auto area = MakeUi("Area", ui.go()).Fill();
        auto handle = MakeUi("Handle", area.go()).At({0, 0}, {10, 0});
        auto* slider = ui.Add<Slider>();
        slider->handleRect = handle.rect();
        slider->SetValue(0.5f);
        return slider;
    }
    // With BottomToTop the up arrow raises the value, so an edit with UpArrow goes from 0.5 to
    // 0.55.
    Scrollbar* MakeScrollbar(const std::string& name, Vector2 pos) {
        BuildScope scope;
        auto ui = Ui(name, pos, {20, 120});
        ui.AddImage();
        auto* bar = ui.Add<Scrollbar>();
        bar->direction = SliderDirection::BottomToTop;
        bar->SetValue(0.5f);
        return bar;
    }
};

// The button is centred on the screen point clicked later, so the caption lies between the pointer
// and the button's image.
TEST_F(UiKitTest, ACaptionShowsTheSelectedLanguageFollowsAChangeAndLeavesTheClickToItsButton) {
    int clicks = 0;
    Button* button =
        Scenes::CaptionedButton(Ui("PauseButton", {0, 0}, {140, 48}), Color::white(), {"Hud", "Pause"},
                                {.text = {.size = 24.f, .color = Color(0.1f, 0.1f, 0.1f, 1.f)}, .inset = 6.f});
    button->onClick.Add([&] { ++clicks; });
    Transform* caption = button->transform().Find("Caption");
    ASSERT_NE(caption, nullptr);
    auto* label = caption->gameObject().GetComponent<Label>();
    EXPECT_EQ(label->text(), "Pause");
    // The caption is stretched to its button, so its size is stored as a difference: 6 off the
    // left and 6 off the right give -12, and the same holds for the height.
    EXPECT_EQ(label->rectTransform().sizeDelta(), Vector2(-12, -12)) << "inset 6 on every side";
    EXPECT_FALSE(label->raycastTarget);

    ASSERT_TRUE(LocalizationSettings::Instance().SelectLocale("ja"));
    const std::string japanese = LocalizedString{"Hud", "Pause"}.GetLocalizedString();
    // If the two languages had the same word, the next expectation would pass without the label
    // having changed, so the difference is checked first.
    EXPECT_NE(japanese, "Pause");
    EXPECT_EQ(label->text(), japanese);

    // This click lands on the caption. It counts for the button because the caption is not a
    // raycast target.
    events->ClickAt(Screen({0, 0}));
    Frame();
    EXPECT_EQ(clicks, 1);

    // A text given later, and a label made elsewhere, follow the language the same way.
    LocalizeStringEvent* later = Scenes::LocalizedText(Ui("Later", {0, 100}, {200, 40}));
    // The entry is given while "ja" is selected and checked after the switch to "en", so a label
    // that took its text just once would fail.
    later->SetStringReference({"Hud", "Pause"});
    Label* made = Ui("Made", {0, -100}, {200, 40}).AddLabel("old");
    Scenes::FollowLocale(made)->SetStringReference({"Hud", "Pause"});
    ASSERT_TRUE(LocalizationSettings::Instance().SelectLocale("en"));
    EXPECT_EQ(later->gameObject().GetComponent<Label>()->text(), "Pause");
    EXPECT_EQ(made->text(), "Pause");
}

// Something behind the panel is selected beforehand; without that, the check for an empty
// selection would hold even if the panel did nothing to it.
TEST_F(UiKitTest, APanelsCloseControlIsSelectedByTheFirstKeyAndEnterPressesIt) {
    Button* behind = MakeButton("Behind", {0, 300});
    events->SetSelectedGameObject(&behind->gameObject());
    Button* inside = nullptr;
    Scenes::Panel panel = Scenes::BuildPanel(&canvas->transform(), "Panel", {"Hud", "Paused"}, {"Hud", "Resume"},
                                             [&](GameObject* card) { inside = MakeButton("Inside", {0, 0}, {160, 40}, &card->transform()); });
    int closed = 0;
    panel.close->onClick.Add([&] { ++closed; });
    EXPECT_EQ(panel.title->text(), LocalizedString({"Hud", "Paused"}).GetLocalizedString());
    EXPECT_EQ(panel.close->transform().parent(), &panel.card->transform());
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->transform().parent(), &panel.card->transform());
    // Later siblings are drawn over earlier ones, so the close control has to be added after the
    // content callback has run.
    EXPECT_GT(panel.close->transform().GetSiblingIndex(), inside->transform().GetSiblingIndex())
        << "the close control is drawn over the content";
    EXPECT_EQ(Selected(), nullptr) << "a panel shown takes the selection away from what is behind it";

    // Escape serves here as a key that selects and presses nothing. The count of exactly 1 after
    // Return shows that the selecting key did not also press the button.
    Frame();
    Tap(KeyCode::Escape);
    EXPECT_EQ(Selected(), &panel.close->gameObject());
    Tap(KeyCode::Return);
    EXPECT_EQ(closed, 1);
}

// One row of the table: the keys pressed after the first item has been selected, and where the
// selection must end up, counted without the null entry of the menu.
struct MenuCase {
    const char* name;
    bool wrap;
    std::vector<KeyCode> keys;
    int selected;  // index of the item selected after the keys
};

// From "a" at (-300, 200) the nearest button below is "outside" at (-300, 100), yet down must lead
// to "b" at (300, -200). A menu that fell back on geometry would therefore fail the first case.
TEST_F(UiKitTest, AMenuMovesAlongItsLineAndNowhereElse) {
    // Laid out so the nearest control in a direction is never the menu's neighbour.
    const MenuCase cases[] = {
        {"down goes to the next", false, {KeyCode::DownArrow}, 1},
        {"and on to the last", false, {KeyCode::DownArrow, KeyCode::DownArrow}, 2},
        {"the last leads nowhere", false, {KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::DownArrow}, 2},
        {"up comes back", false, {KeyCode::DownArrow, KeyCode::UpArrow}, 0},
        {"the first's up leads nowhere", false, {KeyCode::UpArrow}, 0},
        {"sideways leads nowhere", false, {KeyCode::RightArrow, KeyCode::LeftArrow}, 0},
        {"wrapped, the first's up is the last", true, {KeyCode::UpArrow}, 2},
        {"wrapped, the last's down is the first", true, {KeyCode::UpArrow, KeyCode::DownArrow}, 0},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = Ui("Window", {0, 0}, {1280, 720});
        Button* a = MakeButton("a", {-300, 200}, {160, 40}, &window.transform());
        Button* b = MakeButton("b", {300, -200}, {160, 40}, &window.transform());
        Button* d = MakeButton("c", {0, 0}, {160, 40}, &window.transform());
        MakeButton("outside", {-300, 100}, {160, 40}, &window.transform());
        // The null between the first two items must be skipped: one press of down from "a" has to
        // reach "b", not stop at the gap.
        Scenes::BuildMenu(window.go(), {a, nullptr, b, d}, Scenes::MenuAxis::Vertical, c.wrap);
        Frame();
        Tap(KeyCode::Escape);  // a key that moves nothing
        ASSERT_EQ(Selected(), &a->gameObject()) << "the first key selects the first item";
        for (KeyCode k : c.keys) Tap(k);
        // The null is left out here, so index 1 is "b" and index 2 is the button named "c".
        Button* items[] = {a, b, d};
        EXPECT_EQ(Selected(), &items[c.selected]->gameObject());
        // Each case lays its buttons at the same places, so the old window is taken away and a
        // frame is stepped before the next one is built.
        window.go()->SetActive(false);
        Destroy(window.go());
        Frame();
    }
}

// A press across the menu's axis must leave the selection alone, hence DpadDown between the two
// sideways moves.
TEST_F(UiKitTest, AHorizontalMenuMovesWithTheDpad) {
    auto window = Ui("Window", {0, 0}, {1280, 720});
    Button* a = MakeButton("a", {-200, 0}, {160, 40}, &window.transform());
    Button* b = MakeButton("b", {200, 0}, {160, 40}, &window.transform());
    Scenes::BuildMenu(window.go(), {a, b}, Scenes::MenuAxis::Horizontal);
    InputFeed::ConnectGamepad(GamepadStyle::Xbox);
    Frame();
    // East has no direction, so what it selects comes from the window's first item and not from a
    // move.
    Tap(GamepadButton::East);
    EXPECT_EQ(Selected(), &a->gameObject()) << "the pad's first press selects the first item";
    Tap(GamepadButton::DpadRight);
    EXPECT_EQ(Selected(), &b->gameObject());
    Tap(GamepadButton::DpadDown);
    EXPECT_EQ(Selected(), &b->gameObject());
    Tap(GamepadButton::DpadLeft);
    EXPECT_EQ(Selected(), &a->gameObject());
}

// The slider has two states to keep apart: while it is edited the arrows belong to it, and after
// Escape they belong to the menu again.
TEST_F(UiKitTest, ASliderInAMenuIsEditedWithTheArrowsAndGivesTheMenuItsMovesBack) {
    auto window = Ui("Window", {0, 0}, {1280, 720});
    Button* top = MakeButton("top", {0, 200}, {160, 40}, &window.transform());
    Slider* slider = MakeSlider("volume", {0, 0});
    slider->transform().SetParent(&window.transform(), true);
    Button* bottom = MakeButton("bottom", {400, -300}, {160, 40}, &window.transform());
    // This button sits 60 below the slider and is not in the menu, while the menu's next item is
    // far off at (400, -300). It would win if the slider chose its neighbour by distance.
    MakeButton("near", {0, -60}, {160, 40}, &window.transform());
    Scenes::BuildMenu(window.go(), {top, slider, bottom});
    auto* edit = slider->GetComponent<SelectableSlider>();
    ASSERT_NE(edit, nullptr) << "a slider in a menu gets its edit mode";
    Frame();

    slider->Select();
    Tap(KeyCode::Return);
    ASSERT_TRUE(edit->IsEditing());
    // One press moves the value by 0.05, from 0.5 to 0.55. Leaving edit mode with Escape keeps
    // that value, as the last expectation checks.
    Tap(KeyCode::RightArrow);
    EXPECT_NEAR(slider->value(), 0.55f, 1e-5f);
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), &slider->gameObject()) << "editing, the arrows do not move the selection";
    Tap(KeyCode::Escape);
    EXPECT_FALSE(edit->IsEditing());
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), &bottom->gameObject()) << "the menu's move, not the nearest control";
    EXPECT_NEAR(slider->value(), 0.55f, 1e-5f);
}

// The scrollbar gets its edit component before the menu is built, so BuildMenu has to take over a
// component that is already running.
TEST_F(UiKitTest, AScrollbarAlreadyEditableTakesTheMenusMovesAndLosesEditModeWithTheSelection) {
    auto window = Ui("Window", {0, 0}, {1280, 720});
    Scrollbar* bar = MakeScrollbar("bar", {0, 0});
    bar->transform().SetParent(&window.transform(), true);
    auto* edit = bar->gameObject().AddComponent<SelectableScrollbar>();  // woke with automatic moves
    Button* next = MakeButton("next", {400, -300}, {160, 40}, &window.transform());
    MakeButton("near", {0, -120}, {160, 40}, &window.transform());
    Scenes::BuildMenu(window.go(), {bar, next});
    // A second component would answer the same keys again, so the existing one must be reused.
    EXPECT_EQ(bar->gameObject().GetComponents<SelectableScrollbar>().size(), 1u);
    Frame();

    bar->Select();
    Tap(KeyCode::Return);
    ASSERT_TRUE(edit->IsEditing());
    Tap(KeyCode::UpArrow);
    EXPECT_NEAR(bar->value(), 0.55f, 1e-5f);
    // Clicking the other button moves the selection off the scrollbar, which has to end edit mode
    // without Escape being pressed.
    events->ClickAt(Screen({400, -300}));
    Frame();
    EXPECT_FALSE(edit->IsEditing());
    bar->Select();
    // Were the scrollbar still being edited, this press would lower its value instead of moving on
    // to the next item.
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), &next->gameObject());
}

// The view is 200 high and a row is 40. Three rows take 120 and fit; ten take 400 and overflow by
// 200, so the scrollbar at its middle must move the content by 100.
TEST_F(UiKitTest, AListScrollsOnlyWhenItsRowsOverflow) {
    for (int rows : {3, 10}) {
        SCOPED_TRACE(rows);
        Scenes::ListView list;
        {
            // The scope closes before the first Frame, so the list and its rows are complete when
            // the world first steps.
            BuildScope scope;  // as a scene builds it
            list = Scenes::BuildListView(Ui("List", {0, 0}, {300, 200}));
            for (int i = 0; i < rows; ++i)
                MakeUi("Row", list.content).Anchor(AnchorPreset::StretchTop, {0, 0}, {0, 40}).AddImage();
        }
        Frame();
        // The starting position is read after one frame of layout, and only the difference is
        // compared, so the test does not depend on where the content rests.
        const float before = list.content->GetComponent<RectTransform>()->anchoredPosition().y;
        list.scrollbar->SetValue(0.5f);  // half way down
        Frame();
        const float moved = list.content->GetComponent<RectTransform>()->anchoredPosition().y - before;
        if (rows == 3) EXPECT_FLOAT_EQ(moved, 0.f) << "three rows fit";
        else EXPECT_NEAR(moved, (400.f - 200.f) / 2.f, 1.f) << "half of what ten rows overflow by";
        Destroy(list.root);
        Frame();
    }
}

}  // namespace
