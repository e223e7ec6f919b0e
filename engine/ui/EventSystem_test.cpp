/*
 * Drives the event system with pointer input and checks which object hears which event, and in
 * what order. Tests place a few elements, feed points through Screen in the same coordinates as
 * the elements' positions, then compare click counters, the event log or raycast results. Two
 * tests go through InputFeed and world.Step to cover the path from the mouse device; the other
 * pointer tests call the event system directly, where one ProcessPointer call is one frame and a
 * click needs a pressed call followed by a released one. Recorders share one log, so order across
 * objects is visible, and Take empties it between steps.
 */
#include "engine/ui/EventSystem.h"

#include <string>
#include <vector>

#include "engine/input/InputFeed.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/UITestKit.h"

using namespace engine;

namespace {

// Records every pointer event its object receives.
struct Recorder : Component,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
    // Must be set before the first event arrives, because Add dereferences it unchecked; Record
    // does this.
    std::vector<std::string>* log = nullptr;
    Vector2 dragged{0.f};
    void Add(const char* what) { log->push_back(gameObject().name() + "." + what); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnBeginDrag(PointerEventData&) override { Add("beginDrag"); }
    void OnDrag(PointerEventData& e) override {
        Add("drag");
        // Sums the per-event deltas, so a test can tell movement since the last event from
        // movement since the press.
        dragged += e.delta;
    }
    void OnEndDrag(PointerEventData&) override { Add("endDrag"); }
};

// Adds the shared event log to the fixture that supplies the world, canvas and event system.
struct EventSystemTest : uitest::UIFixture {
    std::vector<std::string> log;
    // Takes a component of any type and puts the recorder on the same object, so a Button and its
    // recorder both hear the events sent to that object.
    Recorder* Record(Component* c) {
        auto* r = c->gameObject().AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
    // Leaves the log empty, so the next expectation covers only what happened since this call.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

TEST_F(EventSystemTest, ClickReachesOnlyTheTopMostRaycastTarget) {
    int lower = 0, upper = 0;
    Button* below = MakeButton("below", {0, 0});
    Button* above = MakeButton("above", {40, 0});  // later sibling: drawn on top
    below->onClick.Add([&] { ++lower; });
    above->onClick.Add([&] { ++upper; });

    events->ClickAt(Screen({10, 0}));  // both overlap here
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0);
    events->ClickAt(Screen({-70, 0}));  // only the lower one is here
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 1);
}

TEST_F(EventSystemTest, TheMouseDeviceClicksTheTopMostButton) {
    int lower = 0, upper = 0;
    // Created first, so it lies underneath where the two buttons overlap at x = 10.
    MakeButton("below", {0, 0})->onClick.Add([&] { ++lower; });
    MakeButton("above", {40, 0})->onClick.Add([&] { ++upper; });
    InputFeed::SetMousePosition(Screen({10, 0}));
    // Input set on the feed reaches the event system only when the world steps, so each mouse
    // change gets its own step before anything is checked.
    world.Step(1 / 60.f);
    EXPECT_TRUE(events->IsPointerOverGameObject());
    InputFeed::PressMouse(MouseButton::Left);
    world.Step(1 / 60.f);
    InputFeed::ReleaseMouse(MouseButton::Left);
    world.Step(1 / 60.f);
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0);
    // The right button does not click.
    InputFeed::ClickMouse(MouseButton::Right);
    // Two frames give a wrongly accepted right press time to show up as a second click.
    world.StepFrames(2);
    EXPECT_EQ(upper, 1);
    InputFeed::SetMousePosition(Screen({0, 300}));
    world.Step(1 / 60.f);
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

// A window at a low frame rate gets a quick click's press and release between two frames.
TEST_F(EventSystemTest, APressAndReleaseWithinOneFrameIsOneClick) {
    int clicks = 0;
    MakeButton("button", {0, 0})->onClick.Add([&] { ++clicks; });
    InputFeed::SetMousePosition(Screen({0, 0}));
    world.Step(1 / 60.f);
    // Press and release are both queued before the single step below, so the button is already up
    // again when the frame samples it; the click must come from the queued changes.
    InputFeed::ClickMouse(MouseButton::Left);
    world.Step(1 / 60.f);
    EXPECT_EQ(clicks, 1);
    // Further frames without input must not replay the click.
    world.StepFrames(2);
    EXPECT_EQ(clicks, 1);
    // Moved onto it and clicked, all since the last frame.
    InputFeed::SetMousePosition(Screen({0, 300}));
    world.Step(1 / 60.f);
    InputFeed::SetMousePosition(Screen({0, 0}));
    // The press has to land at the new position: the last frame saw the pointer at y = 300, off
    // the button.
    InputFeed::ClickMouse(MouseButton::Left);
    world.Step(1 / 60.f);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, WhatCoversAButtonDecidesWhetherItIsClicked) {
    struct Case {
        const char* name;
        bool raycastTarget;
        bool groupBlocks;
        bool coverActive;
        bool clicked;
    };
    // The cover is created after the button and is larger (400 against 100), so it is on top at
    // the clicked point. It stops the click only when it is active, is a raycast target and its
    // group blocks raycasts; each later row turns off one of the three.
    const Case cases[] = {
        {"a panel on top blocks", true, true, true, false},
        {"a panel that takes no hits lets it through", false, true, true, true},
        {"a group that does not block lets it through", true, false, true, true},
        {"a hidden panel does not block", true, true, false, true},
    };
    for (const Case& c : cases) {
        Button* button = MakeButton("button", {0, 0}, {100, 100});
        int clicks = 0;
        button->onClick.Add([&] { ++clicks; });
        Image* cover = MakeImage("cover", {0, 0}, {400, 400});
        cover->raycastTarget = c.raycastTarget;
        cover->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = c.groupBlocks;
        cover->gameObject().SetActive(c.coverActive);
        events->ClickAt(Screen({0, 0}));
        EXPECT_EQ(clicks, c.clicked ? 1 : 0) << c.name;
        // Both objects go before the next case, so its hit test sees only its own pair. This also
        // removes the button whose callback refers to this iteration's clicks.
        world.DestroyImmediate(&button->gameObject());
        world.DestroyImmediate(&cover->gameObject());
    }
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasIsHitFirst) {
    auto* top = GameObject::Create("TopCanvas")->AddComponent<Canvas>();
    top->sortingOrder = 5;
    auto* popup = GameObject::Create("popup", &top->transform());
    popup->AddComponent<RectTransform>()->SetSizeDelta({300, 300});
    popup->AddComponent<Image>();
    Button* b = MakeButton("b", {0, 0});  // on the default canvas, created later
    int clicks = 0;
    b->onClick.Add([&] { ++clicks; });
    // Sorting order outranks creation order: the popup's canvas at 5 covers the later button, and
    // at -1 it drops behind it.
    events->ClickAt(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    top->sortingOrder = -1;
    events->ClickAt(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ALabelOnAButtonPassesTheClickToTheButton) {
    Button* b = MakeButton("b", {0, 0});
    auto* text = Element("text", {0, 0}, {160, 40}, &b->transform())->gameObject().AddComponent<Label>();
    text->SetText("Play");
    int clicks = 0;
    b->onClick.Add([&] { ++clicks; });
    auto hits = events->RaycastAll(Screen({0, 0}));
    // The label and the button's own graphic are both hit. The label handles no click, so the
    // event climbs to the button, and Click accepts a hit on a child of its target.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.get(), &text->gameObject());  // the label is on top
    EXPECT_TRUE(events->Click(b->gameObject()));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PressMovedOffBeforeReleaseIsNoClick) {
    Button* b = MakeButton("b", {0, 0});
    int clicks = 0;
    b->onClick.Add([&] { ++clicks; });
    Record(b);
    events->ProcessPointer(Screen({0, 0}), false);
    events->ProcessPointer(Screen({0, 0}), true);
    // Moving 300 px leaves the button and passes the drag threshold in the same frame, so the exit
    // comes before beginDrag. The drag and the later up still go to the pressed object although
    // the pointer is no longer over it.
    events->ProcessPointer(Screen({300, 0}), true);
    events->ProcessPointer(Screen({300, 0}), false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.enter", "b.down", "b.exit", "b.beginDrag", "b.drag", "b.up",
                                                "b.endDrag"}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, EnterAndExitFollowTheHierarchy) {
    RectTransform* panel = Element("panel", {0, 0}, {400, 400});
    panel->gameObject().AddComponent<Image>();
    Record(panel);
    Image* inner = MakeImage("inner", {100, 0}, {100, 100}, &panel->transform());
    Record(inner);
    events->ProcessPointer(Screen({-100, 0}), false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"panel.enter"}));
    // The panel is the parent of inner, so it stays entered and hears nothing. Leaving both at x =
    // 500 exits the child before the parent.
    events->ProcessPointer(Screen({100, 0}), false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"inner.enter"}));  // still inside the panel
    events->ProcessPointer(Screen({500, 0}), false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"inner.exit", "panel.exit"}));
    EXPECT_FALSE(events->IsPointerOverGameObject());
    events->ProcessPointer(Screen({100, 0}), false);
    EXPECT_TRUE(events->IsPointerOverGameObject());
    Take();
    // A finger that lifts leaves what it was over.
    events->ProcessPointer(Screen({-100, 0}), true, 3);
    events->ProcessPointer(Screen({-100, 0}), false, 3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"panel.enter", "panel.down", "panel.up", "panel.click", "panel.exit"}));
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndReportsMovement) {
    Image* pad = MakeImage("pad", {0, 0}, {400, 400});
    auto* r = Record(pad);
    events->ProcessPointer(Screen({0, 0}), true);
    events->ProcessPointer(Screen({5, 0}), true);  // under the 10 px threshold
    EXPECT_EQ(Take(), (std::vector<std::string>{"pad.enter", "pad.down"}));
    // From 0 to 15 passes the threshold, but the first drag reports only 15 - 5 = 10. The next
    // adds 20 in y, giving (10, 20). The pad handles both press and drag, so it still gets its
    // click on release.
    events->ProcessPointer(Screen({15, 0}), true);
    events->ProcessPointer(Screen({15, 20}), true);
    events->ProcessPointer(Screen({15, 20}), false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"pad.beginDrag", "pad.drag", "pad.drag", "pad.up", "pad.click",
                                                "pad.endDrag"}));
    EXPECT_NEAR(r->dragged.x, 10.f, 1e-4f);  // moves since the last event, not since the press
    EXPECT_NEAR(r->dragged.y, 20.f, 1e-4f);
}

