/*
 * Paints elements without a GPU and checks the vertices, indices and draw commands that come out.
 * Each test builds items with Box or Text, sends them through the fixture's Paint, and reads the
 * resulting list with helpers that pick out shapes by vertex colour. The painted list belongs to
 * the ImGui context and is reused by the next Paint, so results must be read before painting
 * again. Expected positions are flipped with the display height, because items have y up and the
 * list has y down.
 */
#include "engine/render/UiPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/geom/Material.h"
#include "engine/render/UiFonts.h"
#include "engine/ui/RichText.h"

namespace engine {
namespace {

constexpr float kW = 400.f, kH = 300.f;

// Paints elements headless into ImGui's background list and reads back what was made.
class UiPainterTest : public ::testing::Test {
protected:
    // A fresh context per test means a fresh font atlas as well. Anti-aliasing is off so that
    // ImGui adds no fringe vertices that would widen measured bounds.
    void SetUp() override {
        context = ImGui::CreateContext();
        ImGui::GetStyle().AntiAliasedFill = false;
        ImGui::GetStyle().AntiAliasedLines = false;
        // NewFrame needs a valid display size, and the background list's own clip rectangle comes
        // from it, so a mask inside the display is not cut further.
        ImGui::GetIO().DisplaySize = ImVec2(kW, kH);
        // A null name keeps ImGui from reading or writing a settings file.
        ImGui::GetIO().IniFilename = nullptr;
    }
    void TearDown() override { ImGui::DestroyContext(context); }

    // Takes a rectangle with y up and lists its corners in the order the painter expects, from
    // bottom-left by way of the top. `size` equals the drawn size, so a label's scale works out as
    // 1.
    static UIDrawItem Box(Rect r, UIDrawItem::Kind kind = UIDrawItem::Kind::Image) {
        UIDrawItem item;
        item.kind = kind;
        item.corners = {Vector3(r.x, r.y, 0), Vector3(r.x, r.y + r.height, 0),
                        Vector3(r.x + r.width, r.y + r.height, 0), Vector3(r.x + r.width, r.y, 0)};
        item.size = {r.width, r.height};
        return item;
    }
    // Text without colour markup is white, which is why the label tests look for kWhite.
    static UIDrawItem Text(Rect r, std::string_view markup, float size = 20.f, TextAnchor a = TextAnchor::UpperLeft) {
        UIDrawItem item = Box(r, UIDrawItem::Kind::Label);
        item.runs = RichText::Parse(markup, Color::white(), size, FontStyle::Normal);
        item.fontSize = size;
        item.alignment = a;
        return item;
    }

    // New characters must be baked before NewFrame, which needs a built atlas and locks it for the
    // frame. The returned list holds its contents until the next call.
    ImDrawList& Paint(const std::vector<UIDrawItem>& items) {
        ImGuiIO& io = ImGui::GetIO();
        if (fonts.Note(items)) {
            fonts.Build(*io.Fonts);
            unsigned char* px = nullptr;
            int w = 0, h = 0;
            io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
            // Any non-null id will do, as nothing here samples the texture.
            io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(1));
        }
        ImGui::NewFrame();
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        UiPainter painter(fonts, sprites);
        for (const UIDrawItem& item : items) painter.Paint(item, list, UiSpace::Overlay(kH));
        ImGui::Render();
        return list;
    }

