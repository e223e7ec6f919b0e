// Sliders, scrollbars, toggles, dropdowns and scroll views.

#include <cmath>

#include "engine/ui/Dropdown.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/UITestKit.h"

using namespace engine;

namespace {

// Adds a slider builder to the common UI fixture. The slider is put together by hand, so each test
// knows the exact size of its track, fill and handle.
struct WidgetsTest : uitest::UIFixture {
    // A horizontal slider 200 wide: fill area and handle area both span it.
    Slider* MakeSlider(Vector2 pos = {0, 0}) {
        RectTransform* root = Element("slider", pos, {200, 20});
        root->gameObject().AddComponent<Image>();
        RectTransform* fillArea = Element("fillArea", {0, 0}, {0, 0}, &root->transform());
        // Anchors in opposite corners with a zero size delta make the area exactly as large as its
        // parent, 200 by 20. The handle area below works the same way.
        fillArea->SetAnchors({0, 0}, {1, 1});
        RectTransform* fill = Element("fill", {0, 0}, {0, 0}, &fillArea->transform());
        // The fill gets an image so that a test can switch it to Filled and read its fill amount.
        fill->gameObject().AddComponent<Image>();
        RectTransform* handleArea = Element("handleArea", {0, 0}, {0, 0}, &root->transform());
        handleArea->SetAnchors({0, 0}, {1, 1});
        RectTransform* handle = Element("handle", {0, 0}, {10, 0}, &handleArea->transform());
        auto* s = root->gameObject().AddComponent<Slider>();
        // The slider shows its value by moving the anchors of these two rectangles inside their
        // areas, which is why the tests read anchorMin and anchorMax.
        s->fillRect = Ref<RectTransform>(fill);
        s->handleRect = Ref<RectTransform>(handle);
        s->SetValue(0.f);
        return s;
    }
};

TEST_F(WidgetsTest, SliderWithEmptyRangeShowsEmptyWithoutDividingByZero) {
    Slider* s = MakeSlider();
    s->SetMaxValue(0.f);
    s->SetMinValue(0.f);
    // 5 is clamped to the single allowed value 0. The normalised value would then be 0 / 0, and it
    // must come out as 0.
    s->SetValue(5.f);
    EXPECT_EQ(s->value(), 0.f);
    EXPECT_EQ(s->normalizedValue(), 0.f);
    EXPECT_FALSE(std::isnan(s->normalizedValue()));
    EXPECT_EQ(s->fillRect->anchorMax().x, 0.f);
    EXPECT_NEAR(s->fillRect->rect().width, 0.f, 1e-4f);
    // Min goes to 3 while max was last set to 0, so the limits are crossed until the next call.
    // The value must still end at 3.
    s->SetMinValue(3.f);
    s->SetMaxValue(3.f);
    EXPECT_EQ(s->value(), 3.f);
    EXPECT_EQ(s->normalizedValue(), 0.f);
    // A filled image is emptied too.
    auto* img = s->fillRect->gameObject().GetComponent<Image>();
    // From here on the slider has to drive the image's fill amount. The type is a plain field, so
    // the calls that follow are what bring the image up to date.
    img->type = ImageType::Filled;
    s->SetMaxValue(10.f);
    s->SetValue(5.f);
    // Min is still 3, so 5 lies (5 - 3) / (10 - 3) = 2/7 of the way along.
    EXPECT_NEAR(img->fillAmount(), 2.f / 7.f, 1e-5f);
    // The range is empty again, and the image must drop to 0 rather than keep the 2/7 from before.
    s->SetMaxValue(3.f);
    EXPECT_EQ(img->fillAmount(), 0.f);
}

TEST_F(WidgetsTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    Slider* s = MakeSlider();
    std::vector<float> seen;
    // Added before the range is set. The first value seen is 4, so setting the limits around an
    // unchanged value of 0 reports nothing.
    s->onValueChanged.Add([&](float v) { seen.push_back(v); });
    s->SetMinValue(0.f);
    s->SetMaxValue(10.f);
    s->SetValue(4.f);
    // A repeat of the same value, which must not be reported. The next two calls are clamped to 10
    // and 0 and report the clamped values.
    s->SetValue(4.f);
    s->SetValue(12.f);
    s->SetValue(-1.f);
    s->SetWholeNumbers(true);
    // Whole numbers are on by now, so 2.6 is stored and reported as 3. The silent change to 7 that
    // follows changes the value but adds nothing to the list.
    s->SetValue(2.6f);
    s->SetValueWithoutNotify(7.f);
    EXPECT_EQ(seen, (std::vector<float>{4.f, 10.f, 0.f, 3.f}));
    EXPECT_EQ(s->value(), 7.f);
    s->SetMaxValue(5.f);  // the value follows the new range and reports it
    EXPECT_EQ(s->value(), 5.f);
    EXPECT_EQ(seen.back(), 5.f);
    // The value equals the new maximum, so the handle sits at the far end of its area.
    EXPECT_FLOAT_EQ(s->handleRect->anchorMin().x, 1.f);
}

TEST_F(WidgetsTest, SliderFollowsThePointer) {
    Slider* s = MakeSlider();
    s->SetMaxValue(100.f);
    // The track runs from -100 to 100 around the screen centre, so -50 is 50 / 200 = 0.25 of the
    // way along a range of 100.
    events->ProcessPointer(Screen({-50, 0}), true);  // a quarter in
    EXPECT_NEAR(s->value(), 25.f, 1e-3f);
    // The button is still down, so this is a drag: (60 + 100) / 200 = 0.8.
    events->ProcessPointer(Screen({60, 0}), true);
    EXPECT_NEAR(s->value(), 80.f, 1e-3f);
    events->ProcessPointer(Screen({400, 0}), true);  // past the end
    EXPECT_NEAR(s->value(), 100.f, 1e-3f);
    // The release ends the drag, so the next press starts afresh with the new direction.
    events->ProcessPointer(Screen({400, 0}), false);
    s->direction = SliderDirection::RightToLeft;
    events->ProcessPointer(Screen({-50, 0}), true);
    // The same point now counts from the right, 1 - 0.25 = 0.75. The fill grows from the right
    // edge as well, so it covers 0.25 to 1 of its area.
    EXPECT_NEAR(s->value(), 75.f, 1e-3f);
    EXPECT_NEAR(s->fillRect->anchorMin().x, 0.25f, 1e-5f);
}

TEST_F(WidgetsTest, ScrollbarStepsSizeAndDrag) {
    RectTransform* track = Element("track", {0, 0}, {20, 400});
    track->gameObject().AddComponent<Image>();
    RectTransform* area = Element("area", {0, 0}, {0, 0}, &track->transform());
    area->SetAnchors({0, 0}, {1, 1});
    RectTransform* handle = Element("handle", {0, 0}, {0, 0}, &area->transform());
    handle->gameObject().AddComponent<Image>();
    auto* bar = track->gameObject().AddComponent<Scrollbar>();
    bar->handleRect = Ref<RectTransform>(handle);
    bar->direction = SliderDirection::BottomToTop;
    // A size of 0.25 makes the handle 100 of the 400 high track, which leaves 300 for it to
    // travel.
    bar->SetSize(0.25f);
    bar->SetValue(0.5f);
    auto c = handle->GetWorldCorners();
    EXPECT_NEAR(c[0].y, 360 - 200 + 150, 1e-3f);  // movement 0.5 * 0.75 of 400
    EXPECT_NEAR(c[1].y, 360 - 200 + 250, 1e-3f);

    // Five steps are the stops 0, 0.25, 0.5, 0.75 and 1, and a value goes to the nearest: 0.6 to
    // 0.5 and 0.7 to 0.75.
    bar->SetNumberOfSteps(5);
    bar->SetValue(0.6f);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    bar->SetValue(0.7f);
    EXPECT_FLOAT_EQ(bar->value(), 0.75f);
    bar->SetNumberOfSteps(0);
    // Besides checking the clamp, this puts the handle back at the bottom, where the drag below
    // picks it up.
    bar->SetValue(-3.f);
    EXPECT_FLOAT_EQ(bar->value(), 0.f);

    // Grab the handle (bottom quarter) in its middle and drag it up 150 px: half way.
    events->ProcessPointer(Screen({0, -150}), true);
    // The handle can travel 300, so a drag of 150 changes the value by 0.5.
    events->ProcessPointer(Screen({0, 0}), true);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
    events->ProcessPointer(Screen({0, 0}), false);
    // A press on the track above the handle pages toward it.
    events->ProcessPointer(Screen({0, 190}), true);
    events->ProcessPointer(Screen({0, 190}), false);
    // One page here is 0.25, the same as the handle's size. Jumping to the pointer instead would
    // have put the bar at its end, 1.
    EXPECT_NEAR(bar->value(), 0.75f, 1e-4f);
}

TEST_F(WidgetsTest, ToggleGroupKeepsOneOn) {
    auto* g = GameObject::Create("group", &canvas->transform())->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    for (int i = 0; i < 3; ++i) {
        Element("t" + std::to_string(i), {-200.f + i * 200.f, 0}, {100, 40})->gameObject().AddComponent<Image>();
        // The element is found again by its name, so the names under the canvas must differ.
        auto* tg = canvas->transform().Find("t" + std::to_string(i))->gameObject().AddComponent<Toggle>();
        Image* check = MakeImage("check", {0, 0}, {20, 20}, &tg->transform());
        // The check mark is what shows the state: the toggle fades it to 0 when off and to 1 when
        // on.
        tg->graphic = Ref<Graphic>(check);
        tg->SetGroup(g);
        t.push_back(tg);
    }
    world.Step(1 / 60.f);  // the group's start turns the first one on
    EXPECT_TRUE(t[0]->isOn());
    int changes = 0;
    t[0]->onValueChanged.Add([&](bool) { ++changes; });
    // One click changes two toggles. The group switches off the first one, and that one's listener
    // hears of it once.
    events->Click(t[2]->gameObject());
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[2]->isOn());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(t[0]->graphic->crossFadeAlpha(), 0.f);
    EXPECT_EQ(t[2]->graphic->crossFadeAlpha(), 1.f);
    events->Click(t[2]->gameObject());  // the last one on stays on
    EXPECT_TRUE(t[2]->isOn());
    // With this set, the same click that was refused above is allowed to leave the group with none
    // on.
    g->allowSwitchOff = true;
    events->Click(t[2]->gameObject());
    EXPECT_FALSE(g->AnyTogglesOn());
}

