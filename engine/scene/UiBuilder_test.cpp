// Anchor presets: where an element lands in its parent for each preset.

#include "engine/scene/UiBuilder.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

// One row of the table: the preset and size go in, the lower left corner and drawn size are what
// must come out.
struct Landing {
    AnchorPreset preset;
    Vector2 size;
    Vector2 lowerLeft;  // on the screen
    Vector2 drawnSize;
};

}  // namespace

TEST(AnchorPreset, PutsTheElementsPointOnTheParentsAndStretchesAlongEdges) {
    World world;
    // The expected corners follow from this size: the screen's centre is 640, 360, and the parent,
    // 400 x 200, is centred on it.
    UISystem::Get().SetScreenSize({1280.f, 720.f});
    auto* canvas = Make("Canvas").Add<Canvas>();
    // The parent spans x 440..840 and y 260..460 on the screen.
    auto parent = MakeUi("Parent", &canvas->transform()).At({0, 0}, {400, 200});
    // Moves right by 10 and down by 20, as y grows upwards.
    const Vector2 offset(10, -20);
    // TopLeft: the parent's corner 440, 460 plus the offset is 450, 440, and 50 of height below
    // that gives a lower edge at 390. StretchTop: the width is 400 - 20 = 380, centred on 640 + 10
    // = 650, so the left edge is at 460.
    const Landing cases[] = {
        {AnchorPreset::TopLeft, {100, 50}, {450, 390}, {100, 50}},
        {AnchorPreset::Top, {100, 50}, {600, 390}, {100, 50}},
        {AnchorPreset::TopRight, {100, 50}, {750, 390}, {100, 50}},
        {AnchorPreset::Left, {100, 50}, {450, 315}, {100, 50}},
        {AnchorPreset::Center, {100, 50}, {600, 315}, {100, 50}},
        {AnchorPreset::Right, {100, 50}, {750, 315}, {100, 50}},
        {AnchorPreset::BottomLeft, {100, 50}, {450, 240}, {100, 50}},
        {AnchorPreset::Bottom, {100, 50}, {600, 240}, {100, 50}},
        {AnchorPreset::BottomRight, {100, 50}, {750, 240}, {100, 50}},
        {AnchorPreset::StretchTop, {-20, 50}, {460, 390}, {380, 50}},
        {AnchorPreset::StretchBottom, {-20, 50}, {460, 240}, {380, 50}},
        {AnchorPreset::StretchLeft, {100, -20}, {450, 250}, {100, 180}},
        {AnchorPreset::StretchRight, {100, -20}, {750, 250}, {100, 180}},
    };
    for (const Landing& c : cases) {
        // Names the preset's number in a failure message, since the rows share the same checks.
        SCOPED_TRACE(static_cast<int>(c.preset));
        auto e = MakeUi("Element", parent).Anchor(c.preset, offset, c.size);
        // Corner 0 is the lower left and corner 2 the one diagonally opposite, so their difference
        // is the drawn size.
        const auto corners = e.rect()->GetWorldCorners();
        EXPECT_FLOAT_EQ(corners[0].x, c.lowerLeft.x);
        EXPECT_FLOAT_EQ(corners[0].y, c.lowerLeft.y);
        EXPECT_FLOAT_EQ(corners[2].x - corners[0].x, c.drawnSize.x);
        EXPECT_FLOAT_EQ(corners[2].y - corners[0].y, c.drawnSize.y);
    }
}

TEST(AnchorPreset, AGivenPivotPlacesTheElementByThatPoint) {
    World world;
    // Set again so that the numbers below do not depend on the other test having run.
    UISystem::Get().SetScreenSize({1280.f, 720.f});
    auto* canvas = Make("Canvas").Add<Canvas>();
    auto parent = MakeUi("Parent", &canvas->transform()).At({0, 0}, {400, 200});
    // Centred 36 above the middle of the bottom edge (y 260).
    auto e = MakeUi("Button", parent).Anchor(AnchorPreset::Bottom, {0.5f, 0.5f}, {0, 36}, {230, 56});
    EXPECT_EQ(e.rect()->pivot(), Vector2(0.5f, 0.5f));
    const Vector3 centre = e.rect()->worldCenter();
    EXPECT_FLOAT_EQ(centre.x, 640.f);
    // 260 + 36 = 296. With the preset's own pivot on the lower edge, the centre would be half the
    // height further up, at 324.
    EXPECT_FLOAT_EQ(centre.y, 296.f);
}
