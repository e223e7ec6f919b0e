#include "engine/ui/Sprites.h"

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

int Sprites::LoadTable(std::string_view path) {
    auto json = Assets::ReadJson(path);
    if (!json || !json->is_object()) {
        Debug::LogError("Sprite table " + std::string(path) + " is missing or not an object.");
        return 0;
    }
    int n = 0;
    for (auto it = json->begin(); it != json->end(); ++it) {
        const Json& v = it.value();
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            Debug::LogWarning("Sprite " + it.key() + " in " + std::string(path) + " has no [width, height].");
            continue;
        }
        Register(it.key(), {v[0].get<float>(), v[1].get<float>()});
        ++n;
    }
    return n;
}

void Sprites::SetSheet(std::vector<std::string> names) { Table().sheet = std::move(names); }

std::string Sprites::SheetName(int index) {
    auto& s = Table().sheet;
    return index >= 0 && index < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(index)] : std::string();
}

}  // namespace engine