TEST_F(WidgetsTest, DropdownShowsPicksAndReportsTheValue) {
    Button* dummy = MakeButton("dummy", {0, -300});
    (void)dummy;
    RectTransform* root = Element("dropdown", {0, 200}, {200, 40});
    root->gameObject().AddComponent<Image>();
    auto* caption = Element("caption", {0, 0}, {200, 40}, &root->transform())->gameObject().AddComponent<Label>();
    // The caption covers the whole dropdown, so it must let the pointer through for a click to
    // reach the dropdown itself. The row labels below are set up alike.
    caption->raycastTarget = false;
    RectTransform* list = Element("list", {0, -150}, {200, 240}, &root->transform());
    list->gameObject().AddComponent<Image>();
    auto* layout = list->gameObject().AddComponent<VerticalLayoutGroup>();
    // The rows keep the height of 40 given in the prefab instead of having it set by the layout.
    layout->childControlHeight = false;
    auto* dd = root->gameObject().AddComponent<Dropdown>();
    dd->captionText = Ref<Label>(caption);
    dd->templateRect = Ref<RectTransform>(list);
    // The function builds a whole row and returns its top object, which holds the toggle; the
    // label is found through the children.
    dd->itemPrefab = Prefab{"row", [] {
                                GameObject* row = GameObject::Create("row");
                                row->AddComponent<RectTransform>()->SetSizeDelta({200, 40});
                                row->AddComponent<Image>();
                                row->AddComponent<Toggle>();
                                GameObject* text = GameObject::Create("text", &row->transform());
                                text->AddComponent<RectTransform>();
                                text->AddComponent<Label>()->raycastTarget = false;
                                return row;
                            }};
    dd->AddOptions({"Low", "Medium", "High"});
    // -1 is no option's index, so a 2 later on proves that the listener ran.
    int reported = -1;
    dd->onValueChanged.Add([&](int v) { reported = v; });
    // The first step fills in the caption from option 0 and hides the list used as the template.
    world.Step(1 / 60.f);
    EXPECT_EQ(caption->text(), "Low");
    EXPECT_FALSE(list->gameObject().activeSelf());

    events->Click(root->gameObject());
    ASSERT_TRUE(dd->IsExpanded());
    auto items = dd->items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2]->GetComponentInChildren<Label>()->text(), "High");
    EXPECT_EQ(events->currentSelectedGameObject(), items[0]);  // the chosen row
    world.Step(1 / 60.f);  // the layout puts the rows in a column
    EXPECT_TRUE(events->Click(*items[2]));
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(caption->text(), "High");
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_FALSE(list->gameObject().activeSelf());
    // Closing hands the selection back to the dropdown, which is what lets the submit below open
    // it again.
    EXPECT_EQ(events->currentSelectedGameObject(), &root->gameObject());

    // Keyboard: submit opens, cancel on a row closes, nothing changes.
    events->SendSubmit();
    EXPECT_TRUE(dd->IsExpanded());
    // The value is now 2, so the list opens with the third row selected.
    EXPECT_EQ(events->currentSelectedGameObject(), dd->items()[2]);
    events->SendCancel();
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(events->currentSelectedGameObject(), &root->gameObject());
    EXPECT_EQ(dd->value(), 2);
    // Three options have the indices 0 to 2, so 9 becomes 2.
    dd->SetValue(9);
    EXPECT_EQ(dd->value(), 2);  // clamped to the last option
    dd->ClearOptions();
    EXPECT_EQ(caption->text(), "");
}

