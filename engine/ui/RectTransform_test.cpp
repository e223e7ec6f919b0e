/*
 * Checks rectangle layout and the screen and overlap helpers against hand-computed pixels. The
 * tests build elements on the fixture's overlay canvas, 1280 by 720, so its centre is (640, 360).
 * They change fields or the Transform and then query, which also exercises the layout on demand,
 * as no test asks for an update explicitly.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/support/UITestKit.h"

using namespace engine;
using engine::uitest::UIFixture;

namespace {

struct RectTransformTest : UIFixture {};

// The tolerance of a thousandth of a unit absorbs float rounding in the matrix and scale steps.
void ExpectVec(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST_F(RectTransformTest, OverlayCanvasWorldSpaceIsScreenPixels) {
    auto& root = canvas->rectTransform();
    ExpectVec(root.rect().size(), {1280.f, 720.f});
    auto c = root.GetWorldCorners();
    ExpectVec(Vector2(c[0]), {0.f, 0.f});
    ExpectVec(Vector2(c[2]), {1280.f, 720.f});

    // The element is anchored at the canvas centre: (640, 360) + (100, -50) puts its pivot at
    // (740, 310), and half its size, (100, 50), reaches to the corners.
    RectTransform* e = Element("e", {100.f, -50.f}, {200.f, 100.f});
    auto w = e->GetWorldCorners();
    ExpectVec(Vector2(w[0]), {640.f, 260.f});  // bottom-left
    ExpectVec(Vector2(w[2]), {840.f, 360.f});  // top-right
    ExpectVec(Vector2(e->transform().position()), {740.f, 310.f});
}

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        Vector2 amin, amax, pivot, pos, size;
        Vector2 worldMin, worldMax;
    };
    // In the first row the anchor is at pixel (0, 720) and the pivot lands on (10, 710); the
    // rectangle extends 100 right and 50 down from there, giving (10, 660) to (110, 710). In the
    // second, the pivot is at (1220, 30) with half sizes 50 and 20.
    const Case cases[] = {
        // Top-left corner, pivot top-left, 10 px in.
        {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {10, 660}, {110, 710}},
        // Bottom-right corner, centred pivot.
        {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-60, 30}, {100, 40}, {1170, 10}, {1270, 50}},
        // Stretched over the whole canvas, 20 px in on each side.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20}, {1260, 700}},
        // Stretched across the top, 80 high.
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 640}, {1280, 720}},
    };
    for (const Case& c : cases) {
        RectTransform* e = Element("e", {0, 0}, {10, 10});
        e->SetAnchors(c.amin, c.amax);
        e->SetPivot(c.pivot);
        e->SetAnchoredPosition(c.pos);
        e->SetSizeDelta(c.size);
        // Corners 0 and 2 are opposite, so together they fix both position and size.
        auto w = e->GetWorldCorners();
        ExpectVec(Vector2(w[0]), c.worldMin);
        ExpectVec(Vector2(w[2]), c.worldMax);
    }
}

TEST_F(RectTransformTest, OffsetsAndSizeWithCurrentAnchors) {
    RectTransform* e = Element("e", {0, 0}, {0, 0});
    e->SetAnchors({0, 0}, {1, 1});
    e->SetOffsetMin({10, 20});
    e->SetOffsetMax({-30, -40});
    // The insets add up per axis: 10 + 30 across and 20 + 40 up.
    ExpectVec(e->rect().size(), {1280 - 40, 720 - 60});
    ExpectVec(e->offsetMin(), {10, 20});
    ExpectVec(e->offsetMax(), {-30, -40});
    e->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 100);
    EXPECT_NEAR(e->rect().height, 100.f, 1e-3f);
    // The anchors span the full height of 720, so a height of 100 needs a delta of -620.
    EXPECT_NEAR(e->sizeDelta().y, -620.f, 1e-3f);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform* e = Element("e", {0, 0}, {50, 50});
    // With both anchors at the canvas's lower-left corner, the anchored position equals the screen
    // pixel, so the same numbers are expected from both queries below.
    e->SetAnchors({0, 0}, {0, 0});
    e->SetAnchoredPosition({100, 100});
    // The hand cursor places itself at a screen pixel through its Transform.
    e->transform().SetPosition({300.f, 200.f, 0.f});
    ExpectVec(e->anchoredPosition(), {300, 200});
    ExpectVec(Vector2(e->worldCenter()), {300, 200});
}

TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPositionRelativeToAnchors) {
    RectTransform* panel = Element("panel", {0, 0}, {400, 200});
    RectTransform* child = Element("child", {0, 0}, {20, 20}, &panel->transform());
    child->SetAnchors({1, 1}, {1, 1});
    child->SetAnchoredPosition({-10, -10});
    // The panel's upper-right corner is at (840, 460), and the child sits 10 in from it on both
    // axes. Growing the panel to 600 by 300 moves that corner to (940, 510).
    ExpectVec(Vector2(child->worldCenter()), {640 + 200 - 10, 360 + 100 - 10});
    panel->SetSizeDelta({600, 300});
    ExpectVec(Vector2(child->worldCenter()), {640 + 300 - 10, 360 + 150 - 10});
    // The shift caused by the parent must not be mistaken for a move of the child's own Transform.
    ExpectVec(child->anchoredPosition(), {-10, -10});
}

TEST_F(RectTransformTest, ScreenSizeAndScalerDriveTheCanvas) {
    auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {640, 360};
    scaler->matchWidthOrHeight = 0.5f;
    // Both axes give the same ratio, 1280 / 640 and 720 / 360, so the result is 2 however width
    // and height are weighted.
    EXPECT_NEAR(canvas->scaleFactor(), 2.f, 1e-4f);
    ExpectVec(canvas->rectTransform().rect().size(), {640, 360});
    RectTransform* e = Element("e", {10, 0}, {100, 50});
    auto w = e->GetWorldCorners();
    // Canvas units count double on screen: the offset of 10 becomes 20 pixels, and the half size
    // of 50 by 25 becomes 100 by 50.
    ExpectVec(Vector2(w[0]), {640 + 20 - 100, 360 - 50});
    ExpectVec(Vector2(w[2]), {640 + 20 + 100, 360 + 50});

    UISystem::Get().SetScreenSize({1920, 1080});
    EXPECT_NEAR(canvas->scaleFactor(), 3.f, 1e-4f);
    // The ratio is now 1920 / 640 = 3, so the same offset of 10 lands 30 pixels right of the new
    // centre.
    ExpectVec(Vector2(e->worldCenter()), {960 + 30, 540});
}

TEST_F(RectTransformTest, ScreenPointConversionsAndContainment) {
    RectTransform* e = Element("e", {0, 0}, {200, 100});
    // Scaling x by 2 leaves the local width at 200 but covers 400 pixels, from 440 to 840. Pixel
    // 840 therefore maps to local x = 200 / 2 = 100, the right edge.
    e->transform().SetLocalScale({2.f, 1.f, 1.f});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*e, {840.f, 400.f}, nullptr, local));
    ExpectVec(local, {100.f, 40.f});
    // One pixel inside the right and top edges at 840 and 410; the next check is one pixel beyond
    // the right edge.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*e, {839.f, 409.f}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*e, {841.f, 360.f}));
    e->transform().SetLocalEulerAngles({0.f, 0.f, 90.f});
    // Turned a quarter: the long side now runs up the screen.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*e, {640.f, 550.f}));
    // After the turn the element reaches 200 pixels up and down but only 50 to each side, so x =
    // 800 is outside.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*e, {800.f, 360.f}));
}

TEST_F(RectTransformTest, OverlapOfRectanglesTakesRotationIntoAccount) {
    RectTransform* a = Element("a", {0, 0}, {100, 100});
    RectTransform* b = Element("b", {0, 0}, {20, 20});
    struct Case {
        Vector2 pos;
        float angle;
        bool overlaps;
    };
    // The half widths are 50 and 10, so unrotated squares touch at a distance of 60. Turned by 45
    // degrees, the small one reaches 10 * 1.414 = 14.14, and 64 - 14.14 = 49.86 lies just within
    // the edge at 50.
    const Case cases[] = {
        {{0, 0}, 0, true},      // inside
        {{59, 0}, 0, true},     // straddles the right edge
        {{60, 0}, 0, false},    // touches the edge only
        {{75, 0}, 0, false},    // apart
        {{64, 0}, 45, true},    // turned: its corner reaches in
        {{0, 200}, 0, false},
    };
    for (const Case& c : cases) {
        b->SetAnchoredPosition(c.pos);
        b->transform().SetLocalEulerAngles({0, 0, c.angle});
        EXPECT_EQ(RectTransformUtility::Overlaps(*a, *b), c.overlaps) << c.pos.x << "," << c.pos.y << " @" << c.angle;
        // The test plane and the first quad change with the argument order, but the answer must
        // not.
        EXPECT_EQ(RectTransformUtility::Overlaps(*b, *a), c.overlaps);
    }
}

TEST_F(RectTransformTest, ReparentingKeepsWorldPositionWhenAsked) {
    RectTransform* panel = Element("panel", {200, 0}, {400, 200});
    RectTransform* e = Element("e", {-100, 50}, {20, 20});
    Vector3 before = e->worldCenter();
    e->transform().SetParent(&panel->transform(), true);
    ExpectVec(Vector2(e->worldCenter()), Vector2(before));
    // The element stays at (540, 410) while its new parent is centred at (840, 360), so the
    // adopted offset is (-300, 50).
    ExpectVec(e->anchoredPosition(), {-300, 50});
    e->transform().SetParent(&canvas->transform(), false);
    // Without keeping the world position, the local offset survives and the element moves on
    // screen instead.
    ExpectVec(e->anchoredPosition(), {-300, 50});
    ExpectVec(Vector2(e->worldCenter()), {640 - 300, 410});
}

}  // namespace
