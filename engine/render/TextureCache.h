#pragma once
// Pictures as OpenGL textures, loaded on first use from PNG files under assets/: a material's
// texture path "textures/bus" reads assets/textures/bus.png, a UI sprite name "GrabIcon" reads
// assets/sprites/GrabIcon.png. A missing or unreadable file gives no texture (the surface draws
// in its colour alone) and is reported once. Needs a current GL context.

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

class TextureCache {
public:
    struct Texture {
        unsigned id = 0;
        Vector2Int size{0};
    };

    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture at `assetPath` (without ".png"); id 0 when there is none. With `gray` its
    /// grey version (each pixel's luminance).
    const Texture& Get(std::string_view assetPath, bool gray = false);
    /// The picture of the UI sprite named `name`.
    const Texture& Sprite(std::string_view name, bool gray = false) {
        return Get("sprites/" + std::string(name), gray);
    }

private:
    std::unordered_map<std::string, Texture> textures_;
};

}  // namespace engine
