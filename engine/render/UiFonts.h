#pragma once
// The fonts labels draw with, baked into the Dear ImGui font atlas of the current context.
//
// A label names its font; "" is the default face (DejaVu Sans from fonts-dejavu-core), any other
// name reads assets/fonts/<name>.ttf (or .otf, .ttc), with "<name>-Bold", "<name>-Italic" and
// "<name>-BoldItalic" files for the styles when present. Each face is baked at a few sizes and a
// label picks the nearest one at or above its size on screen. Only the characters seen in labels
// are baked, Chinese, Japanese and Korean ones from WenQuanYi Micro Hei (fonts-wqy-microhei) merged
// into every face: when new ones (another alphabet, a new font name) appear, the atlas is rebuilt
// before the next frame.

#include <bitset>
#include <map>
#include <string>
#include <vector>

#include <imgui.h>

#include "engine/ui/UIDrawItem.h"

namespace engine {

class UiFonts {
public:
    UiFonts();

    /// Notes the characters and fonts of the labels among `items`; true when the atlas must be
    /// rebuilt to draw them.
    bool Note(const std::vector<UIDrawItem>& items);
    /// True until the atlas has been built once.
    bool needsBuild() const { return dirty_; }
    /// Rebuilds `atlas` with every face and character noted so far (the caller re-uploads its texture).
    void Build(ImFontAtlas& atlas);

    /// The face for a font name and style at `pixelSize` on screen; never null once built.
    ImFont* Pick(const std::string& fontName, bool bold, bool italic, float pixelSize) const;

    /// Sizes in pixels each face is baked at.
    static constexpr float kBakedSizes[] = {18.f, 36.f, 72.f};

private:
    struct Family {
        std::string files[4];  // regular, bold, italic, bold italic ("" = ImGui's own font)
        std::vector<ImFont*> faces[4];
    };
    const Family& FamilyFor(const std::string& name) const;
    Family Resolve(const std::string& name) const;

    std::map<std::string, Family> families_;
    std::bitset<65536> glyphs_;
    ImVector<ImWchar> ranges_;
    ImVector<ImWchar> cjkRanges_;
    std::vector<char> cjkData_;
    bool dirty_ = true;
};

}  // namespace engine
