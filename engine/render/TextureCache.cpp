/*
 * Loads PNG files into mipmapped, repeating textures and keeps them by path until the cache is
 * destroyed. A call either finds its entry or creates one, reads the file, greys the pixels if
 * asked, and uploads them.
 */
#include "engine/render/TextureCache.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {

TextureCache::~TextureCache() {
    for (auto& [path, t] : textures_)
        if (t.id) glDeleteTextures(1, &t.id);
}

const TextureCache::Texture& TextureCache::Get(std::string_view assetPath, bool gray) {
    // The grey version gets its own entry, such as "sprites/GrabIcon#gray", while the file is
    // still found by the plain path.
    const std::string key = std::string(assetPath) + (gray ? "#gray" : "");
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    // The entry goes in before loading, so a failed load leaves id 0 behind and later calls return
    // it without trying or warning again.
    Texture& t = textures_[key];
    // Asset paths name files under assets/ only.
    std::filesystem::path rel = std::filesystem::path(std::string(assetPath) + ".png").lexically_normal();
    // Normalising brings any climb to the front: "a/../../x" becomes "../x.png" and is refused.
    if (assetPath.empty() || rel.is_absolute() || (!rel.empty() && *rel.begin() == "..")) {
        Debug::LogWarning("Texture path is not under assets: " + std::string(assetPath));
        return t;
    }
    std::filesystem::path file = Assets::root() / rel;
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);  // OpenGL's rows start at the bottom
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        Debug::LogWarning("Texture not found: " + rel.string());
        return t;
    }
    if (gray) {
        // Alpha is left as it is. Pure red (255, 0, 0) becomes 0.299 * 255, cut to 76, in all
        // three colour channels.
        for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h * 4; i < n; i += 4) {
            auto l = static_cast<unsigned char>(0.299f * pixels[i] + 0.587f * pixels[i + 1] + 0.114f * pixels[i + 2]);
            pixels[i] = pixels[i + 1] = pixels[i + 2] = l;
        }
    }
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    stbi_image_free(pixels);
    t.size = {w, h};
    return t;
}

}  // namespace engine
