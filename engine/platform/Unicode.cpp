/*
 * Wraps utf8proc for normalising, classifying, changing case and converting between UTF-8, UTF-16
 * and code points. Reading UTF-8 goes through one loop, Each, and writing it goes through Append;
 * both put U+FFFD in place of what is not valid, so bad input gives a visible mark and not a
 * failure. The functions keep no state between calls.
 */
#include "engine/platform/Unicode.h"

#include <cstdlib>

#include <utf8proc.h>

namespace engine::Unicode {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Code points end at U+10FFFF, and the surrogates inside that range belong to UTF-16 and have no
// UTF-8 form.
bool Valid(char32_t c) { return c < 0x110000 && (c < 0xD800 || c > 0xDFFF); }

void Append(std::string& out, char32_t c) {
    if (!Valid(c)) c = kReplacement;
    utf8proc_uint8_t buf[4];
    auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), buf);
    // The encoder writes 1 to 4 bytes without a terminator, so the append must use the returned
    // count.
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

// Calls fn for each code point; a malformed byte gives U+FFFD and reading goes on after it.
template <class F>
void Each(std::string_view s, F&& fn) {
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(s.size());
    while (left > 0) {
        utf8proc_int32_t c = 0;
        utf8proc_ssize_t n = utf8proc_iterate(p, left, &c);
        // Errors come back as a negative length. Setting n to 1 skips a single byte, which keeps
        // the loop moving and lets good text after the bad byte be read: a, 0xFF, b gives a,
        // U+FFFD, b.
        if (n <= 0) {
            fn(kReplacement);
            n = 1;
        } else {
            fn(static_cast<char32_t>(c));
        }
        p += n;
        left -= n;
    }
}

// Valid text comes out byte for byte the same. The reserve is a first estimate, since one bad byte
// grows to the three bytes of U+FFFD.
std::string Sanitized(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    Each(s, [&](char32_t c) { Append(out, c); });
    return out;
}

}  // namespace

std::string Normalize(std::string_view utf8, NormalizationForm form) {
    int options = UTF8PROC_STABLE;
    switch (form) {
        case NormalizationForm::FormC: options |= UTF8PROC_COMPOSE; break;
        case NormalizationForm::FormD: options |= UTF8PROC_DECOMPOSE; break;
        case NormalizationForm::FormKC: options |= UTF8PROC_COMPOSE | UTF8PROC_COMPAT; break;
        case NormalizationForm::FormKD: options |= UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT; break;
    }
    // utf8proc_map gives up on the whole string at the first malformed sequence, so the text is
    // repaired before the call.
    std::string clean = Sanitized(utf8);
    utf8proc_uint8_t* mapped = nullptr;
    utf8proc_ssize_t n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(clean.data()),
                                      static_cast<utf8proc_ssize_t>(clean.size()), &mapped,
                                      static_cast<utf8proc_option_t>(options));
    if (n < 0) {
        std::free(mapped);
        return clean;  // cannot happen on sanitised text; keep the text rather than lose it
    }
    // The library allocates the result with malloc and this function owns it, so it is copied by
    // length first and then freed.
    std::string out(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(n));
    std::free(mapped);
    return out;
}

// Malformed input gives false in each form, because the normalised copy is valid UTF-8 and cannot
// equal it.
bool IsNormalized(std::string_view utf8, NormalizationForm form) { return Normalize(utf8, form) == utf8; }

