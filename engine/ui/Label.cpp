#include "engine/ui/Label.h"

namespace engine {

std::string Label::GetParsedText() const {
    if (!richText) return text_;
    return RichText::Strip(text_);
}

std::vector<TextRun> Label::runs() const {
    Color base = drawColor();
    float alpha = base.a;
    base.a = 1.f;
    auto out = RichText::Parse(text_, base, fontSize, fontStyle, richText);
    // Tag colours replace the label's colour but fade with it.
    for (TextRun& r : out) r.color.a *= alpha;
    return out;
}

}  // namespace engine
