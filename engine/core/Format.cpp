/*
 * Turns numbers, booleans and durations into text under .NET-style format strings, and fills
 * composite formats such as "{0,5:F2}". Finite floating-point values, and integers given a format,
 * become a Number of decimal digits plus a scale, which is rounded and then laid out in general,
 * fixed or custom form. Durations are split from their tick count instead. FormatList parses each
 * item and hands its format part to FormatArg::ToText, which picks the matching ToString. An
 * unsupported format is logged and the value's default text is used, so callers still get readable
 * output.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A decimal number as digits: value = 0.d1 d2 d3 ... x 10^scale, no leading or trailing zeros
// (zero has no digits). Floating-point values keep their sign even at zero, as the runtime does.
struct Number {
    // Kept apart from the digits, so a floating-point zero can still carry a minus sign.
    bool negative = false;
    // Decides what happens to the sign when rounding leaves no digits: floating-point values keep
    // it, integers drop it.
    bool floating = false;
    std::string digits;
    // Position of the decimal point counted from the first digit: 123.45 is "12345" with scale 3,
    // and 0.0012 is "12" with scale -2.
    int scale = 0;
};

// The largest precision two digits can express. It also bounds the text that must fit the fixed
// buffer in Significant.
constexpr int kMaxPrecision = 99;

// Restores the form the layout code relies on. Dropping a leading zero moves the point, so the
// scale falls with it; dropping a trailing zero changes nothing else. "00500" with scale 3 becomes
// "5" with scale 1, still 5.
void Trim(Number& n) {
    std::size_t first = n.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        n.digits.clear();
        n.scale = 0;
        return;
    }
    n.digits.erase(0, first);
    n.scale -= static_cast<int>(first);
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
}

// Reads to_chars' scientific text "d.ddde+XX".
Number FromScientific(std::string_view s, bool negative) {
    Number n;
    n.negative = negative;
    n.floating = true;
    std::size_t e = s.find('e');
    int exp = 0;
    // from_chars accepts a minus sign but not a plus, so a '+' has to be stepped over.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
    for (char c : s.substr(0, e))
        if (c != '.') n.digits.push_back(c);
    // The text has one digit before the point while Number has none, hence the extra one:
    // "1.25e+02" gives "125" with scale 3.
    n.scale = exp + 1;
    Trim(n);
    return n;
}

// Reads to_chars' fixed text "ddd.ddd".
Number FromFixed(std::string_view s, bool negative) {
    Number n;
    n.negative = negative;
    n.floating = true;
    std::size_t dot = s.find('.');
    std::string_view whole = s.substr(0, dot);
    n.digits.assign(whole);
    if (dot != std::string_view::npos) n.digits.append(s.substr(dot + 1));
    // Taken before trimming, which corrects it for leading zeros: "0.05" starts as "005" with
    // scale 1 and ends as "5" with scale -1.
    n.scale = static_cast<int>(whole.size());
    Trim(n);
    return n;
}

template <class F>
Number Shortest(F v) {
    char buf[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same value. The
    // sign is taken separately with signbit, since a comparison with zero would miss -0.0.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    return FromScientific(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), std::signbit(v));
}

// Correctly rounded (exact value, ties to even) to `count` significant digits.
template <class F>
Number Significant(F v, int count) {
    char buf[160];
    // The precision of scientific text counts the digits after the point, so one is taken off for
    // the digit before it. The count must be at least 1.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, count - 1);
    return FromScientific(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), std::signbit(v));
}

// Correctly rounded (exact value, ties to even) to `decimals` places.
template <class F>
Number Fixed(F v, int decimals) {
    // A double can have 309 digits before the point; the rest leaves room for the point and the
    // requested decimals.
    std::string buf(420 + static_cast<std::size_t>(decimals), '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v), std::chars_format::fixed, decimals);
    return FromFixed(std::string_view(buf.data(), static_cast<std::size_t>(r.ptr - buf.data())), std::signbit(v));
}

Number FromInteger(std::uint64_t magnitude, bool negative) {
    Number n;
    n.negative = negative && magnitude != 0;
    n.digits = std::to_string(magnitude);
    // Must be read before Trim removes trailing zeros: 1200 becomes "12" with scale 4.
    n.scale = static_cast<int>(n.digits.size());
    Trim(n);
    return n;
}

std::uint64_t Magnitude(std::int64_t v) {
    // Negating in unsigned arithmetic avoids the overflow that the smallest 64-bit value would
    // cause as a signed number.
    return v < 0 ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// Keeps `pos` digits, rounding half away from zero on the digits themselves.
void RoundDigits(Number& n, int pos) {
    std::string& d = n.digits;
    int size = static_cast<int>(d.size());
    int i = std::clamp(pos, 0, size);
    // Rounding up needs a real digit at the cut. If pos is negative, the value lies below a tenth
    // of the last kept place, so clamping makes i differ from pos and everything is dropped. If
    // pos is past the end, there is nothing to round.
    if (i == pos && i < size && d[static_cast<std::size_t>(i)] >= '5') {
        while (i > 0 && d[static_cast<std::size_t>(i - 1)] == '9') --i;
        // Trailing nines were skipped by the loop above and are cut off below: "1996" kept to 3
        // digits steps back to the 1 and becomes "2" with the same scale, which is 2000.
        if (i > 0) {
            ++d[static_cast<std::size_t>(i - 1)];
        } else {
            // Every kept digit was a nine, or none was kept. The carry becomes a new first digit:
            // "996" to 2 digits turns into "1" with the scale one higher, so 996 becomes 1000.
            ++n.scale;
            d = "1";
            i = 1;
        }
    }
    d.resize(static_cast<std::size_t>(std::max(i, 0)));
    while (!d.empty() && d.back() == '0') d.pop_back();
    if (d.empty()) {
        n.scale = 0;
        // An integer that rounds to zero has no sign, while a floating-point one still shows "-0".
        if (!n.floating) n.negative = false;
    }
}

// Positions outside the stored digits read as zero. Callers depend on this for trimmed trailing
// zeros and, with a negative index, for zeros between the point and the first digit.
char DigitAt(const Number& n, int i) {
    return i >= 0 && i < static_cast<int>(n.digits.size()) ? n.digits[static_cast<std::size_t>(i)] : '0';
}

void AppendExponent(std::string& out, int e) {
    out.push_back('E');
    out.push_back(e < 0 ? '-' : '+');
    std::string d = std::to_string(std::abs(e));
    // The exponent has at least two digits, as in E+05 or E-07, and more when it needs them.
    if (d.size() < 2) out.push_back('0');
    out += d;
}

// General form: plain digits unless the point is more than `maxDigits` places right of the
// first digit or more than 3 zeros left of it.
std::string General(const Number& n, int maxDigits) {
    std::string out;
    if (n.negative) out.push_back('-');
    int digPos = n.scale;
    // 0.0001234 has scale -3 and stays plain; 0.00001234 has scale -4 and becomes 1.234E-05.
    bool scientific = digPos > maxDigits || digPos < -3;
    // One digit goes before the point; the true position returns as the exponent at the end.
    if (scientific) digPos = 1;
    int idx = 0;
    if (digPos > 0) {
        for (int k = 0; k < digPos; ++k) out.push_back(DigitAt(n, idx++));
    } else {
        out.push_back('0');
    }
    // Whole numbers have used up their digits by now and get no point. For small fractions the
    // loop first writes the zeros that lie before the first digit.
    if (idx < static_cast<int>(n.digits.size()) || digPos < 0) {
        out.push_back('.');
        for (; digPos < 0; ++digPos) out.push_back('0');
        for (; idx < static_cast<int>(n.digits.size()); ++idx) out.push_back(n.digits[static_cast<std::size_t>(idx)]);
    }
    if (scientific) AppendExponent(out, n.scale - 1);
    return out;
}

void AppendGrouped(std::string& out, std::string_view intDigits) {
    std::size_t len = intDigits.size();
    for (std::size_t i = 0; i < len; ++i) {
        out.push_back(intDigits[i]);
        std::size_t left = len - 1 - i;
        // Counts the digits still to come, so 1234567 gets its commas after the 1 and the 4.
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
}

// Fixed form with `decimals` places (digits already rounded there); with `group` thousands
// separators in the whole part.
std::string FixedText(const Number& n, int decimals, bool group) {
    std::string out;
    if (n.negative) out.push_back('-');
    std::string whole;
    if (n.scale > 0)
        for (int i = 0; i < n.scale; ++i) whole.push_back(DigitAt(n, i));
    else
        whole = "0";
    if (group) AppendGrouped(out, whole);
    else out += whole;
    if (decimals > 0) {
        out.push_back('.');
        // The first decimal sits at index scale. For 0.05 that is -1, which reads as 0, followed
        // by the 5.
        for (int k = 0; k < decimals; ++k) out.push_back(DigitAt(n, n.scale + k));
    }
    return out;
}

// Infinities and NaN have no digits, so FloatText answers with these words before it looks at the
// format.
std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// ---- format specifiers ------------------------------------------------------------------

struct Standard {
    char letter = 0;     // upper case
    int precision = -1;  // -1 when not given
};

// A letter followed by up to two digits is a standard format; anything else is custom.
bool ParseStandard(std::string_view f, Standard& s) {
    if (f.empty()) return false;
    char c = f[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    // One letter and two digits at most; a longer text goes to the custom parser even if it starts
    // with a letter.
    if (f.size() > 3) return false;
    int p = -1;
    if (f.size() > 1) {
        p = 0;
        for (char d : f.substr(1)) {
            if (d < '0' || d > '9') return false;
            p = p * 10 + (d - '0');
        }
    }
    // Written only once the whole text has been accepted. The subtraction turns an ASCII
    // lower-case letter into upper case, so "f2" and "F2" are the same format.
    s.letter = static_cast<char>(c >= 'a' ? c - 32 : c);
    s.precision = p;
    return true;
}

// Only logs. The caller is left to choose the fallback text.
void BadFormat(std::string_view format, std::string_view what) {
    Debug::LogError("Format \"" + std::string(format) + "\" is not supported for " + std::string(what));
}

// ---- custom numeric formats -------------------------------------------------------------

struct Token {
    enum Kind { IntDigit, FracDigit, Point, Percent, Permille, Literal } kind;
    char placeholder = '0';
    std::string text;
};

// What one pass over a format section learns. ApplySection needs the placeholder counts before it
// writes the first digit, because they decide padding and where surplus digits go.
struct Section {
    std::vector<Token> tokens;
    int intPlaceholders = 0, fracPlaceholders = 0;
    int firstIntZero = -1;  // index of the first '0' among whole-part placeholders
    int lastFracZero = -1;  // index of the last '0' among fraction placeholders
    bool group = false;
    int scaleShift = 0;  // decimal places the value moves (percent, per mille, scaling commas)
    bool scientific = false;
};

// Splits at semicolons that are neither quoted nor escaped, into the forms for positive, negative
// and zero values. The views point into f, so f must outlive them. There is at least one section,
// though it may be empty.
std::vector<std::string_view> SplitSections(std::string_view f) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            // Steps over the escaped character, so "\;" does not end the section.
            ++i;
        } else if (c == ';') {
            out.push_back(f.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(f.substr(start));
    // Sections past the third are ignored.
    if (out.size() > 3) out.resize(3);
    return out;
}

Section ParseSection(std::string_view f) {
    Section s;
    bool afterPoint = false;
    // Commas seen since the last whole-part placeholder: grouping if another placeholder
    // follows them, scaling by 1000 each if the whole part ends there.
    int pendingCommas = 0;
    // Joins neighbouring literal characters into one token.
    auto literal = [&](std::string text) {
        if (!s.tokens.empty() && s.tokens.back().kind == Token::Literal) s.tokens.back().text += text;
        else s.tokens.push_back({Token::Literal, '0', std::move(text)});
    };
    // Commas still pending where the whole part ends scale the value: "0,," moves the point six
    // places, so 1234567 shows as 1.
    auto endWhole = [&] {
        s.scaleShift -= 3 * pendingCommas;
        pendingCommas = 0;
    };
    for (std::size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        switch (c) {
            case '0':
            case '#':
                if (afterPoint) {
                    // Holds the index before it is counted: in "0.0#0#" the last zero is at index
                    // 2, so at least three decimals are shown.
                    if (c == '0') s.lastFracZero = s.fracPlaceholders;
                    ++s.fracPlaceholders;
                    s.tokens.push_back({Token::FracDigit, c, {}});
                } else {
                    // In "#,##0" the comma is followed by another placeholder, which makes it a
                    // grouping mark. Clearing the count afterwards keeps it from scaling the value
                    // as well.
                    if (pendingCommas > 0 && s.intPlaceholders > 0) s.group = true;
                    pendingCommas = 0;
                    if (c == '0' && s.firstIntZero < 0) s.firstIntZero = s.intPlaceholders;
                    ++s.intPlaceholders;
                    s.tokens.push_back({Token::IntDigit, c, {}});
                }
                break;
            case '.':
                // Only the first point counts; later ones leave no trace in the output.
                if (!afterPoint) {
                    endWhole();
                    afterPoint = true;
                    s.tokens.push_back({Token::Point, '0', {}});
                }
                break;
            case ',':
                if (!afterPoint && s.intPlaceholders > 0) ++pendingCommas;
                break;
            case '%':
                s.scaleShift += 2;
                s.tokens.push_back({Token::Percent, '0', "%"});
                break;
            case '\\':
                if (i + 1 < f.size()) literal(std::string(1, f[++i]));
                break;
            case '\'':
            case '"': {
                std::size_t end = f.find(c, i + 1);
                // An unclosed quote takes the rest of the section as literal text.
                if (end == std::string_view::npos) end = f.size();
                literal(std::string(f.substr(i + 1, end - i - 1)));
                i = end;
                break;
            }
            case 'E':
            case 'e': {
                std::size_t j = i + 1;
                if (j < f.size() && (f[j] == '+' || f[j] == '-')) ++j;
                // "E0", "E+0" and "E-0" ask for exponent form, which Custom refuses. An E without
                // such a zero is an ordinary letter.
                if (j < f.size() && f[j] == '0') s.scientific = true;
                literal(std::string(1, c));
                break;
            }
            default:
                // The per mille sign takes three bytes in UTF-8; the loop's own step covers one of
                // them and the line below the other two.
                if (static_cast<unsigned char>(c) == 0xE2 && f.substr(i, 3) == "\xE2\x80\xB0") {
                    s.scaleShift += 3;
                    s.tokens.push_back({Token::Permille, '0', std::string(f.substr(i, 3))});
                    i += 2;
                } else {
                    literal(std::string(1, c));
                }
        }
    }
    // With no point in the section, the whole part runs to its end, so trailing commas are settled
    // here.
    if (!afterPoint) endWhole();
    return s;
}

// Lays out digits that Custom has already shifted and rounded. The whole and fraction parts are
// built first, then the tokens are walked and each placeholder takes its digit.
std::string ApplySection(const Section& s, Number n, bool withSign) {
    std::string whole;
    // Stays empty for values below 1, so "#.##" shows 0.5 as ".5". A '0' placeholder brings the
    // zero back through the padding below.
    for (int i = 0; i < n.scale; ++i) whole.push_back(DigitAt(n, i));
    // Whole digits from the first '0' placeholder onward must appear: "##00" asks for at least
    // two.
    int minWhole = s.firstIntZero < 0 ? 0 : s.intPlaceholders - s.firstIntZero;
    if (static_cast<int>(whole.size()) < minWhole) whole.insert(0, static_cast<std::size_t>(minWhole) - whole.size(), '0');

    std::string frac;
    for (int k = 0; k < s.fracPlaceholders; ++k) {
        int idx = n.scale + k;
        if (idx >= static_cast<int>(n.digits.size())) break;
        frac.push_back(DigitAt(n, idx));
    }
    // Pads up to the last '0' placeholder: 1.5 under "0.00#" becomes "1.50".
    int minFrac = s.lastFracZero + 1;
    if (static_cast<int>(frac.size()) < minFrac) frac.append(static_cast<std::size_t>(minFrac) - frac.size(), '0');

    std::string out;
    if (withSign) out.push_back('-');
    int len = static_cast<int>(whole.size());
    // For 12345 under "0-00" this is 2, so the first placeholder writes 123 and the result is
    // "123-45". When negative, the leading placeholders find no digit and write nothing.
    int offset = len - s.intPlaceholders;  // digits the first placeholder takes beyond its own
    auto emitWhole = [&](int idx) {
        out.push_back(whole[static_cast<std::size_t>(idx)]);
        int left = len - 1 - idx;
        if (s.group && left > 0 && left % 3 == 0) out.push_back(',');
    };
    int intSeen = 0, fracSeen = 0;
    bool wholeDone = s.intPlaceholders > 0;
    for (const Token& t : s.tokens) {
        switch (t.kind) {
            case Token::IntDigit: {
                int k = intSeen++;
                if (k == 0 && offset > 0)
                    for (int idx = 0; idx < offset; ++idx) emitWhole(idx);
                if (k + offset >= 0) emitWhole(k + offset);
                break;
            }
            case Token::Point:
                if (!wholeDone) {
                    // No whole-part placeholders: the whole digits still show before the point.
                    for (int idx = 0; idx < len; ++idx) emitWhole(idx);
                    wholeDone = true;
                }
                // The point vanishes with an empty fraction: 5 under "0.##" is just "5".
                if (!frac.empty()) out.push_back('.');
                break;
            case Token::FracDigit: {
                int k = fracSeen++;
                if (k < static_cast<int>(frac.size())) out.push_back(frac[static_cast<std::size_t>(k)]);
                break;
            }
            case Token::Percent:
            case Token::Permille:
            case Token::Literal:
                out += t.text;
                break;
        }
    }
    return out;
}

// Returns false when the format uses something not supported.
bool Custom(std::string_view format, Number n, std::string& out) {
    auto sections = SplitSections(format);
    auto pick = [&](int want) {
        // A missing or empty section falls back to the first.
        if (want < static_cast<int>(sections.size()) && !sections[static_cast<std::size_t>(want)].empty()) return want;
        return 0;
    };
    // Zero is recognised by its missing digits and goes to the third section even when it carries
    // a minus sign.
    int section = pick(n.digits.empty() ? 2 : (n.negative ? 1 : 0));
    // A second pass is needed when rounding turns the value into zero and a separate zero section
    // exists: 0.3 under "0;-0;none" starts in the first section and ends as "none".
    for (int pass = 0; pass < 2; ++pass) {
        Section s = ParseSection(sections[static_cast<std::size_t>(section)]);
        if (s.scientific) return false;
        Number m = n;
        if (!m.digits.empty()) {
            m.scale += s.scaleShift;
            // The number of digits to keep is the whole digits plus the decimals: 12.345 under
            // "0.00" keeps four and gives 12.35.
            RoundDigits(m, m.scale + s.fracPlaceholders);
            if (m.digits.empty()) {
                int z = pick(2);
                if (z != section && pass == 0) {
                    section = z;
                    n = m;
                    continue;
                }
            }
        } else {
            m.scale = 0;
            if (!m.floating) m.negative = false;
        }
        // The automatic minus sign belongs to the first section only. A negative section supplies
        // its own marks: -5 under "0;(0)" gives "(5)".
        out = ApplySection(s, m, m.negative && section == 0);
        return true;
    }
    return false;
}

// Shared by float and double. roundTripDigits sets how large a number may get before the default
// text switches to an exponent; customDigits is the precision a value is cut to before a custom
// format sees it. The recursive calls pass an empty format, which returns at once, so they go one
// level deep.
template <class F>
std::string FloatText(F v, std::string_view format, int roundTripDigits, int customDigits) {
    if (!std::isfinite(v)) return NonFinite(static_cast<double>(v));
    // With 9 for a float, 1e8 prints as 100000000, while 1e9 has ten whole digits and prints as
    // 1E+09.
    if (format.empty()) return General(Shortest(v), std::max(static_cast<int>(Shortest(v).digits.size()), roundTripDigits));
    Standard st;
    if (ParseStandard(format, st)) {
        switch (st.letter) {
            case 'R':
                return FloatText(v, "", roundTripDigits, customDigits);
            case 'G': {
                if (st.precision <= 0) return FloatText(v, "", roundTripDigits, customDigits);
                int p = std::min(st.precision, kMaxPrecision);
                // The precision also serves as the limit for plain digits: 1234.5 under "G3" gives
                // 1.23E+03.
                return General(Significant(v, p), p);
            }
            case 'F':
            case 'N': {
                int p = st.precision < 0 ? 2 : std::min(st.precision, kMaxPrecision);
                // Rounds the exact binary value with ties to even, so 2.5 under "F0" gives 2. The
                // custom format "0" rounds the decimal digits away from zero and gives 3.
                return FixedText(Fixed(v, p), p, st.letter == 'N');
            }
            default:
                BadFormat(format, "a floating-point number");
                return FloatText(v, "", roundTripDigits, customDigits);
        }
    }
    std::string out;
    // Rounding to customDigits first hides the binary remainder. The double 1.005 lies slightly
    // below its written value, yet "0.00" gives 1.01, while "F2" works on the exact value and
    // gives 1.00.
    Number n = v == 0 ? Number{std::signbit(v), true, {}, 0} : Significant(v, customDigits);
    if (!Custom(format, n, out)) {
        BadFormat(format, "a floating-point number");
        return FloatText(v, "", roundTripDigits, customDigits);
    }
    return out;
}

// Taking the magnitude and sign apart lets one function cover the full signed and unsigned 64-bit
// ranges.
std::string IntegerText(std::uint64_t magnitude, bool negative, std::string_view format) {
    Number n = FromInteger(magnitude, negative);
    std::string plain = (n.negative ? "-" : "") + std::to_string(magnitude);
    if (format.empty()) return plain;
    Standard st;
    if (ParseStandard(format, st)) {
        switch (st.letter) {
            case 'D': {
                std::string d = std::to_string(magnitude);
                // A missing precision is -1 and so adds no zeros. "D5" turns -42 into -00042, with
                // the sign outside the padding.
                int p = std::min(st.precision, kMaxPrecision);
                if (static_cast<int>(d.size()) < p) d.insert(0, static_cast<std::size_t>(p) - d.size(), '0');
                return (n.negative ? "-" : "") + d;
            }
            case 'G':
            case 'R': {
                // Enough precision, or none given, means no digit would be lost.
                if (st.precision <= 0 || st.precision >= static_cast<int>(std::to_string(magnitude).size()))
                    return plain;
                RoundDigits(n, st.precision);
                // 12345 under "G2" is rounded to "12" with scale 5, beyond the two plain digits
                // allowed, and prints as 1.2E+04.
                return General(n, st.precision);
            }
            case 'F':
            case 'N': {
                int p = st.precision < 0 ? 2 : std::min(st.precision, kMaxPrecision);
                // Integers need no rounding; the decimals are all zeros, as in 1,234,567.00 for
                // "N".
                return FixedText(n, p, st.letter == 'N');
            }
            default:
                BadFormat(format, "an integer");
                return plain;
        }
    }
    std::string out;
    if (!Custom(format, n, out)) {
        BadFormat(format, "an integer");
        return plain;
    }
    return out;
}

// ---- durations --------------------------------------------------------------------------

std::string Pad(std::int64_t v, int width) {
    // Zeros go in front of the whole text, so callers pass magnitudes and write any minus sign
    // themselves. Longer numbers are not cut.
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

std::string FractionDigits(std::int64_t fraction, int count, bool trim) {
    // The fraction is a tick count padded to its seven places, then cut without rounding: 1234567
    // with a count of 3 gives "123".
    std::string s = Pad(fraction, 7).substr(0, static_cast<std::size_t>(count));
    if (trim)
        while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

// Returns false at the first thing it does not support, possibly with part of the text already in
// out, so the caller must discard out in that case. It works on the magnitude and adds no sign.
bool CustomTimeSpan(const TimeSpan& t, std::string_view f, std::string& out) {
    std::uint64_t mag = Magnitude(t.ticks);
    std::int64_t days = static_cast<std::int64_t>(mag / TimeSpan::TicksPerDay);
    std::int64_t hours = static_cast<std::int64_t>(mag / TimeSpan::TicksPerHour % 24);
    std::int64_t minutes = static_cast<std::int64_t>(mag / TimeSpan::TicksPerMinute % 60);
    std::int64_t seconds = static_cast<std::int64_t>(mag / TimeSpan::TicksPerSecond % 60);
    std::int64_t fraction = static_cast<std::int64_t>(mag % TimeSpan::TicksPerSecond);
    for (std::size_t i = 0; i < f.size();) {
        char c = f[i];
        // A repeated letter is one specifier, and its length is the minimum width: "hh" pads the
        // hours to two digits.
        std::size_t run = 1;
        while (i + run < f.size() && f[i + run] == c) ++run;
        int n = static_cast<int>(run);
        switch (c) {
            case 'd':
                if (n > 8) return false;
                out += Pad(days, n);
                break;
            case 'h':
                if (n > 2) return false;
                out += Pad(hours, n);
                break;
            case 'm':
                if (n > 2) return false;
                out += Pad(minutes, n);
                break;
            case 's':
                if (n > 2) return false;
                out += Pad(seconds, n);
                break;
            case 'f':
                if (n > 7) return false;
                out += FractionDigits(fraction, n, false);
                break;
            case 'F':
                if (n > 7) return false;
                // Trailing zeros disappear, so a whole second adds nothing here; a separator
                // quoted before it has already been written.
                out += FractionDigits(fraction, n, true);
                break;
            case '%':
                // Lets a single specifier be used alone: "h" by itself is refused by the caller,
                // while "%h" reaches this parser.
                run = 1;  // prefix of a one-letter custom format
                break;
            case '\\':
                if (i + 1 >= f.size()) return false;
                out.push_back(f[i + 1]);
                run = 2;
                break;
            case '\'':
            case '"': {
                std::size_t end = f.find(c, i + 1);
                if (end == std::string_view::npos) return false;
                out += f.substr(i + 1, end - i - 1);
                // Covers the quoted text and both quotes.
                run = end - i + 1;
                break;
            }
            default:
                return false;  // every other character must be quoted or escaped
        }
        i += run;
    }
    return true;
}

}  // namespace

// 9 and 17 significant digits are enough to identify any float or double. Custom formats work from
// 7 and 15, where decimal values still look as they were written.
std::string ToString(float v) { return FloatText(v, "", 9, 7); }
std::string ToString(double v) { return FloatText(v, "", 17, 15); }
std::string ToString(std::int64_t v) { return IntegerText(Magnitude(v), v < 0, ""); }
std::string ToString(std::uint64_t v) { return std::to_string(v); }
std::string ToString(bool v) { return v ? "True" : "False"; }

std::string ToString(float v, std::string_view format) { return FloatText(v, format, 9, 7); }
std::string ToString(double v, std::string_view format) { return FloatText(v, format, 17, 15); }
std::string ToString(std::int64_t v, std::string_view format) { return IntegerText(Magnitude(v), v < 0, format); }
std::string ToString(std::uint64_t v, std::string_view format) { return IntegerText(v, false, format); }

std::string ToString(const TimeSpan& t, std::string_view format) {
    std::uint64_t mag = Magnitude(t.ticks);
    // The parts below come from the magnitude, so the sign is written once in front and no part is
    // negative.
    std::string sign = t.ticks < 0 ? "-" : "";
    std::int64_t days = static_cast<std::int64_t>(mag / TimeSpan::TicksPerDay);
    std::int64_t hours = static_cast<std::int64_t>(mag / TimeSpan::TicksPerHour % 24);
    std::int64_t minutes = static_cast<std::int64_t>(mag / TimeSpan::TicksPerMinute % 60);
    std::int64_t seconds = static_cast<std::int64_t>(mag / TimeSpan::TicksPerSecond % 60);
    std::int64_t fraction = static_cast<std::int64_t>(mag % TimeSpan::TicksPerSecond);
    // The default form, also used when a format is refused: days and the seven-digit fraction
    // appear only when nonzero, so ninety seconds read 00:01:30.
    auto constant = [&] {
        std::string s = sign;
        if (days) s += std::to_string(days) + ".";
        s += Pad(hours, 2) + ":" + Pad(minutes, 2) + ":" + Pad(seconds, 2);
        if (fraction) s += "." + Pad(fraction, 7);
        return s;
    };
    if (format.empty() || format == "c" || format == "t" || format == "T") return constant();
    if (format == "g") {
        std::string s = sign;
        if (days) s += std::to_string(days) + ":";
        // Hours are not padded here: one day, two hours, three minutes and 4.5 seconds read
        // 1:2:03:04.5, while "G" gives 1:02:03:04.5000000.
        s += std::to_string(hours) + ":" + Pad(minutes, 2) + ":" + Pad(seconds, 2);
        std::string f = FractionDigits(fraction, 7, true);
        if (!f.empty()) s += "." + f;
        return s;
    }
    if (format == "G")
        return sign + std::to_string(days) + ":" + Pad(hours, 2) + ":" + Pad(minutes, 2) + ":" + Pad(seconds, 2) +
               "." + Pad(fraction, 7);
    std::string out;
    // Any other single letter is refused without being parsed. Testing the length first also keeps
    // CustomTimeSpan from running on it.
    if (format.size() == 1 || !CustomTimeSpan(t, format, out)) {
        BadFormat(format, "a duration");
        return constant();
    }
    return out;
}

std::string FormatArg::ToText(std::string_view format) const {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // Strings and booleans ignore the format; the other kinds pass it to their own
            // ToString overload.
            if constexpr (std::is_same_v<T, std::string>) return v;
            else if constexpr (std::is_same_v<T, bool>) return ToString(v);
            else return ToString(v, format);
        },
        value_);
}

namespace {

int CodePoints(std::string_view s) {
    int n = 0;
    // Skips UTF-8 continuation bytes, whose top two bits are 10, so an accented letter of two
    // bytes counts once when a column is aligned.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

// Copies plain text and replaces each item with its argument. Mistakes in the composite do not
// stop it: they are logged, the faulty piece is copied as written and reading goes on behind it.
std::string FormatList(std::string_view composite, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(composite.size() + 16);
    std::size_t i = 0, n = composite.size();
    auto error = [&](std::string_view why) {
        Debug::LogError("Composite format \"" + std::string(composite) + "\": " + std::string(why));
    };
    while (i < n) {
        char c = composite[i];
        if (c == '}') {
            // A doubled brace stands for one brace, the same as for '{{' below.
            if (i + 1 < n && composite[i + 1] == '}') {
                out.push_back('}');
                i += 2;
            } else {
                error("a lone '}'");
                out.push_back('}');
                ++i;
            }
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && composite[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // An item: {index[,alignment][:format]}
        std::size_t j = i + 1;
        auto spaces = [&] {
            while (j < n && composite[j] == ' ') ++j;
        };
        // Reads at most seven digits, which keeps the value within a long. An eighth digit is left
        // unread, and the item then counts as malformed.
        auto number = [&](long& v) {
            std::size_t start = j;
            v = 0;
            while (j < n && composite[j] >= '0' && composite[j] <= '9' && j - start < 7) v = v * 10 + (composite[j++] - '0');
            return j > start;
        };
        spaces();
        long index = 0, align = 0;
        bool ok = number(index);
        spaces();
        if (ok && j < n && composite[j] == ',') {
            ++j;
            spaces();
            bool left = j < n && composite[j] == '-';
            if (left) ++j;
            ok = number(align);
            // A negative alignment puts the text at the left and the spaces after it.
            if (left) align = -align;
            spaces();
        }
        std::string_view spec;
        if (ok && j < n && composite[j] == ':') {
            // The format runs to the first closing brace, so it may contain colons but not a '}'.
            std::size_t close = composite.find('}', j + 1);
            if (close == std::string_view::npos) ok = false;
            else {
                spec = composite.substr(j + 1, close - j - 1);
                j = close;
            }
        }
        if (!ok || j >= n || composite[j] != '}') {
            // Left as written, up to its closing brace.
            error("malformed item at " + std::to_string(i));
            std::size_t close = composite.find('}', i + 1);
            std::size_t end = close == std::string_view::npos ? n : close + 1;
            out.append(composite.substr(i, end - i));
            i = end;
            continue;
        }
        // The item is well formed but points past the arguments, so it stays visible in the
        // output, braces included.
        if (index < 0 || static_cast<std::size_t>(index) >= args.size()) {
            error("item {" + std::to_string(index) + "} has no argument (" + std::to_string(args.size()) + " given)");
            out.append(composite.substr(i, j + 1 - i));
            i = j + 1;
            continue;
        }
        std::string text = args[static_cast<std::size_t>(index)].ToText(spec);
        int width = static_cast<int>(std::labs(align));
        // Text wider than the field gets no padding and is not cut. "{0,5}" with "ab" writes three
        // spaces first; "{0,-5}" writes them after.
        int pad = width - CodePoints(text);
        if (pad > 0 && align > 0) out.append(static_cast<std::size_t>(pad), ' ');
        out += text;
        if (pad > 0 && align < 0) out.append(static_cast<std::size_t>(pad), ' ');
        i = j + 1;
    }
    return out;
}

}  // namespace engine
