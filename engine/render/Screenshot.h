#pragma once
// Frames as pictures: the pixels of a drawn frame and PNG files of them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// RGBA pixels, 8 bits a channel, top row first.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    /// The pixel at column x, row y counted from the top.
    Color At(int x, int y) const;
    /// Builds an image from rows that start at the bottom (as OpenGL reads them).
    static Bitmap FromBottomUp(int width, int height, const std::uint8_t* rgba);
};

/// Writes `image` as a PNG file; logs an error and returns false when it cannot.
bool WritePng(const std::string& path, const Bitmap& image);
/// Reads a PNG file (any channels, made RGBA); empty when it cannot be read.
Bitmap ReadPng(const std::string& path);

}  // namespace engine