UnicodeCategory GetUnicodeCategory(char32_t c) {
    if (c >= 0xD800 && c <= 0xDFFF) return UnicodeCategory::Surrogate;
    if (c >= 0x110000) return UnicodeCategory::OtherNotAssigned;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
        case UTF8PROC_CATEGORY_LU: return UnicodeCategory::UppercaseLetter;
        case UTF8PROC_CATEGORY_LL: return UnicodeCategory::LowercaseLetter;
        case UTF8PROC_CATEGORY_LT: return UnicodeCategory::TitlecaseLetter;
        case UTF8PROC_CATEGORY_LM: return UnicodeCategory::ModifierLetter;
        case UTF8PROC_CATEGORY_LO: return UnicodeCategory::OtherLetter;
        case UTF8PROC_CATEGORY_MN: return UnicodeCategory::NonSpacingMark;
        case UTF8PROC_CATEGORY_MC: return UnicodeCategory::SpacingCombiningMark;
        case UTF8PROC_CATEGORY_ME: return UnicodeCategory::EnclosingMark;
        case UTF8PROC_CATEGORY_ND: return UnicodeCategory::DecimalDigitNumber;
        case UTF8PROC_CATEGORY_NL: return UnicodeCategory::LetterNumber;
        case UTF8PROC_CATEGORY_NO: return UnicodeCategory::OtherNumber;
        case UTF8PROC_CATEGORY_PC: return UnicodeCategory::ConnectorPunctuation;
        case UTF8PROC_CATEGORY_PD: return UnicodeCategory::DashPunctuation;
        case UTF8PROC_CATEGORY_PS: return UnicodeCategory::OpenPunctuation;
        case UTF8PROC_CATEGORY_PE: return UnicodeCategory::ClosePunctuation;
        case UTF8PROC_CATEGORY_PI: return UnicodeCategory::InitialQuotePunctuation;
        case UTF8PROC_CATEGORY_PF: return UnicodeCategory::FinalQuotePunctuation;
        case UTF8PROC_CATEGORY_PO: return UnicodeCategory::OtherPunctuation;
        case UTF8PROC_CATEGORY_SM: return UnicodeCategory::MathSymbol;
        case UTF8PROC_CATEGORY_SC: return UnicodeCategory::CurrencySymbol;
        case UTF8PROC_CATEGORY_SK: return UnicodeCategory::ModifierSymbol;
        case UTF8PROC_CATEGORY_SO: return UnicodeCategory::OtherSymbol;
        case UTF8PROC_CATEGORY_ZS: return UnicodeCategory::SpaceSeparator;
        case UTF8PROC_CATEGORY_ZL: return UnicodeCategory::LineSeparator;
        case UTF8PROC_CATEGORY_ZP: return UnicodeCategory::ParagraphSeparator;
        case UTF8PROC_CATEGORY_CC: return UnicodeCategory::Control;
        case UTF8PROC_CATEGORY_CF: return UnicodeCategory::Format;
        case UTF8PROC_CATEGORY_CS: return UnicodeCategory::Surrogate;
        case UTF8PROC_CATEGORY_CO: return UnicodeCategory::PrivateUse;
        case UTF8PROC_CATEGORY_CN: break;
    }
    return UnicodeCategory::OtherNotAssigned;
}

bool IsLetter(char32_t c) {
    auto k = GetUnicodeCategory(c);
    // Relies on the five letter categories standing first in the enum, with OtherLetter as the
    // last of them.
    return k <= UnicodeCategory::OtherLetter;
}

// Takes decimal digits of other scripts too, but not fractions or Roman numeral characters, which
// have number categories of their own.
bool IsDigit(char32_t c) { return GetUnicodeCategory(c) == UnicodeCategory::DecimalDigitNumber; }
bool IsLetterOrDigit(char32_t c) { return IsLetter(c) || IsDigit(c); }

bool IsWhiteSpace(char32_t c) {
    // Tab to carriage return and U+0085 have the category Control, so the category test below
    // would miss them.
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85) return true;
    auto k = GetUnicodeCategory(c);
    return k == UnicodeCategory::SpaceSeparator || k == UnicodeCategory::LineSeparator ||
           k == UnicodeCategory::ParagraphSeparator;
}

bool IsUpper(char32_t c) { return GetUnicodeCategory(c) == UnicodeCategory::UppercaseLetter; }
bool IsLower(char32_t c) { return GetUnicodeCategory(c) == UnicodeCategory::LowercaseLetter; }

bool IsPunctuation(char32_t c) {
    auto k = GetUnicodeCategory(c);
    // Depends on the punctuation categories being next to each other in the enum, from
    // ConnectorPunctuation to OtherPunctuation.
    return k >= UnicodeCategory::ConnectorPunctuation && k <= UnicodeCategory::OtherPunctuation;
}

char32_t ToUpper(char32_t c) {
    // The sharp s has no one-character capital in the simple mapping the runtime uses; utf8proc
    // offers U+1E9E, which the game's texts never expect.
    if (c == 0xDF) return c;
    return Valid(c) ? static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c))) : c;
}
char32_t ToLower(char32_t c) {
    return Valid(c) ? static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c))) : c;
}

std::string ToUpper(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // Maps one code point to one code point, though the byte length may change. Malformed bytes
    // come out as U+FFFD.
    Each(utf8, [&](char32_t c) { Append(out, ToUpper(c)); });
    return out;
}

std::string ToLower(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    Each(utf8, [&](char32_t c) { Append(out, ToLower(c)); });
    return out;
}

std::u32string Decode(std::string_view utf8) {
    std::u32string out;
    // Enough for the whole result, as a code point takes at least one byte.
    out.reserve(utf8.size());
    Each(utf8, [&](char32_t c) { out.push_back(c); });
    return out;
}

std::string Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) Append(out, c);
    return out;
}

// Counts code points, not bytes or visible characters: e followed by a combining accent is 2, and
// a malformed byte adds 1.
std::size_t Length(std::string_view utf8) {
    std::size_t n = 0;
    Each(utf8, [&](char32_t) { ++n; });
    return n;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    Each(utf8, [&](char32_t c) {
        if (c >= 0x10000) {
            // Splits the 20 bits left after the subtraction into two halves of 10. U+1F600 becomes
            // 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    });
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // A pair is joined only when a high half is followed by a low half within the string.
        // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600, and the extra step of i skips
        // the low half.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        Append(out, c);  // a lone surrogate becomes U+FFFD
    }
    return out;
}

}  // namespace engine::Unicode