    struct Box2 {
        // Starts inside out, so the first matching vertex sets all four sides and a box with no
        // match reports empty.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        bool empty() const { return x1 < x0; }
    };
    // Bounds of the vertices of one colour.
    static Box2 Bounds(const ImDrawList& l, ImU32 col) {
        Box2 b;
        for (const ImDrawVert& v : l.VtxBuffer)
            if (v.col == col) {
                b.x0 = std::min(b.x0, v.pos.x);
                b.y0 = std::min(b.y0, v.pos.y);
                b.x1 = std::max(b.x1, v.pos.x);
                b.y1 = std::max(b.y1, v.pos.y);
            }
        return b;
    }
    // Area covered by the triangles of one colour.
    static float Area(const ImDrawList& l, ImU32 col) {
        // Sums half the absolute cross product of two sides per triangle, so winding does not
        // matter. Overlapping triangles would count twice, which also exposes fills that cover a
        // spot more than once.
        float a = 0.f;
        for (int i = 0; i + 2 < l.IdxBuffer.Size; i += 3) {
            const ImDrawVert& p = l.VtxBuffer[l.IdxBuffer[i]];
            const ImDrawVert& q = l.VtxBuffer[l.IdxBuffer[i + 1]];
            const ImDrawVert& r = l.VtxBuffer[l.IdxBuffer[i + 2]];
            // One vertex decides for the triangle, because the painter gives its three corners the
            // same colour.
            if (p.col != col) continue;
            a += std::fabs((q.pos.x - p.pos.x) * (r.pos.y - p.pos.y) - (r.pos.x - p.pos.x) * (q.pos.y - p.pos.y)) *
                 0.5f;
        }
        return a;
    }
    static int CountVertices(const ImDrawList& l, ImU32 col) {
        return static_cast<int>(std::count_if(l.VtxBuffer.begin(), l.VtxBuffer.end(),
                                              [col](const ImDrawVert& v) { return v.col == col; }));
    }
    // Distinct line tops among the glyphs of one colour.
    static int Lines(const ImDrawList& l, ImU32 col) {
        // Reads the buffer as glyph quads of four vertices from its start, so it suits lists that
        // hold text alone.
        std::vector<float> tops;
        for (int i = 0; i + 3 < l.VtxBuffer.Size; i += 4) {
            if (l.VtxBuffer[i].col != col) continue;
            float top = std::min({l.VtxBuffer[i].pos.y, l.VtxBuffer[i + 1].pos.y, l.VtxBuffer[i + 2].pos.y});
            tops.push_back(top);
        }
        std::sort(tops.begin(), tops.end());
        int lines = 0;
        float last = -1e9f;
        // Sorted tops within 8 pixels of a line's first top count as that line, since a small "o"
        // starts lower than a "t". `last` moves when a new line is found, so small differences
        // cannot add up.
        for (float t : tops)
            if (t - last > 8.f) {
                ++lines;
                last = t;
            }
        return lines;
    }

