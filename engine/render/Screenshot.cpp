/*
 * Converts frames read from OpenGL into images with the top row first, and moves such images to
 * and from PNG files. Failures come back as an empty bitmap or false.
 */
#include "engine/render/Screenshot.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

Color Bitmap::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    // Four bytes a pixel, row by row: in an image 3 wide, pixel (1, 1) starts at byte (1 * 3 + 1)
    // * 4 = 16.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

Bitmap Bitmap::FromBottomUp(int width, int height, const std::uint8_t* rgba) {
    Bitmap img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    img.rgba.resize(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&img.rgba[static_cast<std::size_t>(y) * row], rgba + static_cast<std::size_t>(height - 1 - y) * row,
                    row);
    return img;
}

bool WritePng(const std::string& path, const Bitmap& image) {
    // The PNG writer gets only a pointer and trusts the given size, so a buffer that is too short
    // must be refused here.
    if (image.empty() || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
        Debug::LogError("Screenshot " + path + " not written: no picture");
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Debug::LogError("Screenshot " + path + " could not be written");
        return false;
    }
    return true;
}

Bitmap ReadPng(const std::string& path) {
    Bitmap img;
    int w = 0, h = 0, channels = 0;
    // Loading elsewhere may flip rows for OpenGL; pictures here keep the top row first.
    stbi_set_flip_vertically_on_load(0);
    // Asking for 4 channels makes the result RGBA whatever the file holds; `channels` reports the
    // file's own count and is not used.
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!px) return img;
    img.width = w;
    img.height = h;
    img.rgba.assign(px, px + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(px);
    return img;
}

}  // namespace engine
