#include "game/hub/TMPSpriteAssets.h"

#include "engine/core/Log.h"

namespace Utils {

namespace {
template <class Row>
void ReadRows(const engine::Json& j, const char* key, std::vector<Row>& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_array()) {
        engine::Debug::LogWarning(std::string("TMPSpriteAssets: ") + key + " is not a list");
        return;
    }
    for (const engine::Json& row : *it) {
        auto p = row.is_object() ? row.find("Path") : row.end();
        auto n = row.is_object() ? row.find("Name") : row.end();
        if (!row.is_object() || p == row.end() || n == row.end() || !p->is_string() || !n->is_string()) {
            engine::Debug::LogWarning(std::string("TMPSpriteAssets: an entry of ") + key + " has no Path and Name");
            continue;
        }
        out.push_back({p->get<std::string>(), n->get<std::string>()});
    }
}
}  // namespace

void from_json(const engine::Json& j, TMPSpriteAssets& a) {
    a = {};
    if (!j.is_object()) {
        engine::Debug::LogWarning("TMPSpriteAssets: the asset is not an object");
        return;
    }
    if (auto it = j.find("SpriteAssets"); it != j.end() && it->is_array())
        for (const engine::Json& s : *it)
            if (s.is_string()) a.SpriteAssets.push_back(s.get<std::string>());
    ReadRows(j, "KeyboardBindingPathNames", a.KeyboardBindingPathNames);
    ReadRows(j, "GamepadXboxOneBindingPathNames", a.GamepadXboxOneBindingPathNames);
    ReadRows(j, "GamepadPS4BindingPathNames", a.GamepadPS4BindingPathNames);
}

}  // namespace Utils
