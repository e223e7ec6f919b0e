/*
 * Turns a resource name into a path under text/ and reads it through Assets, after refusing empty,
 * rooted or dotted names.
 */
#include "engine/io/TextResources.h"

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {

std::optional<std::string> TextResources::Load(std::string_view name) {
    std::filesystem::path rel(name);
    bool plain = !name.empty() && rel.is_relative() && !rel.has_root_path();
    // Only whole parts are compared: "names/./male" is refused, while "a..b" passes.
    for (const auto& part : rel)
        if (part == ".." || part == ".") plain = false;
    if (!plain) {
        Debug::LogError("Text resource name is not a plain relative name: \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    return Assets::ReadText("text/" + std::string(name) + ".txt");
}

}  // namespace engine
