#include "engine/platform/Unicode.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::Unicode;

TEST(Unicode, NormalisationRoundTrip) {
    const std::string composed = "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e, Nguy\xE1\xBB\x85n";  // Crème brûlée, Nguyễn
    std::string decomposed = Normalize(composed, NormalizationForm::FormD);
    EXPECT_NE(decomposed, composed);
    EXPECT_GT(Length(decomposed), Length(composed));
    EXPECT_EQ(Normalize(decomposed, NormalizationForm::FormC), composed);
    EXPECT_TRUE(IsNormalized(composed));
    EXPECT_FALSE(IsNormalized(decomposed));
    // "e" + combining acute composes to one character.
    EXPECT_EQ(Normalize("e\xCC\x81"), "\xC3\xA9");
    // Compatibility forms fold the ligature and the full-width digit.
    EXPECT_EQ(Normalize("\xEF\xAC\x81\xEF\xBC\x91", NormalizationForm::FormKC), "fi1");
    EXPECT_EQ(Normalize("\xEF\xAC\x81", NormalizationForm::FormC), "\xEF\xAC\x81");
    // Removing the marks after decomposition, as a diacritics filter does.
    std::u32string kept;
    for (char32_t c : Decode(Normalize(composed, NormalizationForm::FormD)))
        if (GetUnicodeCategory(c) != UnicodeCategory::NonSpacingMark) kept.push_back(c);
    EXPECT_EQ(Normalize(Encode(kept)), "Creme brulee, Nguyen");
}

TEST(Unicode, Categories) {
    struct Case {
        char32_t c;
        bool letter, digit, space, upper;
    } cases[] = {
        {U'A', true, false, false, true},   {U'z', true, false, false, false}, {U'\u00C9', true, false, false, true},
        {U'\u0416', true, false, false, true} /* Ж */, {U'\u65E5', true, false, false, false} /* 日 */,
        {U'7', false, true, false, false},  {U'\u0663', false, true, false, false} /* Arabic-Indic 3 */,
        {U' ', false, false, true, false},  {U'\t', false, false, true, false},   {U'\u00A0', false, false, true, false},
        {U'\u3000', false, false, true, false}, {U'-', false, false, false, false}, {U'\u00BD', false, false, false, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(IsLetter(k.c), k.letter) << std::hex << static_cast<unsigned>(k.c);
        EXPECT_EQ(IsDigit(k.c), k.digit) << std::hex << static_cast<unsigned>(k.c);
        EXPECT_EQ(IsWhiteSpace(k.c), k.space) << std::hex << static_cast<unsigned>(k.c);
        EXPECT_EQ(IsUpper(k.c), k.upper) << std::hex << static_cast<unsigned>(k.c);
    }
    EXPECT_EQ(GetUnicodeCategory(U'\u0301'), UnicodeCategory::NonSpacingMark);
    EXPECT_EQ(GetUnicodeCategory(U'$'), UnicodeCategory::CurrencySymbol);
    EXPECT_EQ(GetUnicodeCategory(0xD800), UnicodeCategory::Surrogate);
    EXPECT_TRUE(IsPunctuation(U'!'));
}

TEST(Unicode, CaseMapping) {
    EXPECT_EQ(ToUpper("Nguy\xE1\xBB\x85n V\xC4\x83n An"), "NGUY\xE1\xBB\x84N V\xC4\x82N AN");  // Nguyễn Văn An
    EXPECT_EQ(ToUpper("\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"), "\xD0\x98\xD0\x92\xD0\x90\xD0\x9D");  // Иван
    EXPECT_EQ(ToLower("ABC \xC3\x89"), "abc \xC3\xA9");
    EXPECT_EQ(ToUpper("stra\xC3\x9F" "e"), "STRA\xC3\x9F" "E");  // simple mapping keeps ß
    EXPECT_EQ(ToUpper("\xE6\x97\xA5\xE6\x9C\xAC"), "\xE6\x97\xA5\xE6\x9C\xAC");  // no case
}

TEST(Unicode, Utf16AndMalformedInput) {
    const std::string text = "A\xC3\xA9\xE6\x97\xA5\xF0\x9F\x9A\x8C";  // A é 日 🚌
    std::u16string u = Utf8ToUtf16(text);
    ASSERT_EQ(u.size(), 5u);  // the bus is a surrogate pair
    EXPECT_EQ(u[3], 0xD83D);
    EXPECT_EQ(u[4], 0xDE8C);
    EXPECT_EQ(Utf16ToUtf8(u), text);
    // XOR with an ASCII key keeps surrogate pairs paired, so scrambled text survives UTF-8.
    std::u16string scrambled = u;
    const std::u16string key = u"k3y-word,x";
    for (std::size_t i = 0; i < scrambled.size(); ++i) scrambled[i] ^= key[i % key.size()];
    std::u16string back = Utf8ToUtf16(Utf16ToUtf8(scrambled));
    for (std::size_t i = 0; i < back.size(); ++i) back[i] ^= key[i % key.size()];
    EXPECT_EQ(Utf16ToUtf8(back), text);
    // Text with NUL characters keeps them.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(u"a\0b", 3)), std::string("a\0b", 3));

    // Broken input becomes U+FFFD, never a crash or lost text after it.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'x', 0xD800, u'y'}), "x\xEF\xBF\xBDy");
    EXPECT_EQ(Decode("a\xFF" "b"), (std::u32string{U'a', 0xFFFD, U'b'}));
    EXPECT_EQ(Normalize("a\xC3" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(Length("\xE6\x97\xA5\xE6\x9C\xAC"), 2u);
}