TEST_F(EventSystemTest, DraggingAListUnderAButtonCancelsTheButtonsClick) {
    RectTransform* view = Element("view", {0, 0}, {300, 200});
    view->gameObject().AddComponent<Image>();
    view->gameObject().AddComponent<RectMask2D>();
    RectTransform* content = Element("content", {0, 0}, {300, 600}, &view->transform());
    // With pivot and anchors at the top edge, an anchored y of 0 is the top of the list, and
    // scrolling down raises y.
    content->SetPivot({0.5f, 1.f});
    content->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    content->SetAnchoredPosition({0, 0});
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->content = Ref<RectTransform>(content);
    scroll->horizontal = false;
    Button* row = MakeButton("row", {0, -50}, {280, 60}, &content->transform());
    // Measures the -50 from the content's top edge. The row then spans y 20 to 80 in the view's
    // -100 to 100, so the press at 40 lands on it.
    row->transform().GetComponent<RectTransform>()->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    int clicks = 0;
    row->onClick.Add([&] { ++clicks; });
    float before = scroll->verticalNormalizedPosition();
    EXPECT_NEAR(before, 1.f, 1e-4f);  // at the top
    events->ProcessPointer(Screen({0, 40}), true);
    // 20 px from the press exceeds the threshold, so the scroll drag starts here, at 60.
    events->ProcessPointer(Screen({0, 60}), true);
    events->ProcessPointer(Screen({0, 140}), true);
    events->ProcessPointer(Screen({0, 140}), false);
    EXPECT_EQ(clicks, 0);
    // The drag counts from where it began (past the threshold), so 80 of the 100 px.
    EXPECT_NEAR(content->anchoredPosition().y, 80.f, 1e-3f);
    // The content is 600 high in a 200 view, leaving 400 to scroll: 1 - 80 / 400 = 0.8. The row
    // has moved up to span 100 to 160.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.8f, 1e-3f);
    // The row is now above the viewport: masked out.
    EXPECT_FALSE(events->Click(row->gameObject()));
    scroll->SetVerticalNormalizedPosition(1.f);
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 1e-3f);
    // A plain click on the row still works.
    EXPECT_TRUE(events->Click(row->gameObject()));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, MaskedOutPartsTakeNoHits) {
    RectTransform* view = Element("view", {0, 0}, {200, 100});
    view->gameObject().AddComponent<RectMask2D>();
    Button* inside = MakeButton("inside", {0, 0}, {100, 40}, &view->transform());
    Button* outside = MakeButton("outside", {0, 200}, {100, 40}, &view->transform());
    EXPECT_TRUE(events->Click(inside->gameObject()));
    // The view reaches only to y = 50 while this button spans 180 to 220, so the parent's mask
    // removes it from hit testing although it is active.
    EXPECT_FALSE(events->Click(outside->gameObject()));
    EXPECT_TRUE(events->RaycastAll(Screen({0, 200})).empty());
}

