// What the renderer reads (the draw list), layout groups and 2D trigger contacts.

#include "engine/geom/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UITrigger.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/UITestKit.h"

using namespace engine;

namespace {

struct UITreeTest : uitest::UIFixture {};

// Two canvases put four graphics in the list: "behind" from the back canvas, then the panel's
// image, the bar and the label. The two switched-off images must not appear, and the indices below
// rely on this order.
TEST_F(UITreeTest, DrawListIsInDrawOrderWithGroupAlphaAndClips) {
    auto* back = GameObject::Create("BackCanvas")->AddComponent<Canvas>();
    // This canvas is created after the fixture's own, so creation order alone would not put its
    // image at index 0.
    back->sortingOrder = -3;
    auto* behind = GameObject::Create("behind", &back->transform());
    behind->AddComponent<RectTransform>()->SetSizeDelta({50, 50});
    behind->AddComponent<Image>()->sprite = "bg";

    RectTransform* panel = Element("panel", {0, 0}, {200, 100});
    // The group sits on the panel itself, so its alpha applies both to the panel's own image and
    // to the bar and label below it.
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    panel->gameObject().AddComponent<RectMask2D>();
    Image* bg = panel->gameObject().AddComponent<Image>();
    bg->color = {1, 0, 0, 0.8f};
    // At 400 the bar is twice as wide as the panel that masks it, so the clip rectangle and the
    // bar's own corners must come out different.
    Image* bar = MakeImage("bar", {0, 0}, {400, 20}, &panel->transform());
    bar->type = ImageType::Filled;
    bar->SetFillAmount(0.25f);
    auto* text = Element("text", {0, 30}, {100, 30}, &panel->transform())->gameObject().AddComponent<Label>();
    // The tag is markup, not text: it leaves a single run whose colour is green. The group's 0.5
    // then lowers that run's alpha, as it does for images.
    text->SetText("<color=#00FF00>ok</color>");
    Image* hidden = MakeImage("hidden", {0, 0}, {10, 10}, &panel->transform());
    // An inactive object and a disabled component are separate ways to switch an image off, so
    // each gets its own image here.
    hidden->gameObject().SetActive(false);
    Image* off = MakeImage("off", {0, 0}, {10, 10}, &panel->transform());
    off->SetEnabled(false);

    auto list = UISystem::Get().BuildDrawList();
    // A fatal check, because the lines below index up to 3 and would read past the end of a
    // shorter list.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].sprite, "bg");  // the lower canvas first
    EXPECT_EQ(list[1].graphic, bg);
    EXPECT_FLOAT_EQ(list[1].color.a, 0.4f);  // 0.8 × the group's 0.5
    EXPECT_EQ(list[2].graphic, bar);
    EXPECT_EQ(list[2].imageType, ImageType::Filled);
    EXPECT_FLOAT_EQ(list[2].fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(list[2].color.a, 0.5f);
    ASSERT_TRUE(list[2].clipped);
    // The panel is centred at (640, 360), so its lower left corner is at 640 - 100 = 540 and 360 -
    // 50 = 310.
    EXPECT_EQ(list[2].clipRect, Rect(540, 310, 200, 100));  // the panel, in pixels
    EXPECT_NEAR(list[2].corners[0].x, 440.f, 1e-3f);       // the bar itself is wider
    EXPECT_EQ(list[3].kind, UIDrawItem::Kind::Label);
    ASSERT_EQ(list[3].runs.size(), 1u);
    EXPECT_EQ(list[3].runs[0].color, Color(0, 1, 0, 0.5f));
    // Depth runs on across both canvases instead of starting again at 0 for the second one.
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].depth, static_cast<int>(i));

    group->ignoreParentGroups = false;
    auto* inner = bar->gameObject().AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    // The bar now has a group of its own. If the panel's group still counted, its alpha would be
    // 0.5 × 0.5 = 0.25.
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(UISystem::Get().BuildDrawList()[2].color.a, 0.5f);  // the panel's 0.5 no longer counts
}