    ImGuiContext* context = nullptr;
    UiFonts fonts;
    // Empty unless a test sets it, in which case images draw in plain colour. Paint copies it into
    // a new painter, so it must be set beforehand.
    SpriteLookup sprites;
};

const ImU32 kRed = IM_COL32(255, 0, 0, 255);
const ImU32 kWhite = IM_COL32(255, 255, 255, 255);

TEST_F(UiPainterTest, AnImageFillsItsRectangleInScreenCoordinates) {
    UIDrawItem panel = Box({50, 40, 200, 100});
    panel.color = Color(0, 0, 1, 0.5f);
    ImDrawList& l = Paint({panel});
    // An alpha of 0.5 is 127.5 in bytes and rounds up to 128.
    const ImU32 col = IM_COL32(0, 0, 255, 128);
    Box2 b = Bounds(l, col);
    // y up on the screen becomes y down in the draw list.
    EXPECT_FLOAT_EQ(b.x0, 50.f);
    EXPECT_FLOAT_EQ(b.x1, 250.f);
    // The rectangle spans y 40 to 140, which on a screen 300 high becomes 160 to 260.
    EXPECT_FLOAT_EQ(b.y0, kH - 140.f);
    EXPECT_FLOAT_EQ(b.y1, kH - 40.f);
    EXPECT_NEAR(Area(l, col), 200.f * 100.f, 0.5f);
}

TEST_F(UiPainterTest, FilledImagesShowTheirFill) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;  // part of the rectangle covered
        float x0, x1, y0, y1;  // expected vertex bounds as parts of the rectangle (y down), -1: any
    };
    // In the first Radial360 row, 0.125 is 45 degrees clockwise from the bottom, up to the
    // bottom-left corner. That is a triangle with two legs of half a side: area 0.125, within the
    // left and lower halves. Half of a Radial90 is the triangle above the diagonal, whose bounds
    // are still the full square.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f, 0.25f, 0.f, 0.25f, 0.f, 1.f},
        {FillMethod::Horizontal, 1, true, 0.25f, 0.25f, 0.75f, 1.f, 0.f, 1.f},
        {FillMethod::Vertical, 0, true, 0.5f, 0.5f, 0.f, 1.f, 0.5f, 1.f},  // the bottom half
        {FillMethod::Vertical, 1, true, 0.5f, 0.5f, 0.f, 1.f, 0.f, 0.5f},  // the top half
        {FillMethod::Radial360, 0, true, 0.125f, 0.125f, 0.f, 0.5f, 0.5f, 1.f},
        {FillMethod::Radial360, 0, true, 0.25f, 0.25f, 0.f, 0.5f, 0.5f, 1.f},   // clockwise from the bottom: left
        {FillMethod::Radial360, 0, false, 0.25f, 0.25f, 0.5f, 1.f, 0.5f, 1.f},  // the other way: right
        {FillMethod::Radial360, 2, true, 0.5f, 0.5f, 0.5f, 1.f, 0.f, 1.f},      // from the top, clockwise: right half
        {FillMethod::Radial360, 0, true, 1.f, 1.f, 0.f, 1.f, 0.f, 1.f},
        {FillMethod::Radial180, 0, true, 0.5f, 0.5f, 0.f, 0.5f, 0.f, 1.f},
        {FillMethod::Radial90, 0, true, 0.5f, 0.5f, 0.f, 1.f, 0.f, 1.f},
        {FillMethod::Radial90, 0, true, 1.f, 1.f, 0.f, 1.f, 0.f, 1.f},
    };
    const Rect r{100, 50, 80, 80};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                        << " clockwise " << c.clockwise << " amount " << c.amount);
        UIDrawItem img = Box(r);
        img.color = Color::red();
        img.imageType = ImageType::Filled;
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.fillAmount = c.amount;
        ImDrawList& l = Paint({img});
        // The tolerance is 1% of the rectangle, here 64 of 6400 square pixels.
        EXPECT_NEAR(Area(l, kRed), c.area * r.width * r.height, r.width * r.height * 0.01f);
        Box2 b = Bounds(l, kRed);
        // The rectangle's upper edge in draw-list coordinates: 300 - 50 - 80 = 170.
        const float top = kH - r.y - r.height;
        EXPECT_NEAR(b.x0, r.x + c.x0 * r.width, 0.5f);
        EXPECT_NEAR(b.x1, r.x + c.x1 * r.width, 0.5f);
        EXPECT_NEAR(b.y0, top + c.y0 * r.height, 0.5f);
        EXPECT_NEAR(b.y1, top + c.y1 * r.height, 0.5f);
    }
}

// Covers three separate early exits: a transparent image, a fill of zero and a transparent text
// run. One stray vertex from any of them fails the test.
TEST_F(UiPainterTest, NothingIsDrawnThatCannotBeSeen) {
    UIDrawItem clear = Box({0, 0, 50, 50});
    clear.color = Color(1, 0, 0, 0);
    UIDrawItem empty = Box({0, 0, 50, 50});
    empty.color = Color::red();
    empty.imageType = ImageType::Filled;
    empty.fillAmount = 0.f;
    UIDrawItem faded = Text({0, 0, 200, 50}, "<color=#FF000000>gone</color>");
    ImDrawList& l = Paint({clear, empty, faded});
    EXPECT_EQ(l.VtxBuffer.Size, 0);
}

TEST_F(UiPainterTest, AGreyMaterialGreysTheImage) {
    UIDrawItem img = Box({0, 0, 50, 50});
    img.color = Color(1, 0, 0, 1);
    auto gray = std::make_shared<Material>("UI Grayscale", "UI/Grayscale");
    img.material = gray;
    ImDrawList& l = Paint({img});
    // Without this the loop below would pass on an empty list.
    ASSERT_GT(l.VtxBuffer.Size, 0);
    for (const ImDrawVert& v : l.VtxBuffer) {
        ImVec4 c = ImGui::ColorConvertU32ToFloat4(v.col);
        EXPECT_FLOAT_EQ(c.x, c.y);
        EXPECT_FLOAT_EQ(c.y, c.z);
        // Red's luminance of 0.299 becomes byte 76, which reads back as about 0.298, hence the
        // tolerance.
        EXPECT_NEAR(c.x, 0.299f, 0.01f);
    }
    EXPECT_TRUE(UiPainter::IsGrayscale(gray.get()));
    EXPECT_FALSE(UiPainter::IsGrayscale(nullptr));
    // Neither the name nor the shader contains either spelling of the word, so the material must
    // not count as grey.
    EXPECT_FALSE(UiPainter::IsGrayscale(std::make_shared<Material>("Flash", "UI/Default").get()));
}

