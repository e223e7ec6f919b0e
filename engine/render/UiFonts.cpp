/*
 * Keeps the ImGui font atlas in step with the text that labels show. Note collects the characters
 * and font names of the draw items and reports whether the atlas is out of date; Build then bakes
 * every known family in four styles and several sizes; Pick chooses a baked face for drawing.
 * Build has to run before Pick can return a face, and again after Note reports a change. The glyph
 * set and the families only grow.
 */
#include "engine/render/UiFonts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// In the order of StyleIndex: regular, bold, italic, bold italic. kStyleSuffix has to keep the
// same order.
constexpr const char* kDefaultFiles[4] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf",
};
constexpr const char* kStyleSuffix[4] = {"", "-Bold", "-Italic", "-BoldItalic"};
// Chinese, Japanese and Korean characters come from this face (WenQuanYi Micro Hei, from
// fonts-wqy-microhei: Han, kana and Hangul) in every family, merged under the family's own glyphs.
constexpr const char* kCjkFallbackFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Splits the glyphs between two faces: characters in these blocks are requested from the fallback
// face only, the others from the family's own file.
bool IsCjk(unsigned cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xA960 && cp <= 0xA97F) ||
           (cp >= 0xAC00 && cp <= 0xD7FF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

int StyleIndex(bool bold, bool italic) { return (bold ? 1 : 0) + (italic ? 2 : 0); }

// The error_code form gives false where the plain one would throw, for example on a folder that
// cannot be read.
bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// Font names are plain names, never paths.
bool PlainName(const std::string& n) {
    // A slash fails the character test, so a name cannot reach into another folder. The lambda
    // takes unsigned char because isalnum is undefined for negative values.
    return !n.empty() && n != "." && n != ".." && std::all_of(n.begin(), n.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == ' ' || c == '.';
    });
}

// Decodes UTF-8 into code points of the basic plane (others are skipped).
template <class Fn>
void ForEachCodePoint(const std::string& s, Fn fn) {
    for (std::size_t i = 0; i < s.size();) {
        unsigned c = static_cast<unsigned char>(s[i]);
        unsigned cp = 0;
        // The lead byte's high bits give the sequence length: 0xE4 is 1110 0100 in binary, so
        // three bytes.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (len == 1) cp = c;
        else {
            // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for lengths 2, 3 and 4.
            // For C3 A9 this gives 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
            cp = c & (0x3F >> (len - 1));
            for (int k = 1; k < len; ++k) {
                unsigned char cc = i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0;
                // A broken or cut-off sequence becomes the replacement mark. Setting len to k
                // resumes at the byte that did not fit, so a valid character there is not lost.
                // Past the end, cc is 0 and ends up here too.
                if ((cc & 0xC0) != 0x80) {
                    cp = 0xFFFD;
                    len = k;
                    break;
                }
                cp = (cp << 6) | (cc & 0x3F);
            }
        }
        i += static_cast<std::size_t>(len);
        if (cp < 0x10000) fn(cp);
    }
}
}  // namespace

UiFonts::UiFonts() {
    // Always there: printable ASCII and Latin-1, common punctuation, the replacement mark.
    for (unsigned c = 0x20; c < 0x7F; ++c) glyphs_.set(c);
    for (unsigned c = 0xA0; c <= 0xFF; ++c) glyphs_.set(c);
    for (unsigned c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0xFFFDu})
        glyphs_.set(c);
    // FamilyFor falls back on this entry, so it must exist from the start.
    families_.emplace("", Resolve(""));
}

// Finds the four style files of a family. Any name that cannot be used ends in the call with the
// empty name, which takes the default files and does not recurse further.
UiFonts::Family UiFonts::Resolve(const std::string& name) const {
    Family f;
    if (!name.empty()) {
        if (!PlainName(name)) {
            Debug::LogWarning("Font name is not a plain name: " + name);
        } else {
            // The first extension with a regular face wins, and the styled files must share it. A
            // missing style uses the regular file.
            for (const char* ext : {".ttf", ".otf", ".ttc"}) {
                std::filesystem::path regular = Assets::root() / "fonts" / (name + ext);
                if (!Exists(regular)) continue;
                for (int s = 0; s < 4; ++s) {
                    std::filesystem::path styled = Assets::root() / "fonts" / (name + kStyleSuffix[s] + ext);
                    f.files[s] = (Exists(styled) ? styled : regular).string();
                }
                return f;
            }
            Debug::LogWarning("Font " + name + " not found in assets/fonts; the default face is used");
        }
        return Resolve("");
    }
    // A missing default style falls back to the regular one. If that is missing as well, the path
    // stays empty and Build uses ImGui's built-in font.
    for (int s = 0; s < 4; ++s) {
        if (Exists(kDefaultFiles[s])) f.files[s] = kDefaultFiles[s];
        else if (Exists(kDefaultFiles[0])) f.files[s] = kDefaultFiles[0];
    }
    return f;
}

