#pragma once
// Unicode on UTF-8 text: normalisation forms, character categories and simple case mapping
// (utf8proc), and UTF-8 / UTF-16 conversion. Malformed UTF-8 reads as U+FFFD per bad byte;
// an unpaired UTF-16 surrogate becomes U+FFFD in UTF-8.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NormalizationForm { FormC, FormD, FormKC, FormKD };

/// General categories, in the order the managed runtime numbers them.
enum class UnicodeCategory {
    UppercaseLetter, LowercaseLetter, TitlecaseLetter, ModifierLetter, OtherLetter,
    NonSpacingMark, SpacingCombiningMark, EnclosingMark,
    DecimalDigitNumber, LetterNumber, OtherNumber,
    SpaceSeparator, LineSeparator, ParagraphSeparator,
    Control, Format, Surrogate, PrivateUse,
    ConnectorPunctuation, DashPunctuation, OpenPunctuation, ClosePunctuation,
    InitialQuotePunctuation, FinalQuotePunctuation, OtherPunctuation,
    MathSymbol, CurrencySymbol, ModifierSymbol, OtherSymbol,
    OtherNotAssigned,
};

namespace Unicode {

/// The text in the given normalisation form.
std::string Normalize(std::string_view utf8, NormalizationForm form = NormalizationForm::FormC);
bool IsNormalized(std::string_view utf8, NormalizationForm form = NormalizationForm::FormC);

UnicodeCategory GetUnicodeCategory(char32_t c);
/// Letters of any case or kind (Lu, Ll, Lt, Lm, Lo).
bool IsLetter(char32_t c);
/// Decimal digits of any script (Nd).
bool IsDigit(char32_t c);
bool IsLetterOrDigit(char32_t c);
/// Separators (Zs, Zl, Zp) and the control characters U+0009-U+000D and U+0085.
bool IsWhiteSpace(char32_t c);
bool IsUpper(char32_t c);
bool IsLower(char32_t c);
bool IsPunctuation(char32_t c);
/// Simple (one-to-one) case mapping; characters without a mapping stay.
char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);
/// Every character mapped (simple mapping: "ß" stays "ß").
std::string ToUpper(std::string_view utf8);
std::string ToLower(std::string_view utf8);

/// Code points of UTF-8 text.
std::u32string Decode(std::string_view utf8);
std::string Encode(std::u32string_view text);
/// Number of code points.
std::size_t Length(std::string_view utf8);

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace Unicode
}  // namespace engine
