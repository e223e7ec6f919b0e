// The label fonts: characters of the Chinese, Japanese and Korean tables get real glyphs, not
// the replacement mark.
#include <gtest/gtest.h>

#include <filesystem>

#include <imgui.h>

#include "engine/render/UiFonts.h"

namespace engine {
namespace {

TEST(UiFonts, HanKanaAndHangulInALabelGetGlyphsInEveryStyle) {
    // The Han, kana and Hangul glyphs come from this font, so without it the glyph checks below
    // could not pass.
    if (!std::filesystem::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"))
        GTEST_SKIP() << "fonts-wqy-microhei is not installed (scripts/deps.sh installs it)";
    UiFonts fonts;
    UIDrawItem label;
    label.kind = UIDrawItem::Kind::Label;
    TextRun run;
    run.text = "使う 找零 繼續 キック 일시 정지 Day";
    label.runs.push_back(run);
    EXPECT_TRUE(fonts.Note({label}));
    ImFontAtlas atlas;
    fonts.Build(atlas);
    for (bool bold : {false, true}) {
        ImFont* face = fonts.Pick("", bold, false, 20.f);
        ASSERT_NE(face, nullptr);
        // The lookup without fallback returns null for a character that was not baked; the plain
        // lookup would hand back the replacement glyph and hide the gap.
        for (ImWchar c : {ImWchar(0x4F7F), ImWchar(0x627E), ImWchar(0x7E7C), ImWchar(0x30AD), ImWchar(0xC77C),
                          ImWchar(0xC815), ImWchar('D')})
            EXPECT_NE(face->FindGlyphNoFallback(c), nullptr) << std::hex << static_cast<unsigned>(c) << " bold " << bold;
    }
    // A repeat that reported true would ask for another atlas rebuild for unchanged text.
    EXPECT_FALSE(fonts.Note({label})) << "nothing new to bake the second time";
}

}  // namespace
}  // namespace engine