// A view 200 high over content 800 high, which leaves 600 to scroll, with a vertical bar linked to
// it.
struct ScrollViewTest : WidgetsTest {
    RectTransform* view;
    RectTransform* content;
    ScrollRect* scroll;
    Scrollbar* bar;
    ScrollViewTest() {
        view = Element("view", {0, 0}, {300, 200});
        view->gameObject().AddComponent<Image>();
        view->gameObject().AddComponent<RectMask2D>();
        content = Element("content", {0, 0}, {300, 800}, &view->transform());
        // The content is pinned to the view's top edge by its own top edge. Its anchored y is
        // therefore the distance scrolled: 0 at the top, 600 at the bottom.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1.f});
        // With the anchors stretched sideways, a width of 0 here means as wide as the view. A
        // leftover 300 would be added to the view's 300.
        content->SetSizeDelta({0, 800});
        content->SetAnchoredPosition({0, 0});
        RectTransform* track = Element("bar", {200, 0}, {20, 200});
        RectTransform* handle = Element("handle", {0, 0}, {0, 0}, &track->transform());
        bar = track->gameObject().AddComponent<Scrollbar>();
        bar->handleRect = Ref<RectTransform>(handle);
        bar->direction = SliderDirection::BottomToTop;
        scroll = view->gameObject().AddComponent<ScrollRect>();
        scroll->content = Ref<RectTransform>(content);
        scroll->horizontal = false;
        scroll->verticalScrollbar = Ref<Scrollbar>(bar);
        scroll->scrollSensitivity = 50.f;
    }
};