TEST_F(UiPainterTest, RichTextRunsDrawInTheirOwnColours) {
    UIDrawItem label = Text({20, 200, 360, 60}, "<color=red>Stop</color> here");
    ImDrawList& l = Paint({label});
    // Four red glyphs, four white ones (the space has no quad), red first.
    EXPECT_EQ(CountVertices(l, kRed), 4 * 4);
    EXPECT_EQ(CountVertices(l, kWhite), 4 * 4);
    Box2 red = Bounds(l, kRed), white = Bounds(l, kWhite);
    // Separate bounds per colour show that the second run continues to the right of the first.
    EXPECT_LT(red.x1, white.x0);
    EXPECT_GE(red.x0, 20.f);
    // Upper-left: the text starts at the rectangle's top edge.
    EXPECT_NEAR(std::min(red.y0, white.y0), kH - 260.f, 6.f);
}

TEST_F(UiPainterTest, TextIsAlignedInItsRectangle) {
    const Rect r{40, 40, 300, 100};
    const float top = kH - r.y - r.height;
    struct Case {
        TextAnchor anchor;
        float cx, cy;  // expected centre of the text as parts of the rectangle, -1: not checked
    };
    // The lower right case uses -1 for both centres and is checked by its edges further down.
    for (Case c : {Case{TextAnchor::MiddleCenter, 0.5f, 0.5f}, Case{TextAnchor::LowerRight, -1.f, -1.f},
                   Case{TextAnchor::UpperCenter, 0.5f, -1.f}}) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        ImDrawList& l = Paint({Text(r, "Ticket", 24.f, c.anchor)});
        Box2 b = Bounds(l, kWhite);
        ASSERT_FALSE(b.empty());
        if (c.cx >= 0) {
            EXPECT_NEAR((b.x0 + b.x1) * 0.5f, r.x + c.cx * r.width, 3.f);
        }
        if (c.cy >= 0) {
            // Looser than the horizontal check because the line's box is centred, not the visible
            // letters, and the two differ by the room kept for descenders.
            EXPECT_NEAR((b.y0 + b.y1) * 0.5f, top + c.cy * r.height, 6.f);
        }
        if (c.anchor == TextAnchor::LowerRight) {
            EXPECT_NEAR(b.x1, r.x + r.width, 3.f);
            // "Ticket" has no descenders, so its ink ends at the base line, a little above the
            // rectangle's bottom edge.
            EXPECT_GT(b.y1, top + r.height - 12.f);
            EXPECT_LE(b.y1, top + r.height + 1.f);
        }
    }
}

TEST_F(UiPainterTest, LongTextWrapsAtTheRectanglesWidth) {
    const Rect narrow{10, 10, 120, 200};
    UIDrawItem wrapped = Text(narrow, "one two three four five six");
    ImDrawList& l = Paint({wrapped});
    EXPECT_GE(Lines(l, kWhite), 3);
    Box2 b = Bounds(l, kWhite);
    // A glyph's bearing may reach a pixel past its pen position.
    EXPECT_GE(b.x0, narrow.x - 1.f);
    EXPECT_LE(b.x1, narrow.x + narrow.width + 1.f);

    // The same label with wrapping off must stay on one line and run past the narrow rectangle.
    // The checks on `l` come first because this Paint reuses that list.
    UIDrawItem oneLine = wrapped;
    oneLine.wordWrap = false;
    EXPECT_EQ(Lines(Paint({oneLine}), kWhite), 1);

    // A <br> tag and a raw newline each start a line; the rectangle is wide enough that wrapping
    // adds none.
    EXPECT_EQ(Lines(Paint({Text({10, 10, 300, 200}, "first<br>second\nthird")}), kWhite), 3);
}

