/*
 * Scans marked-up text once from left to right and turns it into runs that each have a single
 * style. Parser copies ordinary characters into the current run and offers each `<...>` body to
 * Tag, which updates the open styles, adds a line break or sprite, drops the tag, or refuses it so
 * that it comes out as text. The style of a character is worked out when it is appended, from the
 * base style and the tags open at that point. Strip goes through the same parse, so the plain text
 * it gives agrees with the runs.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "engine/ui/Sprites.h"

namespace engine::RichText {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which the
// bytes of UTF-8 letters can be where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Removes one pair of matching quotes. The length test stops a lone quote from counting as both
// ends, and mismatched quotes such as `"red'` stay in place.
std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
    return s;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<float> ParseFloat(std::string_view s) {
    s = Trim(s);
    if (s.empty()) return std::nullopt;
    // strtof needs a terminated string and a view has no terminator, hence the copy.
    std::string tmp(s);
    char* end = nullptr;
    float v = std::strtof(tmp.c_str(), &end);
    // The whole text must be used up, so "12abc" is refused rather than read as 12.
    if (end != tmp.c_str() + tmp.size()) return std::nullopt;
    return v;
}

// Gives nothing for empty text, trailing characters or a number too large for int. A leading minus
// is read, but from_chars does not accept a leading plus.
std::optional<int> ParseInt(std::string_view s) {
    s = Trim(s);
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Attributes of a tag body such as `sprite="sheet" name="x"` or `sprite=3`: the first value
// belongs to the tag's own name.
struct Attributes {
    std::string name;         // tag name, lower case
    std::string value;        // value after name=, unquoted
    // Tells `<sprite=>`, which has an empty value, from `<sprite>`, which has none.
    bool hasValue = false;
    std::vector<std::pair<std::string, std::string>> extra;  // other key=value pairs
    // Keys are stored in lower case, so ask in lower case. The first of duplicate keys wins, and
    // the pointer is good only while this object lives unchanged.
    const std::string* Get(std::string_view key) const {
        for (auto& [k, v] : extra)
            if (k == key) return &v;
        return nullptr;
    }
};

// Reads `key[=value]` pairs separated by spaces; values may be quoted.
Attributes ReadAttributes(std::string_view body) {
    // For `sprite="My Sheet" name=x` this gives the name "sprite", the value "My Sheet" and one
    // extra pair, name and x.
    Attributes a;
    std::size_t i = 0;
    bool first = true;
    while (i < body.size()) {
        while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
        std::size_t k0 = i;
        while (i < body.size() && body[i] != '=' && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
        std::string key = Lower(body.substr(k0, i - k0));
        std::string value;
        bool has = false;
        // The equals sign must follow the key directly. In `size = 5` the key "size" ends at the
        // space without a value, so Tag refuses the body and it is shown as written.
        if (i < body.size() && body[i] == '=') {
            ++i;
            has = true;
            if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
                char q = body[i++];
                std::size_t v0 = i;
                while (i < body.size() && body[i] != q) ++i;
                value = std::string(body.substr(v0, i - v0));
                // A quoted value without its closing quote runs to the end of the body, where
                // there is nothing left to step over.
                if (i < body.size()) ++i;
            } else {
                std::size_t v0 = i;
                while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
                value = std::string(body.substr(v0, i - v0));
            }
        }
        // Reached after trailing spaces or at an equals sign with no key before it. Reading stops
        // there and keeps the pairs found so far.
        if (key.empty()) break;
        if (first) {
            a.name = key;
            a.value = value;
            a.hasValue = has;
            first = false;
        } else {
            a.extra.emplace_back(key, value);
        }
    }
    return a;
}

bool IsDroppedTag(const std::string& name) {
    static const char* const kDropped[] = {"u", "s", "mark", "voffset", "font", "align", "cspace", "mspace", "nobr",
                                           "lowercase", "uppercase", "smallcaps", "alpha", "line-height", "indent",
                                           "pos", "margin", "rotate", "sup", "sub", "link", "style", "width",
                                           "gradient", "space", "noparse", "allcaps", "line-indent", "material"};
    // Opening and closing forms share one list entry: "/u" is looked up as "u". Only the tag
    // itself goes; the text between the two is kept.
    std::string bare = !name.empty() && name[0] == '/' ? name.substr(1) : name;
    for (const char* d : kDropped)
        if (bare == d) return true;
    return false;
}

struct Style {
    Color color;
    bool bold;
    bool italic;
    float size;
};

// Holds the state of one parse. Colours and sizes are stacks, because a closing tag must bring
// back the outer value, while bold and italic need only a nesting depth. Run moves the result out,
// so a parser is used for one text.
class Parser {
public:
    Parser(const Color& c, float size, FontStyle style) {
        // The style is read as bits: 1 is bold, 2 is italic, and 3 is both.
        base_ = {c, (static_cast<int>(style) & 1) != 0, (static_cast<int>(style) & 2) != 0, size};
    }

    std::vector<TextRun> Run(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '<') {
                std::size_t close = text.find('>', i + 1);
                // An empty `<>` never reaches Tag, which reads the first character of the body.
                // When Tag refuses, only the `<` is copied and the scan goes on right after it, so
                // in `<x <b>y` the inner `<b>` still takes effect.
                if (close != std::string_view::npos && close > i + 1 && Tag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // Going byte by byte does not split UTF-8 characters: no tag can start inside one, so
            // its bytes share a style and land in the same run.
            Append(std::string_view(&text[i], 1));
            ++i;
        }
        return std::move(runs_);
    }

private:
    Style Current() const {
        Style s = base_;
        if (!colors_.empty()) s.color = colors_.back();
        if (!sizes_.empty()) s.size = sizes_.back();
        // The base style is combined with the tags, so a label that is bold to begin with stays
        // bold after `</b>`.
        s.bold = s.bold || bold_ > 0;
        s.italic = s.italic || italic_ > 0;
        return s;
    }

    void Append(std::string_view chars) {
        Style s = Current();
        if (!runs_.empty()) {
            TextRun& last = runs_.back();
            // Extends the last run when the style is equal, so tags that change nothing visible do
            // not split the text. A sprite always ends the run before it.
            if (!last.isSprite && last.color == s.color && last.bold == s.bold && last.italic == s.italic &&
                last.size == s.size) {
                last.text.append(chars);
                return;
            }
        }
        TextRun r;
        r.text = std::string(chars);
        r.color = s.color;
        r.bold = s.bold;
        r.italic = s.italic;
        r.size = s.size;
        runs_.push_back(std::move(r));
    }

    // Applies a tag body; false when it is not markup (then it is shown as text).
    bool Tag(std::string_view body) {
        if (std::isspace(static_cast<unsigned char>(body.front()))) return false;  // "a < b" is text
        Attributes a = ReadAttributes(body);
        const std::string& n = a.name;
        // Tags without values take nothing after their name.
        bool bare = !a.hasValue && a.extra.empty();
        if (n == "b" || n == "/b" || n == "i" || n == "/i" || n == "br" || n == "/color" || n == "/size")
            if (!bare) return false;
        // The comma expressions change the state first and then return true, meaning the tag was
        // consumed.
        if (n == "b") return ++bold_, true;
        // Stopping at zero keeps a stray `</b>` from cancelling a later `<b>`.
        if (n == "/b") return bold_ = std::max(0, bold_ - 1), true;
        if (n == "i") return ++italic_, true;
        if (n == "/i") return italic_ = std::max(0, italic_ - 1), true;
        if (n == "br") return Append("\n"), true;
        if (n == "color") {
            if (!a.hasValue) return false;
            auto c = ParseColor(a.value);
            // An unreadable colour is refused before anything is pushed, so the tag shows as text
            // and the current colour stays.
            if (!c) return false;
            colors_.push_back(*c);
            return true;
        }
        if (n == "/color") {
            if (!colors_.empty()) colors_.pop_back();
            return true;
        }
        if (n == "size") {
            if (!a.hasValue) return false;
            auto sz = ParseSize(a.value);
            if (!sz) return false;
            sizes_.push_back(*sz);
            return true;
        }
        if (n == "/size") {
            if (!sizes_.empty()) sizes_.pop_back();
            return true;
        }
        if (n == "sprite") return Sprite(a);
        if (IsDroppedTag(n)) return true;
        return false;
    }

    // Works out an absolute size at the moment the tag opens. Percentages refer to the size in
    // force, while em and signed values refer to the base size. With base 40 inside a size of 20,
    // "50%" gives 10, "1.5em" gives 60, "+4" gives 44 and "18px" gives 18.
    std::optional<float> ParseSize(std::string_view v) {
        v = Trim(v);
        float cur = Current().size;
        if (!v.empty() && v.back() == '%') {
            auto p = ParseFloat(v.substr(0, v.size() - 1));
            if (!p) return std::nullopt;
            return cur * *p / 100.f;
        }
        if (v.size() > 2 && Lower(v.substr(v.size() - 2)) == "em") {
            auto p = ParseFloat(v.substr(0, v.size() - 2));
            if (!p) return std::nullopt;
            return base_.size * *p;
        }
        if (v.size() > 2 && Lower(v.substr(v.size() - 2)) == "px") v = v.substr(0, v.size() - 2);
        if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
            auto p = ParseFloat(v);
            if (!p) return std::nullopt;
            return base_.size + *p;
        }
        return ParseFloat(v);
    }

    // Adds a sprite run, or returns false before adding anything when no usable name or index is
    // given.
    bool Sprite(const Attributes& a) {
        TextRun r;
        r.isSprite = true;
        Style s = Current();
        r.size = s.size;
        r.bold = s.bold;
        r.italic = s.italic;
        r.color = Color::white();
        // A sprite is white unless tint=1 takes the text colour. A readable color= is applied
        // afterwards and therefore wins over tint; an unreadable one changes nothing.
        if (const std::string* tint = a.Get("tint"); tint && *tint == "1") r.color = s.color;
        if (const std::string* col = a.Get("color")) {
            if (auto c = ParseColor(*col)) r.color = *c;
        }
        const std::string* nameAttr = a.Get("name");
        const std::string* indexAttr = a.Get("index");
        // The name comes before the index. With either of them the tag's own value is the sheet,
        // as in `<sprite="Keys" index=2>`; without them that value must itself be the index.
        if (nameAttr) {
            r.sprite = *nameAttr;
            if (a.hasValue) r.spriteSheet = a.value;
        } else if (indexAttr) {
            auto idx = ParseInt(*indexAttr);
            if (!idx) return false;
            r.spriteIndex = *idx;
            if (a.hasValue) r.spriteSheet = a.value;
        } else if (a.hasValue) {
            auto idx = ParseInt(a.value);
            if (!idx) return false;
            r.spriteIndex = *idx;
        } else {
            return false;
        }
        // Fills in the name for sprites given by index. The index of a named sprite stays at -1,
        // so an empty name is not looked up.
        if (r.sprite.empty() && r.spriteIndex >= 0) r.sprite = Sprites::SheetName(r.spriteIndex);
        runs_.push_back(std::move(r));
        return true;
    }

    Style base_;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    // Nesting depths rather than flags: in `<b><b>x</b>y` the y is still bold.
    int bold_ = 0;
    int italic_ = 0;
    std::vector<TextRun> runs_;
};

}  // namespace

std::optional<Color> ParseColor(std::string_view value) {
    std::string_view v = Unquote(value);
    if (v.empty()) return std::nullopt;
    if (v.front() == '#') {
        v.remove_prefix(1);
        std::vector<int> d;
        for (char c : v) {
            int h = Hex(c);
            if (h < 0) return std::nullopt;
            d.push_back(h);
        }
        // Two digits make one channel: "CC" is 12 * 16 + 12 = 204, which gives 0.8.
        auto pair = [&](std::size_t i) { return static_cast<float>(d[i] * 16 + d[i + 1]) / 255.f; };
        // A single digit stands for itself doubled: 8 becomes 8 * 17 = 136, the same as "88".
        auto one = [&](std::size_t i) { return static_cast<float>(d[i] * 17) / 255.f; };
        // The digit count selects the form, and alpha is 1 when it is not given. Other counts,
        // such as five digits or a bare "#", are refused, so the lambdas never index past the
        // digits.
        switch (d.size()) {
            case 3: return Color{one(0), one(1), one(2), 1.f};
            case 4: return Color{one(0), one(1), one(2), one(3)};
            case 6: return Color{pair(0), pair(2), pair(4), 1.f};
            case 8: return Color{pair(0), pair(2), pair(4), pair(6)};
            default: return std::nullopt;
        }
    }
    std::string n = Lower(v);
    if (n == "black") return Color{0, 0, 0, 1};
    if (n == "blue") return Color{0, 0, 1, 1};
    if (n == "green") return Color{0, 1, 0, 1};
    if (n == "orange") return Color{1, 128.f / 255.f, 0, 1};
    if (n == "purple") return Color{160.f / 255.f, 32.f / 255.f, 240.f / 255.f, 1};
    if (n == "red") return Color{1, 0, 0, 1};
    if (n == "white") return Color{1, 1, 1, 1};
    if (n == "yellow") return Color{1, 1, 0, 1};
    return std::nullopt;
}

std::vector<TextRun> Parse(std::string_view text, const Color& baseColor, float baseSize, FontStyle baseStyle,
                           bool enabled) {
    if (!enabled) {
        TextRun r;
        r.text = std::string(text);
        r.color = baseColor;
        r.size = baseSize;
        r.bold = (static_cast<int>(baseStyle) & 1) != 0;
        r.italic = (static_cast<int>(baseStyle) & 2) != 0;
        // Empty text gives no runs at all, just as the parser does.
        if (r.text.empty()) return {};
        return {r};
    }
    // A new parser for each call means that tags left open in one text do not affect the next.
    return Parser(baseColor, baseSize, baseStyle).Run(text);
}

std::string Strip(std::string_view text) {
    std::string out;
    // Colour, size and style are arbitrary here, since only the text of the runs is used.
    for (const TextRun& r : Parse(text, Color::white(), 36.f, FontStyle::Normal))
        if (!r.isSprite) out += r.text;
    return out;
}

}  // namespace engine::RichText