TEST_F(ScrollViewTest, NormalisedPositionWheelAndScrollbarAgree) {
    world.Step(1 / 60.f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f);
    // The handle shows the visible share of the content, 200 / 800.
    EXPECT_NEAR(bar->size(), 0.25f, 1e-4f);
    EXPECT_NEAR(bar->value(), 1.f, 1e-4f);

    // 1 is the top and 0 the bottom, so the content moves up by the full 600 and the bar follows
    // without a step.
    scroll->SetVerticalNormalizedPosition(0.f);
    EXPECT_NEAR(content->anchoredPosition().y, 600.f, 1e-3f);
    EXPECT_NEAR(bar->value(), 0.f, 1e-4f);

    // The wheel turned up twice from the bottom: 100 units back toward the top.
    events->ProcessScroll(Screen({0, 0}), {0, 2});
    // Two notches at a sensitivity of 50 take 100 off the 600.
    EXPECT_NEAR(content->anchoredPosition().y, 500.f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f - 500.f / 600.f, 1e-4f);
    // Past the end it is held at the top.
    events->ProcessScroll(Screen({0, 0}), {0, 40});
    // 40 notches ask for 2000 units while 500 are left.
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 1e-3f);

    // Moving the scrollbar moves the content.
    bar->SetValue(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 300.f, 1e-3f);
    // A wheel outside the view does nothing.
    events->ProcessScroll(Screen({0, 300}), {0, -5});
    // The pointer is 300 above the centre and the view reaches 100. Inside it, five notches down
    // would have moved the content to 550.
    EXPECT_NEAR(content->anchoredPosition().y, 300.f, 1e-3f);
}

TEST_F(ScrollViewTest, ShortContentDoesNotScroll) {
    // 150 fits in the view of 200, so there is nothing to scroll. Neither the wheel nor a
    // normalised position may move the content off 0.
    content->SetSizeDelta({0, 150});
    world.Step(1 / 60.f);
    events->ProcessScroll(Screen({0, 0}), {0, -4});
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.f);
    // A further step checks that the next update does not shift the content either.
    world.Step(1 / 60.f);
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 1e-3f);
}

}  // namespace
