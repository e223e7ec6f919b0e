// The health bar, the trailing bar, the modal window, the font switcher, the sprite table and
// the world-canvas scroll.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputFeed.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"
#include "game/hub/ModalWindowSelection.h"
#include "game/hub/ShrinkBar.h"
#include "game/hub/TMPFontAssetAssigner.h"
#include "game/hub/TMPSpriteAssets.h"
#include "game/hub/WorldCanvasScrollHandler.h"
#include "game/player/Healthbar.h"

using namespace engine;

namespace {

// Members are built in declaration order, so the world exists before the canvas and the event
// system are created in it, and it is destroyed after them. The screen size is set last, in the
// constructor body. The raw pointers own nothing; the objects belong to the world.
struct HubWidgetsTest : testing::Test {
    World world;
    HubWidgetsTest() { UISystem::Get().SetScreenSize({1280.f, 720.f}); }
    Canvas* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    EventSystem* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    // Without a parent the element hangs under the shared canvas. It gets its RectTransform and
    // size here, so a test adds just the widget it needs.
    GameObject* Element(const std::string& name, Vector2 size, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent ? parent : &canvas->transform());
        go->AddComponent<RectTransform>()->SetSizeDelta(size);
        return go;
    }
};

TEST_F(HubWidgetsTest, HealthbarSetsMaximumAndValueAndShowsTheNameInCapitals) {
    auto* slider = Element("bar", {200, 20})->AddComponent<Slider>();
    auto* name = Element("name", {200, 40})->AddComponent<Label>();
    auto* bar = Element("healthbar", {0, 0})->AddComponent<Utils::Healthbar>();
    bar->healthSlider = Ref<Slider>(slider);
    bar->opponentName = Ref<Label>(name);

    bar->Initialize(7, 7);  // the maximum goes first, or the value would be cut to the old one
    EXPECT_EQ(slider->maxValue(), 7.f);
    EXPECT_EQ(slider->value(), 7.f);
    bar->UpdateHealth(3);
    EXPECT_EQ(slider->value(), 3.f);
    EXPECT_NEAR(slider->normalizedValue(), 3.f / 7.f, 1e-6f);
    // The value was 3 before this call. A new maximum also refills the bar, so both maximum and
    // value end at 5 instead of the value staying at 3.
    bar->UpdateMaxHealth(5);
    EXPECT_EQ(slider->maxValue(), 5.f);
    EXPECT_EQ(slider->value(), 5.f);
    // A maximum worn down to 0 shows an empty bar.
    bar->Initialize(0, 0);
    // With a maximum of 0 a plain value / maximum would be 0 / 0, which is NaN in floating point.
    // The bar has to read as empty instead.
    EXPECT_EQ(slider->normalizedValue(), 0.f);
    EXPECT_FALSE(std::isnan(slider->normalizedValue()));

    // The first letter takes two bytes in UTF-8, so the capitals must be made without damaging a
    // multi-byte character; the remaining letters are plain ASCII.
    bar->SetName("Žofia the drunk");
    EXPECT_EQ(name->text(), "ŽOFIA THE DRUNK");
}

// Both bars start as filled images, and the trail, the health and the timings are set before the
// BuildScope ends with the constructor. With a delay of 0.5 s and a straight curve over 1 s, a
// shrink ends 1.5 s after the change that began it.
struct ShrinkBarTest : HubWidgetsTest {
    Image* trail;
    Image* health;
    Utils::ShrinkBar* shrink;
    ShrinkBarTest() {
        BuildScope scope;
        trail = Element("trail", {200, 20})->AddComponent<Image>();
        health = Element("health", {200, 20})->AddComponent<Image>();
        trail->type = health->type = ImageType::Filled;
        shrink = Element("shrink", {0, 0})->AddComponent<Utils::ShrinkBar>();
        shrink->shrinkBarImage = Ref<Image>(trail);
        shrink->healthBarFillImage = Ref<Image>(health);
        shrink->startShrinkDelay = 0.5f;
        shrink->shrinkingDuration = 1.f;
        shrink->shrinkingCurve = AnimationCurve::Linear(0, 0, 1, 1);
    }
};