TEST_F(EventSystemTest, PressingElsewhereClearsTheSelection) {
    Button* a = MakeButton("a", {0, 0});
    events->SetSelectedGameObject(&a->gameObject());
    // A press over nothing is enough to deselect; pressing the button below selects it again.
    events->ClickAt(Screen({0, 300}));  // empty space
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    events->Click(a->gameObject());
    EXPECT_EQ(events->currentSelectedGameObject(), &a->gameObject());
}

TEST_F(EventSystemTest, SelectionOfAHiddenObjectReadsAsNone) {
    Button* a = MakeButton("a", {0, 0});
    a->Select();
    EXPECT_EQ(events->currentSelectedGameObject(), &a->gameObject());
    EXPECT_EQ(a->currentSelectionState(), SelectionState::Selected);
    a->gameObject().SetActive(false);
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    // Hiding drops the selection for good: showing the object again does not bring it back.
    a->gameObject().SetActive(true);
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, NonInteractableButtonTakesHitsButDoesNotClick) {
    Button* below = MakeButton("below", {0, 0});
    Button* b = MakeButton("b", {0, 0});
    int clicks = 0, belowClicks = 0;
    b->onClick.Add([&] { ++clicks; });
    below->onClick.Add([&] { ++belowClicks; });
    b->SetInteractable(false);
    events->ClickAt(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    // The disabled button still absorbs the hit, so the click does not fall through to the one
    // below.
    EXPECT_EQ(belowClicks, 0);
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Disabled);
    auto* group = GameObject::Create("group", &canvas->transform());
    group->AddComponent<RectTransform>();
    group->AddComponent<CanvasGroup>()->interactable = false;
    // Its own flag is on again, so the false result after reparenting comes from the group above
    // it.
    b->SetInteractable(true);
    b->transform().SetParent(&group->transform(), true);
    EXPECT_FALSE(b->IsInteractable());
    events->ClickAt(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, HandlerDestroyingItsObjectMidClickIsSafe) {
    Button* b = MakeButton("b", {0, 0});
    // The object disappears while its click is being delivered. The next pointer frame then runs
    // on state kept from that press and must cope with the target being gone.
    b->onClick.Add([&] { world.DestroyImmediate(&b->gameObject()); });
    events->ClickAt(Screen({0, 0}));
    events->ProcessPointer(Screen({10, 0}), false);
    EXPECT_TRUE(events->RaycastAll(Screen({0, 0})).empty());
}

}  // namespace
