/*
 * Stores sprite sizes and one ordered list of sheet names in a shared table that Assets holds
 * under a fixed key. Calls fetch the table anew through Table() and keep no reference to it, and
 * LoadTable feeds the same map as Register, so a later entry replaces an earlier one.
 */
#include "engine/ui/Sprites.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct SpriteTable {
    std::unordered_map<std::string, Vector2> sizes;
    std::vector<std::string> sheet;
};
SpriteTable& Table() { return *Assets::Shared<SpriteTable>("ui.sprites"); }
}  // namespace

void Sprites::Register(const std::string& name, const Vector2& size) { Table().sizes[name] = size; }

std::optional<Vector2> Sprites::Size(std::string_view name) {
    auto& t = Table();
    auto it = t.sizes.find(std::string(name));
    if (it == t.sizes.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> Sprites::Names() {
    std::vector<std::string> names;
    for (const auto& [name, size] : Table().sizes) names.push_back(name);
    // The hash map has no fixed order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

namespace {
// [width, height], neither below 0.
struct SpriteSize {
    Vector2 size;
};
bool JsonRead(const Json& j, SpriteSize& out) {
    float w = 0, h = 0;
    // The engine:: prefix is needed because this function hides the float overload. out is written
    // only when both numbers pass.
    if (!j.is_array() || j.size() != 2 || !engine::JsonRead(j[0], w) || !engine::JsonRead(j[1], h) || w < 0 || h < 0) return false;
    out.size = {w, h};
    return true;
}
}  // namespace

int Sprites::LoadTable(std::string_view path) {
    auto json = Assets::ReadJson(path);
    if (!json) return 0;
    if (!json->is_object()) {
        Debug::LogError(std::string(path) + ": expected an object of sprite sizes; nothing is read");
        return 0;
    }
    // The table is one map of name to size; each bad size is named and left out.
    std::map<std::string, SpriteSize> sizes;
    FieldReader reader(*json, path);
    std::string why;
    reader.Read(*json, sizes, {}, "", why);
    // Only entries that were read get here; names already in the table but not in the file stay.
    for (const auto& [name, s] : sizes) Register(name, s.size);
    return static_cast<int>(sizes.size());
}

void Sprites::SetSheet(std::vector<std::string> names) { Table().sheet = std::move(names); }

std::string Sprites::SheetName(int index) {
    auto& s = Table().sheet;
    // An index outside the list, negative included, gives an empty string.
    return index >= 0 && index < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(index)] : std::string();
}

}  // namespace engine