TEST_F(UITreeTest, ImageMaterialParametersReachTheRenderer) {
    Image* left = MakeImage("fistL", {-100, 0}, {80, 80});
    Image* right = MakeImage("fistR", {100, 0}, {80, 80});
    auto flash = std::make_shared<Material>("Flash", "UI/Flash");
    flash->DefineFloat("_FlashValue", 0.f);
    flash->DefineColor("_FlashColor", Color::white());
    left->material = right->material = flash;  // both fists flash together
    // Set after the material was handed to both images. They share one object, so the new value
    // must show through each of them without assigning it again.
    flash->SetFloat("_FlashValue", 0.7f);
    auto list = UISystem::Get().BuildDrawList();
    ASSERT_EQ(list.size(), 2u);
    // The material is checked for null first, since the calls below go through the pointer.
    ASSERT_TRUE(list[0].material);
    EXPECT_EQ(list[0].material, list[1].material);
    EXPECT_FLOAT_EQ(list[1].material->GetFloat("_FlashValue"), 0.7f);
    // Drops the left image's reference alone; the right image and the local pointer still hold the
    // material. Item 0 is the left image because it was created first.
    left->material.reset();
    EXPECT_FALSE(UISystem::Get().BuildDrawList()[0].material);
}

TEST_F(UITreeTest, TransitionTintsTheTargetGraphic) {
    Button* b = MakeButton("b", {0, 0});
    Image* img = b->gameObject().GetComponent<Image>();
    b->colors.highlightedColor = {1, 1, 0, 1};
    b->colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    // The pointer is over the button but not pressed, which gives the highlighted state.
    events->ProcessPointer(Screen({0, 0}), false);
    world.Step(1 / 60.f);
    EXPECT_EQ(UISystem::Get().BuildDrawList()[0].color, Color(1, 1, 0, 1));
    b->SetInteractable(false);
    // Read straight after the call with no step between, so the disabled tint has to reach the
    // image at once.
    EXPECT_EQ(img->drawColor(), Color(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST_F(UITreeTest, VerticalListWithFitterGrowsWithItsRows) {
    RectTransform* list = Element("list", {0, 0}, {300, 0});
    // Anchors and pivot all sit at the top centre, so the list hangs from (640, 720). When the
    // fitter changes its height the top edge stays put and the list grows downwards.
    list->SetAnchors({0.5f, 1}, {0.5f, 1});
    list->SetPivot({0.5f, 1});
    auto* v = list->gameObject().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: 10 at the sides, 5 above and below.
    v->padding = {10, 10, 5, 5};
    v->spacing = 4;
    v->childControlWidth = true;
    v->childForceExpandHeight = false;
    auto* fit = list->gameObject().AddComponent<ContentSizeFitter>();
    fit->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) Element("row" + std::to_string(i), {0, 0}, {50, 40}, &list->transform());
    // Lays the list out now, so the sizes can be checked without a world step.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*list);
    // Two gaps lie between three rows, which gives 5 + 120 + 8 + 5 = 138.
    EXPECT_FLOAT_EQ(list->rect().height, 5 + 3 * 40 + 2 * 4 + 5);
    auto* row2 = list->transform().GetChild(2)->gameObject().GetComponent<RectTransform>();
    auto c = row2->GetWorldCorners();
    // Each row above takes 40 plus a gap of 4, so the third row starts 88 below the padding, at
    // 627.
    EXPECT_NEAR(c[1].y, 720 - 5 - 2 * 44, 1e-3f);  // top of the third row
    EXPECT_NEAR(c[0].x, 640 - 150 + 10, 1e-3f);    // stretched to the padding
    EXPECT_NEAR(c[2].x, 640 + 150 - 10, 1e-3f);
    // A row added later is laid out before the next draw.
    Element("row3", {0, 0}, {50, 40}, &list->transform());
    // There is no explicit rebuild this time: the step alone has to notice the new child. Four
    // rows and three gaps give 5 + 160 + 12 + 5 = 182.
    world.Step(1 / 60.f);
    EXPECT_FLOAT_EQ(list->rect().height, 5 + 4 * 40 + 3 * 4 + 5);
}

TEST_F(UITreeTest, HorizontalRowAlignsAndExpands) {
    RectTransform* row = Element("row", {0, 0}, {400, 100});
    auto* h = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    h->spacing = 20;
    // With expansion off, the spare width stays outside the children, and the alignment decides
    // where it goes.
    h->childForceExpandWidth = false;
    h->childForceExpandHeight = false;
    h->childAlignment = TextAnchor::MiddleCenter;
    RectTransform* a = Element("a", {0, 0}, {100, 40}, &row->transform());
    RectTransform* b = Element("b", {0, 0}, {60, 60}, &row->transform());
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    // 180 wide in all, centred in 400: starts 110 in from the left edge at 440.
    EXPECT_NEAR(a->GetWorldCorners()[0].x, 440 + 110, 1e-3f);
    // The second child starts after the first one's 100 and the spacing of 20, at 670.
    EXPECT_NEAR(b->GetWorldCorners()[0].x, 440 + 110 + 120, 1e-3f);
    EXPECT_NEAR(a->worldCenter().y, 360, 1e-3f);
    h->childForceExpandWidth = true;
    // The group now sets the widths too. The children become 210 and 170, which with the gap of 20
    // fill the 400 exactly.
    h->childControlWidth = true;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    EXPECT_NEAR(a->rect().width, 100 + 110, 1e-3f);  // spare 220 shared by two
    EXPECT_NEAR(b->rect().width, 60 + 110, 1e-3f);
}

TEST_F(UITreeTest, GridFillsRowsFromTheTopLeft) {
    RectTransform* grid = Element("grid", {0, 0}, {250, 300});
    auto* g = grid->gameObject().AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 10};
    std::vector<RectTransform*> cells;
    // The cells are made 1 by 1 so that a size of 100 by 50 can have come from the grid alone.
    // They share a name, so the test keeps their pointers.
    for (int i = 0; i < 5; ++i) cells.push_back(Element("c", {0, 0}, {1, 1}, &grid->transform()));
    LayoutRebuilder::ForceRebuildLayoutImmediate(*grid);
    // Two columns fit in 250.
    auto tl = [](RectTransform* r) { return Vector2(r->GetWorldCorners()[1]); };
    // The grid's top left corner is (640 - 125, 360 + 150). Columns then step by 100 + 10 to the
    // right and rows by 50 + 10 downwards. Three columns would need 320, more than the 250
    // available.
    EXPECT_EQ(tl(cells[0]), Vector2(515, 510));
    EXPECT_EQ(tl(cells[1]), Vector2(625, 510));
    EXPECT_EQ(tl(cells[2]), Vector2(515, 450));
    EXPECT_EQ(tl(cells[4]), Vector2(515, 390));
    EXPECT_EQ(cells[3]->rect().size(), Vector2(100, 50));
    // Two columns make 100 + 10 + 100 = 210, and five cells need three rows: 3 × 50 + 2 × 10 =
    // 170.
    EXPECT_EQ(g->PreferredSize(), Vector2(210, 170));
}

// Logs contacts as text in the order they arrive. The other object's name goes into the string
// during the call, so an entry can still be read after that object is destroyed.
struct Contacts : Component, IUITriggerHandler {
    std::vector<std::string> log;
    void OnUITriggerEnter(UITrigger& o) override { log.push_back("enter " + o.gameObject().name()); }
    void OnUITriggerExit(UITrigger& o) override { log.push_back("exit " + o.gameObject().name()); }
};

TEST_F(UITreeTest, UITriggersReportEnterAndExitOnce) {
    RectTransform* zone = Element("zone", {0, 0}, {100, 100});
    zone->gameObject().AddComponent<UITrigger>();
    auto* zoneLog = zone->gameObject().AddComponent<Contacts>();
    RectTransform* marker = Element("marker", {-200, 0}, {40, 40});
    auto* markerTrigger = marker->gameObject().AddComponent<UITrigger>();
    auto* markerLog = marker->gameObject().AddComponent<Contacts>();

    // The zone reaches 50 from its centre and the marker 20, so they overlap while x is between
    // -70 and 70. That holds for the seven stops from -60 to 60, yet each side must log a single
    // enter.
    for (float x = -200; x <= 200; x += 20) {
        marker->SetAnchoredPosition({x, 0});
        world.Step(1 / 60.f);
    }
    EXPECT_EQ(markerLog->log, (std::vector<std::string>{"enter zone", "exit zone"}));
    EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"enter marker", "exit marker"}));

    marker->SetAnchoredPosition({0, 0});
    world.Step(1 / 60.f);
    EXPECT_TRUE(markerTrigger->IsTouching(*zone->gameObject().GetComponent<UITrigger>()));
    // The marker's trigger and log go with it, so from here on the test reads the zone's log
    // alone. Its four entries are the first pass, the second enter and this exit.
    world.Destroy(&marker->gameObject());  // a destroyed marker ends its contact
    world.Step(1 / 60.f);
    EXPECT_EQ(zoneLog->log.back(), "exit marker");
    EXPECT_EQ(zoneLog->log.size(), 4u);
}

}  // namespace

