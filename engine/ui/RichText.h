#pragma once
// Rich-text markup of labels, read when a label is drawn. The label keeps its text exactly as
// written; this turns it into runs of one style each. Understood: <color=#RGB(A)|#RRGGBB(AA)|name>
// </color>, <b> </b>, <i> </i>, <size=N|N%|+N|-N> </size>, <br>, and inline sprites
// <sprite=N>, <sprite name="x">, <sprite="sheet" name="x">, <sprite="sheet" index=N>. Other
// well-known layout tags are dropped; anything else that looks like a tag is shown as written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UITypes.h"

namespace engine {

/// A stretch of text in one style, or one inline sprite.
struct TextRun {
    /// The characters (UTF-8, no markup); empty for a sprite.
    std::string text;
    Color color = Color::white();
    bool bold = false;
    bool italic = false;
    /// Font size in UI units.
    float size = 36.f;
    /// Sprite name of an inline sprite (from name=, or from the sheet for an index).
    std::string sprite;
    /// Sprite index given as <sprite=N> or index=N; -1 when named.
    int spriteIndex = -1;
    /// The sheet given as <sprite="sheet" ...>; empty otherwise.
    std::string spriteSheet;
    /// True for an inline sprite.
    bool isSprite = false;

    bool operator==(const TextRun&) const = default;
};

namespace RichText {

/// Splits `text` into styled runs, starting from the base style. With `enabled` false the whole
/// text is one run, tags and all.
std::vector<TextRun> Parse(std::string_view text, const Color& baseColor, float baseSize, FontStyle baseStyle,
                           bool enabled = true);
/// The text a reader sees: markup removed (inline sprites removed too).
std::string Strip(std::string_view text);
/// Colour of "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a name (black, blue, green, orange,
/// purple, red, white, yellow); nothing when unreadable.
std::optional<Color> ParseColor(std::string_view value);

}  // namespace RichText
}  // namespace engine