TEST_F(ShrinkBarTest, HoldsForTheDelayThenFollowsTheCurveToTheHealth) {
    EXPECT_EQ(trail->fillAmount(), 1.f);  // full when enabled
    health->SetFillAmount(0.8f);
    // 1.6 s covers the whole 0.5 + 1.0 s, so the trail rests at 0.8 and the next hit starts from a
    // settled bar.
    world.StepSeconds(1.6f);
    EXPECT_NEAR(trail->fillAmount(), 0.8f, 1e-5f);
    EXPECT_FALSE(shrink->isShrinking);

    health->SetFillAmount(0.5f);  // a hit
    world.StepSeconds(0.45f);
    // The flag is already set during the delay, before the trail has moved.
    EXPECT_TRUE(shrink->isShrinking);
    EXPECT_NEAR(trail->fillAmount(), 0.8f, 1e-5f);  // still waiting
    world.StepSeconds(0.6f);                         // about half-way along the line
    // 1.05 s have passed since the hit, 0.55 s of them after the delay. On the line from 0.8 to
    // 0.5 that gives about 0.8 - 0.3 * 0.55 = 0.635, and the tolerance of 0.02 around 0.65 takes
    // this in.
    EXPECT_NEAR(trail->fillAmount(), 0.65f, 0.02f);
    world.StepSeconds(0.6f);
    EXPECT_NEAR(trail->fillAmount(), 0.5f, 1e-5f);
    EXPECT_FALSE(shrink->isShrinking);
}

// The first hit fixes the timetable: delay until 0.5 s, end at 1.5 s. The second comes at 1.0 s. A
// restart would hold the trail at `mid` until 1.5 s and finish at 2.5 s, so both the drop at 1.3 s
// and the arrival at 1.6 s would fail. The shrink must also read the health as it goes, since it
// ends on 0.2 and not on 0.5.
TEST_F(ShrinkBarTest, ASecondHitDuringTheShrinkDoesNotRestartIt) {
    health->SetFillAmount(0.5f);
    world.StepSeconds(0.5f + 0.5f);  // delay over, half-way
    ASSERT_TRUE(shrink->isShrinking);
    float mid = trail->fillAmount();
    EXPECT_LT(mid, 1.f);
    health->SetFillAmount(0.2f);  // second hit
    world.StepSeconds(0.3f);
    EXPECT_LT(trail->fillAmount(), mid);  // kept going, no new delay
    world.StepSeconds(0.3f);
    EXPECT_NEAR(trail->fillAmount(), 0.2f, 1e-5f);  // ends on the health of the end, on time
    EXPECT_FALSE(shrink->isShrinking);
}

TEST_F(ShrinkBarTest, DisablingStopsTheShrinkAndEnablingRefills) {
    health->SetFillAmount(0.3f);
    // 0.7 s is 0.2 s past the delay, so the bar is caught in the middle of its movement.
    world.StepSeconds(0.7f);
    ASSERT_TRUE(shrink->isShrinking);
    shrink->SetEnabled(false);
    EXPECT_FALSE(shrink->isShrinking);
    float held = trail->fillAmount();
    world.StepSeconds(2.f);
    EXPECT_EQ(trail->fillAmount(), held);
    // Enabling does not resume the old shrink from `held`. The trail jumps to full and a new delay
    // and shrink follow, which fit into the next 2 s.
    shrink->SetEnabled(true);
    EXPECT_EQ(trail->fillAmount(), 1.f);
    world.StepSeconds(2.f);
    EXPECT_NEAR(trail->fillAmount(), 0.3f, 1e-5f);
}

TEST_F(HubWidgetsTest, ModalWindowSelectsItsFirstItemOnAKeyboardOrGamepadAction) {
    GameObject* other = Element("other", {100, 40});
    other->AddComponent<Image>();
    other->AddComponent<Button>();
    events->SetSelectedGameObject(other);
    GameObject* window = Element("window", {400, 300});
    // The window is hidden before the component is added, so the first key press meets a modal
    // that has not been shown yet.
    window->SetActive(false);
    GameObject* first = Element("first", {100, 40}, &window->transform());
    first->AddComponent<Image>();
    first->AddComponent<Button>();
    auto* modal = window->AddComponent<Utils::ModalWindowSelection>();
    modal->firstItem = Ref<GameObject>(first);

    // One action carries all three devices, so the different outcomes below come from the device
    // that performed it and not from the action.
    InputAction act("Submit");
    act.AddBinding("<Keyboard>/space");
    act.AddBinding("<Mouse>/leftButton");
    act.AddBinding("<Gamepad>/buttonSouth");
    act.Enable();

    InputFeed::TapKey(KeyCode::Space);
    world.Step(1 / 60.f);
    EXPECT_EQ(events->currentSelectedGameObject(), other);  // the window is hidden

    // Clearing matters because the first item is chosen just when nothing is selected; with
    // `other` still selected the window would ignore the keyboard.
    window->SetActive(true);  // shown: the selection is cleared
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    world.Step(1 / 60.f);
    InputFeed::ClickMouse(MouseButton::Left);
    world.Step(1 / 60.f);
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);  // a mouse does not select
    InputFeed::TapKey(KeyCode::Space);
    world.Step(1 / 60.f);
    EXPECT_EQ(events->currentSelectedGameObject(), first);

    events->SetSelectedGameObject(other);
    InputFeed::ConnectGamepad();
    InputFeed::PressGamepad(GamepadButton::South);
    world.Step(1 / 60.f);
    EXPECT_EQ(events->currentSelectedGameObject(), other);  // something is selected already
    InputFeed::ReleaseGamepad(GamepadButton::South);
    world.Step(1 / 60.f);

    // Hiding clears the selection too, even though `other` lies outside the window.
    window->SetActive(false);
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    act.Disable();
}