namespace {

// After a layout that changed nothing the tree is left alone; a row that grows or comes into
// view later is still laid out before the next draw.
TEST_F(UITreeTest, ASettledListIsLaidOutAgainWhenARowChanges) {
    RectTransform* list = Element("list", {0, 0}, {300, 0});
    list->SetAnchors({0.5f, 1}, {0.5f, 1});
    list->SetPivot({0.5f, 1});
    auto* v = list->gameObject().AddComponent<VerticalLayoutGroup>();
    v->childForceExpandHeight = false;
    auto* fit = list->gameObject().AddComponent<ContentSizeFitter>();
    fit->verticalFit = FitMode::PreferredSize;
    RectTransform* rows[2] = {Element("row0", {0, 0}, {50, 40}, &list->transform()),
                              Element("row1", {0, 0}, {50, 40}, &list->transform())};
    // Several steps let the layout settle first, so the changes below have to wake a list that had
    // nothing left to do. Two rows of 40 give 80.
    for (int i = 0; i < 3; ++i) world.Step(1 / 60.f);
    EXPECT_FLOAT_EQ(list->rect().height, 80.f);
    rows[1]->SetSizeDelta({50, 70});
    world.Step(1 / 60.f);
    EXPECT_FLOAT_EQ(list->rect().height, 110.f) << "a resized row";
    // An inactive row takes no space, which leaves the 70 of the other row.
    rows[0]->gameObject().SetActive(false);
    world.Step(1 / 60.f);
    EXPECT_FLOAT_EQ(list->rect().height, 70.f) << "a hidden row";
    rows[0]->gameObject().SetActive(true);
    world.Step(1 / 60.f);
    EXPECT_FLOAT_EQ(list->rect().height, 110.f) << "the row shown again";
}

// The root canvas is kept between looks; it follows a canvas moved under another and one
// above it switched off.
TEST_F(UITreeTest, TheRootCanvasFollowsReparentingAndSwitches) {
    auto* outer = GameObject::Create("Outer")->AddComponent<Canvas>();
    auto* inner = GameObject::Create("Inner")->AddComponent<Canvas>();
    // Asked before the move, so there is already a kept answer that the new parent has to replace.
    EXPECT_EQ(inner->rootCanvas(), inner);
    inner->transform().SetParent(&outer->transform(), false);
    EXPECT_EQ(inner->rootCanvas(), outer);
    EXPECT_FALSE(inner->isRootCanvas());
    // A disabled canvas does not count as a root, so the inner one becomes its own root until the
    // outer one is enabled again.
    outer->SetEnabled(false);
    EXPECT_EQ(inner->rootCanvas(), inner);
    outer->SetEnabled(true);
    EXPECT_EQ(inner->rootCanvas(), outer);
}

}  // namespace
