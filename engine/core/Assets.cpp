/*
 * Finds the assets folder, reads text and JSON from it, and keeps loaded assets in the current
 * world's map. Reading needs no world, but the cache functions do. Failures are logged here and
 * come back as empty optionals, which the loading template in the header stores as null entries.
 */
#include "engine/core/Assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/World.h"

namespace engine {
namespace {
std::filesystem::path& RootOverride() {
    static std::filesystem::path p;
    return p;
}
}  // namespace

std::filesystem::path Assets::root() {
    // The first match wins: a path from SetRoot, then a non-empty environment variable, then the
    // built-in folder. SetRoot with an empty path therefore restores the normal search.
    if (!RootOverride().empty()) return RootOverride();
    if (const char* env = std::getenv("BUSFARE_ASSETS"); env && *env) return env;
#ifdef BUSFARE_ASSET_DIR
    return BUSFARE_ASSET_DIR;
#else
    return "assets";
#endif
}

void Assets::SetRoot(std::filesystem::path r) { RootOverride() = std::move(r); }

std::optional<std::string> Assets::ReadText(std::string_view relativePath) {
    std::filesystem::path rel(relativePath);
    // Asset names come from our own data, but never let one climb out of the folder.
    for (const auto& part : rel)
        if (part == "..") {
            Debug::LogError("Asset path leaves the assets folder: " + std::string(relativePath));
            return std::nullopt;
        }
    // Binary mode keeps the bytes as they are on disk, with no line ending translation.
    std::ifstream in(root() / rel, std::ios::binary);
    if (!in) {
        Debug::LogError("Asset not found: " + std::string(relativePath));
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<Json> Assets::ReadJson(std::string_view relativePath) {
    auto text = ReadText(relativePath);
    if (!text) return std::nullopt;
    std::string error;
    auto json = ParseJson(*text, &error);
    // The parse error is logged and the empty result still falls through to the caller.
    if (!json) Debug::LogError("Asset " + std::string(relativePath) + " is not valid JSON: " + error);
    return json;
}

const std::shared_ptr<void>* Assets::Cached(const std::string& key) {
    auto& m = World::Current().assets();
    auto it = m.find(key);
    // The address of the entry is returned, so a stored null differs from a key that was never
    // stored.
    return it == m.end() ? nullptr : &it->second;
}

void Assets::Store(const std::string& key, std::shared_ptr<void> value) { World::Current().assets()[key] = std::move(value); }

void Assets::ClearCache() { World::Current().assets().clear(); }

}  // namespace engine
