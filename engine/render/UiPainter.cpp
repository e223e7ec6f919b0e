/*
 * Turns one resolved UI element into coloured triangles, pictures and glyphs in a Dear ImGui draw
 * list. Paint sets the mask clip and hands over to the image or the label path, both of which take
 * the element's corners through the space's map first. The image path settles a colour, fits a
 * quad to the picture's shape and covers all of it or the filled part. The label path cuts runs
 * into pieces, wraps them into lines, measures the lines and then draws them. The fonts must have
 * been built before a label is painted, since its layout depends on glyph widths.
 */
#include "engine/render/UiPainter.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <vector>

#include "engine/geom/Material.h"
#include "engine/render/UiFonts.h"

namespace engine {

namespace {

// Clamps before scaling, so out-of-range channels saturate and do not spill into the next byte.
// Rounding is to the nearest step: 0.5 gives 127.5 and becomes 128.
ImU32 ToU32(const Color& c) {
    auto b = [](float v) { return static_cast<ImU32>(std::lround(Mathf::Clamp01(v) * 255.f)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

// The weights add up to 1, so white stays white, while pure red becomes 0.299.
float Luminance(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

ImVec2 Add(ImVec2 a, ImVec2 b) { return {a.x + b.x, a.y + b.y}; }
ImVec2 Sub(ImVec2 a, ImVec2 b) { return {a.x - b.x, a.y - b.y}; }
ImVec2 Mul(ImVec2 a, float k) { return {a.x * k, a.y * k}; }
float Length(ImVec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// A parallelogram given by its bottom-left corner and its two edges, in draw-list coordinates;
// local (u, v) runs over [0, 1]² with v up.
struct Quad {
    // The two edges are vectors from the corner, not points. Under an overlay map `up` has a
    // negative y, because draw-list y grows downwards.
    ImVec2 origin, right, up;
    ImVec2 At(float u, float v) const { return Add(origin, Add(Mul(right, u), Mul(up, v))); }
    // The bounds are fractions of this quad, so a rotated or slanted quad yields a part with the
    // same slant.
    Quad Sub(float u0, float v0, float u1, float v1) const {
        return {At(u0, v0), Mul(right, u1 - u0), Mul(up, v1 - v0)};
    }
};

struct LocalPoint {
    float u, v;
};

// Adds three vertices of its own per call. With a picture, the caller must already have pushed its
// texture; without one, the vertices sample the font atlas's white pixel, which leaves the plain
// colour. Picture coordinates follow the local point, so a partial shape cuts the picture instead
// of squeezing it.
void Triangle(ImDrawList& list, ImTextureID tex, const Quad& q, LocalPoint a, LocalPoint b, LocalPoint c,
              ImU32 col, LocalPoint uv0, LocalPoint uv1) {
    auto uvOf = [&](LocalPoint p) {
        if (!tex) return ImGui::GetFontTexUvWhitePixel();
        return ImVec2(uv0.u + (uv1.u - uv0.u) * p.u, uv0.v + (uv1.v - uv0.v) * p.v);
    };
    auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    list.PrimReserve(3, 3);
    list.PrimWriteIdx(base);
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1));
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2));
    list.PrimWriteVtx(q.At(a.u, a.v), uvOf(a), col);
    list.PrimWriteVtx(q.At(b.u, b.v), uvOf(b), col);
    list.PrimWriteVtx(q.At(c.u, c.v), uvOf(c), col);
}

// The part [u0, u1] x [v0, v1] of the quad, with the matching part of the picture.
void Rectangle(ImDrawList& list, ImTextureID tex, const Quad& q, float u0, float v0, float u1, float v1, ImU32 col,
               LocalPoint uv0, LocalPoint uv1) {
    // An empty or inverted part adds no vertices and leaves the texture stack alone.
    if (u1 <= u0 || v1 <= v0) return;
    if (tex) list.PushTextureID(tex);
    Triangle(list, tex, q, {u0, v0}, {u0, v1}, {u1, v1}, col, uv0, uv1);
    Triangle(list, tex, q, {u0, v0}, {u1, v1}, {u1, v0}, col, uv0, uv1);
    if (tex) list.PopTextureID();
}

// Where a ray from `p` at angle `a` (degrees, counter-clockwise from +u) leaves the unit square.
LocalPoint Boundary(LocalPoint p, float a) {
    // Takes the nearest edge hit ahead of `p`. From (0.5, 0) at 135 degrees the left edge is 0.707
    // away and the top edge 1.414, so the ray leaves at (0, 0.5).
    float dx = std::cos(glm::radians(a)), dy = std::sin(glm::radians(a));
    float t = FLT_MAX;
    auto consider = [&](float s) {
        // The lower limit skips an edge that `p` itself lies on, which would otherwise end the ray
        // at distance zero.
        if (s > 1e-6f && s < t) t = s;
    };
    // Rays along an axis have a tiny leftover component, as the cosine of 90 degrees is not
    // exactly 0 in floats; the threshold keeps it out of the division.
    if (dx > 1e-7f) consider((1.f - p.u) / dx);
    if (dx < -1e-7f) consider(-p.u / dx);
    if (dy > 1e-7f) consider((1.f - p.v) / dy);
    if (dy < -1e-7f) consider(-p.v / dy);
    // No edge lies ahead when the ray points out of the square from its border; the result is then
    // `p` itself.
    if (t == FLT_MAX) t = 0.f;
    return {std::clamp(p.u + dx * t, 0.f, 1.f), std::clamp(p.v + dy * t, 0.f, 1.f)};
}

// A radial fill: from `pivot`, the sweep of `amount` x `range` degrees starting at `start`,
// turning clockwise or not.
void RadialFill(ImDrawList& list, ImTextureID tex, const Quad& q, LocalPoint pivot, float start, float range,
                float amount, bool clockwise, ImU32 col, LocalPoint uv0, LocalPoint uv1) {
    const float sweep = range * Mathf::Clamp01(amount);
    if (sweep <= 0.f) return;
    // Angles grow counter-clockwise with v up, so turning clockwise subtracts from the start.
    const float dir = clockwise ? -1.f : 1.f;
    // Sample the sweep finely, and exactly at the square's corners so no corner is cut.
    std::vector<float> steps;
    // Steps are at most 6 degrees: a sweep of 45 gives 8 steps of 5.625.
    const int n = std::max(1, static_cast<int>(std::ceil(sweep / 6.f)));
    for (int i = 0; i <= n; ++i) steps.push_back(sweep * static_cast<float>(i) / static_cast<float>(n));
    for (LocalPoint c : {LocalPoint{0, 0}, LocalPoint{1, 0}, LocalPoint{1, 1}, LocalPoint{0, 1}}) {
        float du = c.u - pivot.u, dv = c.v - pivot.v;
        // A pivot sitting on this corner has no direction towards it.
        if (std::fabs(du) < 1e-6f && std::fabs(dv) < 1e-6f) continue;
        float a = glm::degrees(std::atan2(dv, du));
        // Degrees from the start to the corner in the turning direction, in [0, 360); the added
        // 720 keeps the remainder from going negative. Clockwise from 270 about the centre, the
        // bottom-left corner is at -135, so 405 + 720 = 1125 leaves 45.
        float off = std::fmod((a - start) * dir + 720.f, 360.f);
        if (off > 0.f && off < sweep) steps.push_back(off);
    }
    // The corners were appended after the even samples, and the fan below needs its steps in
    // turning order.
    std::sort(steps.begin(), steps.end());
    if (tex) list.PushTextureID(tex);
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        // A corner that nearly coincides with a sample would give a sliver with no visible area.
        if (steps[i + 1] - steps[i] < 1e-4f) continue;
        LocalPoint a = Boundary(pivot, start + dir * steps[i]);
        LocalPoint b = Boundary(pivot, start + dir * steps[i + 1]);
        Triangle(list, tex, q, pivot, a, b, col, uv0, uv1);
    }
    if (tex) list.PopTextureID();
}

// Pieces of a label laid out on one line.
// The code point starting at byte `i` of UTF-8 text; `len` gets its length in bytes.
unsigned CodePointAt(const std::string& t, std::size_t i, std::size_t& len) {
    // The cast keeps bytes above 0x7F from turning negative where char is signed.
    const unsigned c = static_cast<unsigned char>(t[i]);
    // The lead byte's high bits give the length. A stray continuation byte or an invalid lead
    // counts as one byte and is returned as its raw value.
    len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (len == 1) return c;
    // Keeps the payload bits of the lead byte, then adds six per following byte: E4 BD BF starts
    // at 4, becomes 0x13D and ends as 0x4F7F.
    unsigned cp = c & (0x3Fu >> (len - 1));
    for (std::size_t k = 1; k < len; ++k) {
        // A cut-off or broken sequence ends before the offending byte, so the caller resumes
        // there. The length is still at least 1, which keeps the caller's loop moving.
        if (i + k >= t.size() || (static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) {
            len = k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
    }
    return cp;
}

// Han, kana, CJK punctuation and full-width forms.
bool BreaksAnywhere(unsigned cp) {
    // Hangul syllables lie outside these ranges, so Korean words stay whole and wrap at their
    // spaces.
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x3FFFF);
}

// The unit of wrapping: a word, a stretch of spaces, a single breakable character or a sprite.
// `run` points into the item's runs, so a piece must not outlive the item.
struct Piece {
    const TextRun* run;
    std::string text;  // "" for a sprite
    ImFont* font = nullptr;
    float size = 0.f;  // draw-list units
    float width = 0.f;
    bool space = false;
};
// `width` is kept up to date while pieces are placed; `ascent` and `height` stay 0 until the whole
// label has been split.
struct Line {
    std::vector<Piece> pieces;
    /// Started by word wrap (not by a line break): its leading spaces are dropped.
    bool wrapped = false;
    float width = 0.f;
    float ascent = 0.f;
    float height = 0.f;
};

// Scales the baked face's ascent to the drawn size: an ascent of 28 in a 36 pixel face gives 14 at
// size 18. A sprite has no font, so 0.8 of its size goes above the base line.
float AscentOf(const Piece& p) {
    if (!p.font || p.text.empty()) return p.size * 0.8f;
    return p.font->Ascent * p.size / p.font->FontSize;
}
// ImGui stores the descent as a negative number, so subtracting it adds the part below the base
// line.
float HeightOf(const Piece& p) {
    if (!p.font || p.text.empty()) return p.size * 1.15f;
    return (p.font->Ascent - p.font->Descent) * p.size / p.font->FontSize;
}
// The unlimited width and zero wrap width make ImGui measure one unbroken line; wrapping is left
// to PaintLabel.
float TextWidth(const Piece& p) {
    if (!p.font) return 0.f;
    return p.font->CalcTextSizeA(p.size, FLT_MAX, 0.f, p.text.data(), p.text.data() + p.text.size()).x;
}

}  // namespace

UiSpace UiSpace::Overlay(float height) {
    UiSpace s;
    // Captures the height by value, so the map stays valid after this call returns.
    s.map = [height](const Vector3& p) { return ImVec2(p.x, height - p.y); };
    s.applyClip = true;
    s.screenHeight = height;
    return s;
}

bool UiPainter::IsGrayscale(const Material* m) {
    if (!m) return false;
    auto says = [](std::string s) {
        // The unsigned char parameter matters: tolower is undefined for negative values other than
        // EOF.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s.find("gray") != std::string::npos || s.find("grey") != std::string::npos;
    };
    return says(m->shader) || says(m->name);
}

void UiPainter::Paint(const UIDrawItem& item, ImDrawList& list, const UiSpace& space) const {
    if (!space.map) return;
    const bool clip = space.applyClip && item.clipped;
    if (clip) {
        const Rect& r = item.clipRect;
        const float h = space.screenHeight;
        // Flipping y swaps the edges, so yMax gives the top. With a height of 300, a mask from y
        // 20 to 70 becomes 230 to 280. The last argument intersects it with the clip already in
        // force.
        list.PushClipRect(ImVec2(r.xMin(), h - r.yMax()), ImVec2(r.xMax(), h - r.yMin()), true);
    }
    if (item.kind == UIDrawItem::Kind::Image) PaintImage(item, list, space);
    else PaintLabel(item, list, space);
    if (clip) list.PopClipRect();
}

void UiPainter::PaintImage(const UIDrawItem& item, ImDrawList& list, const UiSpace& space) const {
    const Material* mat = item.material.get();
    const bool gray = IsGrayscale(mat);
    Color c = item.color;
    // A material that does not declare its main colour leaves the element's own colour untouched.
    if (mat && mat->HasProperty(mat->mainColorProperty())) {
        Color t = mat->color();
        c = Color(c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a);
    }
    // Runs after the tint, so the grey reflects the tinted colour; alpha is kept. The picture is
    // asked for in grey separately below.
    if (gray) {
        float l = Luminance(c);
        c = Color(l, l, l, c.a);
    }
    if (c.a <= 0.f) return;
    const ImU32 col = ToU32(c);

    SpriteTexture tex;
    if (!item.sprite.empty() && sprites_) tex = sprites_(item.sprite, gray);

    // Corners run bottom-left, top-left, top-right, bottom-right. The third is not needed, since
    // two edges fix a parallelogram.
    const ImVec2 bl = space.map(item.corners[0]), tl = space.map(item.corners[1]), br = space.map(item.corners[3]);
    Quad q{bl, Sub(br, bl), Sub(tl, bl)};
    // An unknown picture size or a collapsed rectangle skips the fit, which would divide by zero.
    // Edge lengths are used rather than x and y extents, so rotation does not change the ratio.
    if (item.preserveAspect && tex.id && tex.size.x > 0.f && tex.size.y > 0.f && Length(q.right) > 0.f &&
        Length(q.up) > 0.f) {
        const float rectAspect = Length(q.right) / Length(q.up);
        const float spriteAspect = tex.size.x / tex.size.y;
        // A wider picture keeps the full width and is centred in height: 2:1 in a square gives
        // 0.5, so v runs from 0.25 to 0.75. The other branch does the same sideways.
        if (spriteAspect > rectAspect) {
            float h = rectAspect / spriteAspect;
            q = q.Sub(0.f, (1.f - h) * 0.5f, 1.f, (1.f + h) * 0.5f);
        } else {
            float w = spriteAspect / rectAspect;
            q = q.Sub((1.f - w) * 0.5f, 0.f, (1.f + w) * 0.5f, 1.f);
        }
    }

    // Picture coordinates: the renderer's textures keep rows bottom first, so v maps straight.
    const LocalPoint uv0{0.f, 0.f}, uv1{1.f, 1.f};
    if (item.imageType != ImageType::Filled) {
        Rectangle(list, tex.id, q, 0.f, 0.f, 1.f, 1.f, col, uv0, uv1);
        return;
    }
    const float f = Mathf::Clamp01(item.fillAmount);
    if (f <= 0.f) return;
    // The fill cuts the picture, so picture and rectangle share local coordinates.
    auto part = [&](float u0, float v0, float u1, float v1) {
        Rectangle(list, tex.id, q, u0, v0, u1, v1, col, uv0, uv1);
    };
    // Folds any origin into 0 to 3, negatives included: -1 becomes 3.
    const int origin = ((item.fillOrigin % 4) + 4) % 4;
    switch (item.fillMethod) {
        case FillMethod::Horizontal:
            // An odd origin fills from the right: at 0.25 the part runs from u 0.75 to 1.
            if (origin % 2 == 1) part(1.f - f, 0.f, 1.f, 1.f);
            else part(0.f, 0.f, f, 1.f);
            break;
        case FillMethod::Vertical:
            if (origin % 2 == 1) part(0.f, 1.f - f, 1.f, 1.f);
            else part(0.f, 0.f, 1.f, f);
            break;
        case FillMethod::Radial90: {
            // Corners in turn: bottom-left, top-left, top-right, bottom-right; the quarter inside.
            static constexpr LocalPoint pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // The lower angle of the quarter that lies inside the square at each corner. A
            // clockwise fill starts 90 degrees higher and turns back: at the bottom-left it goes
            // from 90 down to 0.
            static constexpr float lows[4] = {0.f, 270.f, 180.f, 90.f};
            float lo = lows[origin];
            RadialFill(list, tex.id, q, pivots[origin], item.fillClockwise ? lo + 90.f : lo, 90.f, f,
                       item.fillClockwise, col, uv0, uv1);
            break;
        }
        case FillMethod::Radial180: {
            // Edge middles in turn: bottom, right, top, left; the half inside.
            static constexpr LocalPoint pivots[4] = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
            // The direction from each edge middle into the square; the half reaches 90 degrees to
            // either side. Clockwise from the bottom starts at 180, so half an amount covers the
            // left half.
            static constexpr float inward[4] = {90.f, 180.f, 270.f, 0.f};
            float n = inward[origin];
            RadialFill(list, tex.id, q, pivots[origin], item.fillClockwise ? n + 90.f : n - 90.f, 180.f, f,
                       item.fillClockwise, col, uv0, uv1);
            break;
        }
        case FillMethod::Radial360: {
            // Starting towards the bottom, right, top or left edge.
            static constexpr float starts[4] = {270.f, 0.f, 90.f, 180.f};
            RadialFill(list, tex.id, q, {0.5f, 0.5f}, starts[origin], 360.f, f, item.fillClockwise, col, uv0, uv1);
            break;
        }
    }
}

// Text is laid out upright in the bounding box of the mapped corners, even if the rectangle is
// turned. Splitting, measuring and drawing are separate passes because vertical alignment needs
// the total height first.
void UiPainter::PaintLabel(const UIDrawItem& item, ImDrawList& list, const UiSpace& space) const {
    if (item.runs.empty()) return;
    ImVec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = space.map(item.corners[static_cast<std::size_t>(i)]);
    float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    const float boxW = x1 - x0, boxH = y1 - y0;
    // Draw-list units per UI unit, from the rectangle as drawn (scales and canvas scale included).
    float scale = item.size.x > 0.f ? Length(Sub(p[3], p[0])) / item.size.x : item.scale;
    // Written as a negated test so that a NaN also falls back.
    if (!(scale > 0.f)) scale = item.scale > 0.f ? item.scale : 1.f;

    // Split the runs into words, spaces, sprites and line breaks.
    std::vector<Line> lines(1);
    const float wrapWidth = item.wordWrap && boxW > 0.f ? boxW : FLT_MAX;
    // Appends a piece to the last line, wrapping first when it does not fit. At width 120, a line
    // of 110 ending in a 6 wide space cannot take a word of 30: the space goes, leaving 104, and
    // the word opens the next line.
    auto place = [&](Piece piece) {
        Line* line = &lines.back();
        // A piece on a line of zero width stays there even when too wide, so an oversized word
        // overflows instead of leaving an empty line. The 0.01 absorbs rounding in the summed
        // widths.
        if (!piece.space && line->width > 0.f && line->width + piece.width > wrapWidth + 0.01f) {
            while (!line->pieces.empty() && line->pieces.back().space) {
                line->width -= line->pieces.back().width;
                line->pieces.pop_back();
            }
            lines.emplace_back();
            // Growing the vector may move its lines, so the pointer is fetched again.
            line = &lines.back();
            line->wrapped = true;
        }
        if (piece.space && line->pieces.empty() && line->wrapped) return;
        line->width += piece.width;
        line->pieces.push_back(std::move(piece));
    };
    for (const TextRun& run : item.runs) {
        const float size = run.size * scale;
        if (size <= 0.f) continue;
        if (run.isSprite) {
            Piece s{&run, "", nullptr, size, size, false};
            if (sprites_) {
                SpriteTexture t = sprites_(run.sprite, false);
                // Keeps the picture's shape at the run's height: 64 x 32 at size 20 is 40 wide.
                // With no known size the sprite stays square.
                if (t.size.y > 0.f) s.width = size * t.size.x / t.size.y;
            }
            place(std::move(s));
            continue;
        }
        // The face is chosen by size on screen, while layout keeps working in draw-list units.
        ImFont* font = fonts_.Pick(item.font, run.bold, run.italic, size * space.screenPixelsPerUnit);
        std::size_t i = 0;
        const std::string& t = run.text;
        while (i < t.size()) {
            if (t[i] == '\n') {
                // The new line keeps `wrapped` false, so spaces after an explicit break survive as
                // indentation.
                lines.emplace_back();
                ++i;
                continue;
            }
            const bool isSpace = t[i] == ' ' || t[i] == '\t';
            std::size_t j = i;
            if (isSpace) {
                while (j < t.size() && (t[j] == ' ' || t[j] == '\t')) ++j;
            } else {
                // Chinese and Japanese have no spaces between words: a line may break before any
                // of their characters.
                while (j < t.size() && t[j] != '\n' && t[j] != ' ' && t[j] != '\t') {
                    std::size_t len = 1;
                    const bool breakable = BreaksAnywhere(CodePointAt(t, j, len));
                    // Ends the current word before a breakable character, which then forms a piece
                    // by itself: "Day使う" splits into "Day", "使" and "う".
                    if (breakable && j > i) break;
                    j += len;
                    if (breakable) break;
                }
            }
            Piece piece{&run, t.substr(i, j - i), font, size, 0.f, isSpace};
            piece.width = TextWidth(piece);
            place(std::move(piece));
            i = j;
        }
    }

    // Line metrics; an empty line is as tall as the label's base text.
    float total = 0.f;
    for (Line& line : lines) {
        for (const Piece& piece : line.pieces) {
            // The largest ascent sets one base line for the line, so runs of different sizes stand
            // on the same level.
            line.ascent = std::max(line.ascent, AscentOf(piece));
            line.height = std::max(line.height, HeightOf(piece));
        }
        if (line.pieces.empty()) {
            const float size = item.fontSize * scale;
            Piece base{nullptr, "x", fonts_.Pick(item.font, false, false, size), size};
            line.ascent = AscentOf(base);
            line.height = HeightOf(base);
        }
        total += line.height;
    }

    const int a = static_cast<int>(item.alignment);
    // The anchor counts row by row: 5 gives column 2 and row 1, which is right and middle.
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // Text taller than the box spills evenly above and below when centred, and upwards when
    // aligned to the bottom.
    float y = row == 0 ? y0 : row == 1 ? y0 + (boxH - total) * 0.5f : y1 - total;
    for (const Line& line : lines) {
        float x = column == 0 ? x0 : column == 1 ? x0 + (boxW - line.width) * 0.5f : x1 - line.width;
        const float baseline = y + line.ascent;
        for (const Piece& piece : line.pieces) {
            if (piece.run && piece.run->isSprite) {
                SpriteTexture t = sprites_ ? sprites_(piece.run->sprite, false) : SpriteTexture{};
                if (t.id) {
                    // Sprites keep their own colours; the run's alpha fades them.
                    ImU32 col = ToU32(Color(1.f, 1.f, 1.f, piece.run->color.a));
                    float top = baseline - piece.size * 0.8f;
                    // The v coordinates are flipped because picture rows are stored bottom first
                    // while draw-list y grows downwards.
                    list.AddImage(t.id, ImVec2(x, top), ImVec2(x + piece.width, top + piece.size), ImVec2(0, 1),
                                  ImVec2(1, 0), col);
                }
            } else if (!piece.space && piece.font && piece.run->color.a > 0.f) {
                const float top = baseline - AscentOf(piece);
                list.AddText(piece.font, piece.size, ImVec2(x, top), ToU32(piece.run->color), piece.text.data(),
                             piece.text.data() + piece.text.size());
            }
            // Advances for undrawn pieces too, so spaces, transparent runs and sprites without a
            // picture keep their room.
            x += piece.width;
        }
        y += line.height;
    }
}

}  // namespace engine
