#pragma once
// Reads the game's layer order (game/LAYERS.md) and finds the includes that run against it: a
// game folder including a higher one, a product file including the tests, the engine including
// the game. Each problem is one line, "path:line: what", paths relative to the tree's root.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct LayerOrder {
    /// Lowest first; the folders of one entry (paths under game/) share a layer.
    std::vector<std::vector<std::string>> layers;
    /// Pairs of folders (as written in `layers`) whose includes may run upward.
    std::vector<std::pair<std::string, std::string>> allowed;
};

/// The order of a layers file: the lines of its ```layers block, one layer a line, and the
/// "from -> to" lines of its ```allowed block (anything after the pair is its reason). What
/// cannot be read goes to `errors`.
LayerOrder ReadLayerOrder(const std::filesystem::path& file, std::vector<std::string>& errors);

/// Every include under root/game/ that runs up the order, and every file there, or folder
/// included, that the order does not place. A file belongs to the longest folder of the order
/// that holds it (game/scenes/kit/X.h to "scenes/kit" before "scenes").
std::vector<std::string> CheckGameLayers(const std::filesystem::path& root, const LayerOrder& order);

/// Every product file (under engine/, game/ and app/, but not a *_test.cpp) that includes
/// tests/, and every engine file that includes game/.
std::vector<std::string> CheckProductIncludes(const std::filesystem::path& root);

}  // namespace testing_support
