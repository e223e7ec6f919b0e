#pragma once
// A text on a canvas. The text is kept exactly as written, markup included; the markup is read
// when the label is drawn (runs()). The font is named; the renderer maps names to font files.

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UITypes.h"

namespace engine {

class Label final : public Graphic {
public:
    /// Name of the font asset (the renderer's default when empty).
    std::string font;
    /// Size of the base text in UI units.
    float fontSize = 36.f;
    /// Bold and italic for the whole label.
    FontStyle fontStyle = FontStyle::Normal;
    /// Where the text sits in the rectangle.
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Markup is read; off shows tags as written.
    bool richText = true;
    /// Long lines wrap at the rectangle's width.
    bool wordWrap = true;

    /// The text as written.
    const std::string& text() const { return text_; }
    void SetText(std::string_view t) { text_ = std::string(t); }
    /// The text a reader sees, markup removed.
    std::string GetParsedText() const;
    /// Styled runs for drawing, starting from the label's colour, size and style.
    std::vector<TextRun> runs() const;

private:
    std::string text_;
};

}  // namespace engine
