/*
 * Checks the row order of bitmaps, a round trip through a PNG file, and the results when a file
 * cannot be read or written.
 */
#include "engine/render/Screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(Screenshot, BottomUpRowsAreTurnedTopFirst) {
    // Two rows as OpenGL reads them: the bottom row (red) first.
    const std::uint8_t rows[] = {255, 0, 0, 255, 255, 0, 0, 255,  //
                                 0, 0, 255, 255, 0, 0, 255, 255};
    Bitmap img = Bitmap::FromBottomUp(2, 2, rows);
    // Blue came last in the OpenGL data, so it has to be the top row.
    EXPECT_EQ(img.At(0, 0), Color(0, 0, 1, 1));
    EXPECT_EQ(img.At(1, 1), Color(1, 0, 0, 1));
    EXPECT_EQ(img.At(2, 0), Color::clear());  // outside
}

TEST(Screenshot, PngHoldsThePixelsTopRowFirst) {
    Bitmap img;
    img.width = 3;
    img.height = 2;
    // The pixels all differ, so swapped rows, columns or channels would show in the comparison.
    img.rgba = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255,  //
                1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255};
    const auto path = (std::filesystem::temp_directory_path() / "busfare_screenshot_test.png").string();
    ASSERT_TRUE(WritePng(path, img));
    Bitmap back = ReadPng(path);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, img.rgba);
    // Removing the file also sets up the last case, reading a path that no longer exists.
    std::filesystem::remove(path);
    EXPECT_TRUE(ReadPng(path).empty());
}

TEST(Screenshot, AnUnwritablePathIsReported) {
    Bitmap img;
    img.width = img.height = 1;
    img.rgba = {0, 0, 0, 255};
    LogCapture log;
    EXPECT_FALSE(WritePng("/nonexistent-folder/shot.png", img));
    EXPECT_TRUE(log.Contains("/nonexistent-folder/shot.png", LogLevel::Error));
    // An empty bitmap is refused before the file is opened.
    EXPECT_FALSE(WritePng("/tmp/empty.png", Bitmap{}));
}

}  // namespace
}  // namespace engine
