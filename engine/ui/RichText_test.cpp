/*
 * Checks the parser through its public functions and then through a Label. The parser tests
 * compare the runs from Parse, the text from Strip and the colours from ParseColor with expected
 * values, including malformed markup that must survive as text. The label test follows one string
 * from SetText to the draw list and checks that the stored text stays as written.
 */
#include "engine/ui/RichText.h"

#include "engine/ui/Label.h"
#include "engine/ui/Sprites.h"
#include "tests/support/UITestKit.h"

using namespace engine;

namespace {

const Color kWhite{1, 1, 1, 1};
// Built with the same division by 255 as the parser uses, so exact comparison works.
const Color kGreen{0x33 / 255.f, 0xCC / 255.f, 0x66 / 255.f, 1};

// Inline sprite indices read the world's sprite sheet.
struct RichTextTest : testing::Test {
    World world;
};

TEST_F(RichTextTest, ColourAndStyleTagsMakeRuns) {
    auto runs = RichText::Parse("Earned <color=#33CC66>+12</color> today, <b>well <i>done</i></b>!", kWhite, 36.f,
                                FontStyle::Normal);
    // ASSERT rather than EXPECT: with a wrong count the indexing below could run past the end.
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].text, "Earned ");
    EXPECT_EQ(runs[0].color, kWhite);
    EXPECT_EQ(runs[1].text, "+12");
    EXPECT_EQ(runs[1].color, kGreen);
    EXPECT_EQ(runs[2].text, " today, ");
    EXPECT_EQ(runs[3].text, "well ");
    EXPECT_TRUE(runs[3].bold);
    EXPECT_FALSE(runs[3].italic);
    EXPECT_EQ(runs[4].text, "done");
    EXPECT_TRUE(runs[4].bold && runs[4].italic);
    EXPECT_EQ(runs[5].text, "!");
    EXPECT_FALSE(runs[5].bold);
}

TEST_F(RichTextTest, NestedColoursReturnToTheOuterOne) {
    // The first closing tag uncovers red again, and the second uncovers the base white.
    auto runs = RichText::Parse("<color=red>a<color=blue>b</color>c</color>d", kWhite, 36.f, FontStyle::Normal);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(runs[1].color, Color(0, 0, 1, 1));
    EXPECT_EQ(runs[2].color, Color(1, 0, 0, 1));
    EXPECT_EQ(runs[3].color, kWhite);
}

TEST_F(RichTextTest, ColourForms) {
    struct Case {
        const char* text;
        // Empty when the text must be refused.
        std::optional<Color> color;
    };
    const Case cases[] = {
        {"#FF0000", Color(1, 0, 0, 1)},
        {"#ff000080", Color(1, 0, 0, 128 / 255.f)},
        {"#F00", Color(1, 0, 0, 1)},
        {"#F008", Color(1, 0, 0, 0x88 / 255.f)},
        {"\"#00FF00\"", Color(0, 1, 0, 1)},
        {"Yellow", Color(1, 1, 0, 1)},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"teal", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(RichText::ParseColor(c.text), c.color) << c.text;
}

TEST_F(RichTextTest, InlineSpritesInEveryForm) {
    // Sets the names that indices refer to, so index 1 below must resolve to "key_f1".
    Sprites::SetSheet({"key_e", "key_f1"});
    auto runs = RichText::Parse("Press <sprite=1> or <sprite name=\"pad_a\"> or <sprite=\"Keys\" name=\"enter\">.",
                                kWhite, 30.f, FontStyle::Normal);
    // Three sprites, the text before each of them, and the final full stop.
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_TRUE(runs[1].isSprite);
    EXPECT_EQ(runs[1].spriteIndex, 1);
    EXPECT_EQ(runs[1].sprite, "key_f1");
    EXPECT_EQ(runs[3].sprite, "pad_a");
    // A sprite given by name has no index.
    EXPECT_EQ(runs[3].spriteIndex, -1);
    EXPECT_EQ(runs[5].sprite, "enter");
    EXPECT_EQ(runs[5].spriteSheet, "Keys");
    EXPECT_EQ(runs[6].text, ".");
}

TEST_F(RichTextTest, WhatIsNotMarkupStaysText) {
    struct Case {
        const char* in;
        const char* shown;
    };
    const Case cases[] = {
        {"a < b and c > d", "a < b and c > d"},
        {"1 <b x> 2", "1 <b x> 2"},
        {"<unknown>x</unknown>", "<unknown>x</unknown>"},
        {"<color=nope>x", "<color=nope>x"},
        {"<sprite=x>", "<sprite=x>"},
        {"open <b", "open <b"},
        {"<u>under</u><s>x</s>", "underx"},
        {"line<br>two", "line\ntwo"},
        {"</color></b>left over", "left over"},
        {"", ""},
    };
    // The input is added to the failure message to show which case broke.
    for (const Case& c : cases) EXPECT_EQ(RichText::Strip(c.in), c.shown) << c.in;
}

TEST_F(RichTextTest, SizeTags) {
    // With base 40, 50% gives 20. The +4 gives 44, not 24, and closing it returns to 20. The last
    // tag also sets 20, so "d" and "e" join.
    auto runs = RichText::Parse("a<size=50%>b<size=+4>c</size>d</size><size=20>e", kWhite, 40.f, FontStyle::Bold);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_FLOAT_EQ(runs[0].size, 40.f);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_FLOAT_EQ(runs[1].size, 20.f);
    EXPECT_FLOAT_EQ(runs[2].size, 44.f);  // relative to the label's size
    EXPECT_EQ(runs[3].text, "de");        // same style again: one run
    EXPECT_FLOAT_EQ(runs[3].size, 20.f);
}

TEST_F(RichTextTest, DisabledKeepsTagsAsText) {
    auto runs = RichText::Parse("<b>x</b>", kWhite, 36.f, FontStyle::Normal, false);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "<b>x</b>");
}

struct LabelTest : uitest::UIFixture {};

TEST_F(LabelTest, TextIsKeptExactlyAsWrittenAndReadWhenDrawn) {
    auto* label = Element("money", {0, 0}, {300, 60})->gameObject().AddComponent<Label>();
    const std::string text = "<color=#FF0000>-5</color> <sprite name=\"coin\"> 120";
    label->SetText(text);
    label->color = {1, 1, 1, 0.5f};
    EXPECT_EQ(label->text(), text);
    // The two spaces are those on either side of the removed sprite.
    EXPECT_EQ(label->GetParsedText(), "-5  120");
    auto runs = label->runs();
    // The runs are "-5", a space, the sprite and " 120".
    ASSERT_EQ(runs.size(), 4u);
    // Tag colours replace the label's colour but keep its alpha.
    EXPECT_EQ(runs[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(runs[3].color, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(label->text(), text);  // reading it changed nothing

    auto list = UISystem::Get().BuildDrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, UIDrawItem::Kind::Label);
    // The draw list must carry the same runs that the label reports.
    EXPECT_EQ(list[0].runs, runs);
}

}  // namespace