// Japanese and Chinese put no spaces between words; a line breaks between any two characters.
TEST_F(UiPainterTest, TextWithoutSpacesInJapaneseWrapsBetweenCharacters) {
    const Rect narrow{10, 10, 120, 300};
    // The text has no spaces, so if breaking depended on them it would be one long piece on a
    // single line.
    ImDrawList& l = Paint({Text(narrow, "切符を一枚ください。現金でお願いします。")});
    EXPECT_GE(Lines(l, kWhite), 3);
    Box2 b = Bounds(l, kWhite);
    EXPECT_LE(b.x1, narrow.x + narrow.width + 1.f);
    EXPECT_GT(Area(l, kWhite), 0.f);
}

TEST_F(UiPainterTest, SizeAndCanvasScaleMakeGlyphsBigger) {
    // Measures the visible height of the letter, and returns a number so that the next Paint
    // cannot disturb it.
    auto glyphHeight = [&](const UIDrawItem& item) {
        Box2 b = Bounds(Paint({item}), kWhite);
        return b.y1 - b.y0;
    };
    const Rect r{10, 10, 380, 200};
    const float base = glyphHeight(Text(r, "H", 20.f));
    // The tolerance allows for the two sizes using different baked faces, whose outlines are
    // rasterised separately.
    EXPECT_NEAR(glyphHeight(Text(r, "<size=40>H</size>", 20.f)), base * 2.f, base * 0.2f);
    // The same label on a canvas scaled by 2: its rectangle and its text double.
    UIDrawItem scaled = Text({10, 10, 380, 200}, "H", 20.f);
    // The corners are still 380 apart, so the painter derives a scale of 380 / 190 = 2 and draws
    // the size 20 text at 40.
    scaled.size = {190, 100};
    scaled.scale = 2.f;
    EXPECT_NEAR(glyphHeight(scaled), base * 2.f, base * 0.2f);
}

TEST_F(UiPainterTest, MasksClipTheirElements) {
    UIDrawItem img = Box({0, 0, 400, 300});
    img.color = Color::red();
    img.clipped = true;
    img.clipRect = Rect(10, 20, 100, 50);
    ImDrawList& l = Paint({img});
    // Guards against a list with no drawing commands, for which the loop would check nothing.
    bool found = false;
    for (const ImDrawCmd& cmd : l.CmdBuffer) {
        // Changing the clip rectangle can leave commands with no elements, whose clip says nothing
        // about the image.
        if (cmd.ElemCount == 0) continue;
        found = true;
        EXPECT_FLOAT_EQ(cmd.ClipRect.x, 10.f);
        // The mask covers y 20 to 70, so its top is 300 - 70 = 230 and its bottom 300 - 20 = 280.
        // ClipRect holds left, top, right and bottom in x, y, z and w.
        EXPECT_FLOAT_EQ(cmd.ClipRect.y, kH - 70.f);
        EXPECT_FLOAT_EQ(cmd.ClipRect.z, 110.f);
        EXPECT_FLOAT_EQ(cmd.ClipRect.w, kH - 20.f);
    }
    EXPECT_TRUE(found);
}

TEST_F(UiPainterTest, SpritesDrawTheirPicture) {
    // The two ids tell the plain picture from the grey one, so finding 7 also shows that grey was
    // not asked for.
    sprites = [](const std::string& name, bool gray) {
        if (name != "Coin") return SpriteTexture{};
        return SpriteTexture{reinterpret_cast<ImTextureID>(gray ? 8 : 7), Vector2(64, 32)};
    };
    UIDrawItem img = Box({0, 0, 100, 100});
    img.sprite = "Coin";
    img.preserveAspect = true;
    ImDrawList& l = Paint({img});
    bool drawnWithPicture = false;
    for (const ImDrawCmd& cmd : l.CmdBuffer)
        if (cmd.ElemCount > 0 && cmd.TextureId == reinterpret_cast<ImTextureID>(7)) drawnWithPicture = true;
    EXPECT_TRUE(drawnWithPicture);
    // 2:1 picture kept in shape: full width, half the height, centred.
    Box2 b = Bounds(l, kWhite);
    EXPECT_FLOAT_EQ(b.x1 - b.x0, 100.f);
    EXPECT_FLOAT_EQ(b.y1 - b.y0, 50.f);
    // Half of 100 is left free, 25 on each side, so the picture covers y 25 to 75 and its top
    // lands at 300 - 75 = 225.
    EXPECT_FLOAT_EQ(b.y0, kH - 75.f);
}

}  // namespace
}  // namespace engine