// Returns dirty_ rather than what this call found, so a change noted earlier is still reported
// until Build has run.
bool UiFonts::Note(const std::vector<UIDrawItem>& items) {
    for (const UIDrawItem& item : items) {
        if (item.kind != UIDrawItem::Kind::Label) continue;
        if (!families_.count(item.font)) {
            families_.emplace(item.font, Resolve(item.font));
            dirty_ = true;
        }
        for (const TextRun& run : item.runs)
            ForEachCodePoint(run.text, [&](unsigned cp) {
                // Control characters such as line breaks need no glyph.
                if (cp >= 0x20 && !glyphs_.test(cp)) {
                    glyphs_.set(cp);
                    dirty_ = true;
                }
            });
    }
    return dirty_;
}

void UiFonts::Build(ImFontAtlas& atlas) {
    // Clearing destroys the old fonts, so the pointers held in the families are stale until the
    // loop below has replaced them all. It also comes before the range lists change, since the
    // atlas keeps pointers into them.
    atlas.Clear();
    ranges_.clear();
    cjkRanges_.clear();
    for (unsigned c = 0; c < 65536;) {
        if (!glyphs_.test(c)) {
            ++c;
            continue;
        }
        // Joins neighbouring glyphs into inclusive first and last pairs, ending a run where the
        // face changes. The constructor's glyphs start with the pairs 0x20 to 0x7E and 0xA0 to
        // 0xFF.
        unsigned end = c;
        while (end + 1 < 65536 && glyphs_.test(end + 1) && IsCjk(end + 1) == IsCjk(c)) ++end;
        ImVector<ImWchar>& into = IsCjk(c) ? cjkRanges_ : ranges_;
        into.push_back(static_cast<ImWchar>(c));
        into.push_back(static_cast<ImWchar>(end));
        c = end + 1;
    }
    // ImGui reads the ranges up to a zero.
    ranges_.push_back(0);
    // The large fallback file is read only once a CJK character has turned up, and is then kept
    // for later builds.
    if (!cjkRanges_.empty() && cjkData_.empty() && Exists(kCjkFallbackFile)) {
        std::ifstream in(kCjkFallbackFile, std::ios::binary);
        cjkData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Has to be worked out before the closing zero goes in, because cjkRanges_ is not empty after
    // that.
    const bool withCjk = !cjkRanges_.empty() && !cjkData_.empty();
    cjkRanges_.push_back(0);

    // Faces of the same file are baked once and shared between names.
    std::map<std::string, std::vector<ImFont*>> byFile;
    for (auto& [name, family] : families_) {
        for (int s = 0; s < 4; ++s) {
            const std::string& file = family.files[s];
            auto it = byFile.find(file);
            if (it == byFile.end()) {
                std::vector<ImFont*> faces;
                // One face for each baked size, in this order: Pick uses an index into kBakedSizes
                // as an index into the faces.
                for (float size : kBakedSizes) {
                    ImFontConfig cfg;
                    cfg.OversampleH = 2;
                    cfg.OversampleV = 1;
                    ImFont* font = nullptr;
                    if (!file.empty()) font = atlas.AddFontFromFileTTF(file.c_str(), size, &cfg, ranges_.Data);
                    // The built-in font fills the gap when there is no file or it gives no font,
                    // which keeps the indices in line with the sizes.
                    if (!font) {
                        cfg.SizePixels = size;
                        font = atlas.AddFontDefault(&cfg);
                    }
                    if (withCjk) {
                        ImFontConfig merge;
                        // Merging adds glyphs to the font added last, so this has to follow
                        // directly after the family's own face.
                        merge.MergeMode = true;
                        merge.OversampleH = 1;
                        merge.OversampleV = 1;
                        // One copy of the file for every face; the atlas only borrows it.
                        merge.FontDataOwnedByAtlas = false;
                        atlas.AddFontFromMemoryTTF(cjkData_.data(), static_cast<int>(cjkData_.size()), size, &merge,
                                                   cjkRanges_.Data);
                    }
                    faces.push_back(font);
                }
                it = byFile.emplace(file, std::move(faces)).first;
            }
            family.faces[s] = it->second;
        }
    }
    // Rasterises from the ranges and cjkData_ by pointer, so both must stay unchanged up to here.
    atlas.Build();
    dirty_ = false;
}

const UiFonts::Family& UiFonts::FamilyFor(const std::string& name) const {
    auto it = families_.find(name);
    return it != families_.end() ? it->second : families_.at("");
}

// Takes the first baked size of at least 85% of the wanted one, accepting slight enlargement: for
// 20 pixels, 17 is enough. This relies on kBakedSizes rising. Larger requests get the last face.
ImFont* UiFonts::Pick(const std::string& fontName, bool bold, bool italic, float pixelSize) const {
    const auto& faces = FamilyFor(fontName).faces[StyleIndex(bold, italic)];
    // Empty when the family has not been through Build yet.
    if (faces.empty()) return nullptr;
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (kBakedSizes[i] >= pixelSize * 0.85f) return faces[i];
    return faces.back();
}

}  // namespace engine