TEST_F(HubWidgetsTest, FontFollowsTheSelectedLocale) {
    auto& loc = LocalizationSettings::Instance();
    loc.SetAvailableLocales({{"en", "English", "English"},
                             {"ja", "Japanese", "日本語"},
                             {"zh-Hant", "Chinese (Traditional)", "繁體中文"},
                             {"ko", "Korean", "한국어"},
                             {"zh", "Chinese", "中文"}});
    // The locale is chosen before the component exists, so the label must take its font from the
    // current locale at start, without waiting for a change.
    loc.SelectLocale("ja");
    auto* label = Element("label", {200, 40})->AddComponent<Label>();
    auto* fonts = label->gameObject().AddComponent<Utils::TMPFontAssetAssigner>();
    fonts->textComponent = Ref<Label>(label);
    fonts->fullFontAsset = "Full";
    fonts->chineseFontAsset = "CJK-SC";
    fonts->japaneseFontAsset = "CJK-JP";
    fonts->koreanFontAsset = "CJK-KR";
    world.Step(1 / 60.f);
    EXPECT_EQ(label->font, "CJK-JP");
    struct Case {
        const char* code;
        const char* font;
    };
    // The fonts run Full, CJK-SC, CJK-KR, CJK-SC after the Japanese one, so every selection has to
    // change the font and a missed update cannot pass. Traditional and simplified Chinese share
    // one font. No frame is stepped here: the change applies during SelectLocale itself.
    for (Case c : {Case{"en", "Full"}, Case{"zh-Hant", "CJK-SC"}, Case{"ko", "CJK-KR"}, Case{"zh", "CJK-SC"}}) {
        loc.SelectLocale(c.code);
        EXPECT_EQ(label->font, c.font) << c.code;
    }
    // The locale settings outlive the label, so the component must drop its subscription when
    // destroyed. The test passes when the next selection runs without calling into the dead
    // object.
    world.DestroyImmediate(&label->gameObject());
    loc.SelectLocale("ja");  // nothing left to call
}

TEST(TMPSpriteAssetsTest, ReadsTablesAndSkipsBrokenRows) {
    World world;
    LogCapture log;
    Utils::TMPSpriteAssets a;
    // The input mixes sound rows with broken ones: a number among the sprite names, a row with a
    // numeric path and no name, and a string where a list belongs. The Xbox list is left out
    // altogether.
    engine::ReadFields(Json::parse(R"({"SpriteAssets": ["keys", 3],
        "KeyboardBindingPathNames": [{"Path": "<Keyboard>/e", "Name": "key_e"}, {"Path": 1}],
        "GamepadPS4BindingPathNames": "oops"})"),
                       a, "data/ui/sprites.json");
    // A bad element is dropped and its neighbours stay, while a field of the wrong type leaves its
    // list empty.
    EXPECT_EQ(a.SpriteAssets, std::vector<std::string>{"keys"});
    ASSERT_EQ(a.KeyboardBindingPathNames.size(), 1u);
    EXPECT_EQ(a.KeyboardBindingPathNames[0].Name, "key_e");
    EXPECT_TRUE(a.GamepadXboxOneBindingPathNames.empty());
    EXPECT_TRUE(a.GamepadPS4BindingPathNames.empty());
    // A wrong type is an error and names the exact element by index; a missing field, checked
    // last, is just a warning.
    for (const char* field : {"SpriteAssets[1]", "KeyboardBindingPathNames[1].Path", "GamepadPS4BindingPathNames"})
        EXPECT_TRUE(log.Contains(std::string("data/ui/sprites.json: field \"") + field + "\"", LogLevel::Error))
            << field;
    EXPECT_TRUE(log.Contains("field \"KeyboardBindingPathNames[1].Name\" is missing", LogLevel::Warning));
}

// A board in the hub: a world-space canvas 4 m in front of the camera, 1 unit = 1 cm.
struct BoardTest : testing::Test {
    World world;
    Camera* cam;
    RectTransform* viewport;
    RectTransform* content;
    Utils::WorldCanvasScrollHandler* scroll;
    BoardTest() {
        UISystem::Get().SetScreenSize({1280.f, 720.f});
        GameObject* camGo = GameObject::Create("Camera");
        camGo->SetTag("MainCamera");
        cam = camGo->AddComponent<Camera>();
        camGo->transform().SetPosition({0, 0, -4});
        auto* board = GameObject::Create("Board")->AddComponent<Canvas>();
        board->renderMode = RenderMode::WorldSpace;
        board->rectTransform().SetSizeDelta({200, 300});
        // The scale turns 200 x 300 units into a board 2 m wide and 3 m high.
        board->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
        viewport = GameObject::Create("Viewport", &board->transform())->AddComponent<RectTransform>();
        viewport->SetSizeDelta({200, 300});
        content = GameObject::Create("Content", &viewport->transform())->AddComponent<RectTransform>();
        // The content is anchored to the viewport's top edge, with its pivot there as well, so y =
        // 0 shows the start of the list and a growing y moves the content up. The size of 0 across
        // means the viewport's full width.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        content->SetAnchoredPosition({0, 0});
        BuildScope scope;
        scroll = board->gameObject().AddComponent<Utils::WorldCanvasScrollHandler>();
        scroll->content = Ref<RectTransform>(content);
        scroll->viewport = Ref<RectTransform>(viewport);
        scroll->scrollSpeed = 600.f;
    }
};

TEST_F(BoardTest, WheelAndKeysScrollOnlyWithThePointerOverTheBoardAndStayInRange) {
    // The fixture sets no camera and no range. After one frame the handler has found the tagged
    // main camera and worked out the range as content height minus viewport height, 1000 - 300 =
    // 700.
    world.Step(1 / 60.f);
    EXPECT_EQ(scroll->uiCamera.get(), cam);
    EXPECT_FLOAT_EQ(scroll->contentMaxY, 700.f);
    InputFeed::SetMousePosition({640, 360});  // the board is in the middle of the screen
    InputFeed::Scroll({0, -1});               // the wheel toward the user: further down the list
    world.Step(0.1f);
    // One wheel notch in a frame of 0.1 s at speed 600 moves 600 * 0.1 = 60 units.
    EXPECT_NEAR(content->anchoredPosition().y, 60.f, 1e-3f);
    InputFeed::Scroll({0, 1});
    world.Step(0.1f);
    // The first notch up already brings the list back to 0; this second one would reach -60
    // without the clamp.
    InputFeed::Scroll({0, 1});
    world.Step(0.1f);
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 1e-3f);  // held at the top

    InputFeed::PressKey(KeyCode::DownArrow);
    world.StepSeconds(1.f, 0.1f);
    // Ten frames of 0.1 s with the key held move 10 units in all, far less than one wheel notch.
    EXPECT_NEAR(content->anchoredPosition().y, 10.f, 1e-3f);
    InputFeed::SetMousePosition({10, 10});  // off the board: the keys do nothing
    world.StepSeconds(1.f, 0.1f);
    EXPECT_NEAR(content->anchoredPosition().y, 10.f, 1e-3f);
    // The key is let go so that the wheel is tried alone with the pointer off the board.
    InputFeed::ReleaseKey(KeyCode::DownArrow);
    InputFeed::Scroll({0, -1});
    world.Step(0.1f);
    EXPECT_NEAR(content->anchoredPosition().y, 10.f, 1e-3f);

    // The right stick needs no pointer; pushed down it moves down the list.
    InputFeed::ConnectGamepad();
    InputFeed::SetGamepadStick(GamepadStick::Right, {0, -1});
    // The pointer is still in the corner. 100 s is far more than the list needs, so the stick runs
    // into the lower limit and stays there.
    world.StepSeconds(100.f, 0.1f);
    EXPECT_NEAR(content->anchoredPosition().y, 700.f, 1e-3f);
    // The x passes through unchanged, and y is cut to the range from 0 to contentMaxY.
    EXPECT_EQ(scroll->ClampPosition(3, 900), Vector2(3, 700));
    EXPECT_EQ(scroll->ClampPosition(3, -5), Vector2(3, 0));
}

// Here height minus viewport is 120 - 300 = -180. The range must become 0 and not negative, or the
// clamp limits would be reversed. Wheel and stick push together with the pointer over the board,
// so no missing input explains the standstill.
TEST_F(BoardTest, ContentShorterThanTheViewportNeverScrolls) {
    content->SetSizeDelta({0, 120});
    InputFeed::SetMousePosition({640, 360});
    InputFeed::ConnectGamepad();
    InputFeed::SetGamepadStick(GamepadStick::Right, {0, -1});
    InputFeed::Scroll({0, -3});
    world.StepSeconds(1.f, 0.1f);
    EXPECT_EQ(scroll->contentMaxY, 0.f);
    EXPECT_EQ(content->anchoredPosition().y, 0.f);
}

}  // namespace
