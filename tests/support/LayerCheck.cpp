/*
 * Scans source text line by line for quoted includes and compares the folders at both ends with a
 * ranking read from fenced blocks of a text file. The caller passes the result of ReadLayerOrder
 * to CheckGameLayers, while CheckProductIncludes needs no order because its rules rest on
 * directory names alone. Both checks walk sorted file lists and return their findings as text, so
 * a directory that does not exist simply adds no findings.
 */
#include "tests/support/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace testing_support {

namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

struct Include {
    int line;
    std::string path;
};

std::vector<Include> QuotedIncludes(const fs::path& file) {
    // The backslash before the last quote keeps the raw string open: a bare parenthesis and quote
    // there would end the literal early. Anchoring at the line start skips includes behind // but
    // not those inside a block comment, and angle-bracket includes never match.
    static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> out;
    std::ifstream in(file);
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        std::smatch m;
        if (std::regex_search(text, m, kInclude)) out.push_back({n, m[1].str()});
    }
    return out;
}

bool IsSource(const fs::path& p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

bool IsTest(const fs::path& p) {
    const std::string name = p.filename().string();
    // The suffix itself has 9 characters, so the size test demands at least one character before
    // it.
    return name.size() > 9 && name.ends_with("_test.cpp");
}

std::vector<fs::path> SourcesUnder(const fs::path& dir) {
    std::vector<fs::path> out;
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && IsSource(e.path())) out.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes the problems come out in the same
    // order on each run.
    std::sort(out.begin(), out.end());
    return out;
}

struct Placed {
    std::string folder;
    int rank;
};

/// The layer of a path under game/ ("scenes/kit/X.h"): the longest folder of the order that
/// holds it.
std::optional<Placed> Place(const LayerOrder& order, const std::string& path) {
    // The added slash stops "scenes" from claiming "scenes_old/X.h". With "scenes" at rank 4 and
    // "scenes/kit" at rank 2, "scenes/kit/X.h" gets rank 2, because the longer folder wins
    // whatever its rank. A folder listed twice keeps its lower rank, since an equal length does
    // not replace the first match.
    std::optional<Placed> best;
    for (int rank = 0; rank < static_cast<int>(order.layers.size()); ++rank)
        for (const std::string& folder : order.layers[rank])
            if (path.starts_with(folder + "/") && (!best || folder.size() > best->folder.size()))
                best = Placed{folder, rank};
    return best;
}

// Matches the exact pair in one direction; an entry for "scenes" does not cover "scenes/kit".
bool Allowed(const LayerOrder& order, const std::string& from, const std::string& to) {
    return std::find(order.allowed.begin(), order.allowed.end(), std::pair(from, to)) != order.allowed.end();
}

std::string Where(const fs::path& root, const fs::path& file, int line) {
    return fs::relative(file, root).generic_string() + ":" + std::to_string(line) + ": ";
}

}  // namespace

LayerOrder ReadLayerOrder(const fs::path& file, std::vector<std::string>& errors) {
    LayerOrder order;
    std::ifstream in(file);
    if (!in) {
        errors.push_back(file.generic_string() + ": cannot be read");
        return order;
    }
    enum class Block { None, Layers, Allowed, Other } block = Block::None;
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        const std::string where = file.filename().generic_string() + ":" + std::to_string(n) + ": ";
        if (text.starts_with("```")) {
            if (block != Block::None) {
                block = Block::None;
            } else {
                // The tag must match exactly, so even a trailing space makes the block Other,
                // whose lines are skipped up to the closing fence.
                const std::string tag = text.substr(3);
                block = tag == "layers" ? Block::Layers : tag == "allowed" ? Block::Allowed : Block::Other;
            }
            continue;
        }
        const std::vector<std::string> words = Words(text);
        if (words.empty()) continue;
        if (block == Block::Layers) {
            order.layers.push_back(words);
        } else if (block == Block::Allowed) {
            if (words.size() < 3 || words[1] != "->") {
                errors.push_back(where + "an allowed include is written \"from -> to\"");
                continue;
            }
            order.allowed.emplace_back(words[0], words[2]);
        }
    }
    if (order.layers.empty()) errors.push_back(file.generic_string() + ": no layers block");
    // Runs after the whole file is read, so an allowed block may stand before the layers. The
    // made-up file "x" asks Place which folder would own a file there: if only "scenes" is listed,
    // "scenes/kit" comes back as "scenes", and a pair naming "scenes/kit" could never match in
    // Allowed.
    for (const auto& [from, to] : order.allowed)
        for (const std::string& folder : {from, to})
            if (!Place(order, folder + "/x") || Place(order, folder + "/x")->folder != folder)
                errors.push_back(file.generic_string() + ": the allowed pair " + from + " -> " + to +
                                 " names a folder that is not in the order: " + folder);
    return order;
}

std::vector<std::string> CheckGameLayers(const fs::path& root, const LayerOrder& order) {
    std::vector<std::string> problems;
    const fs::path game = root / "game";
    for (const fs::path& file : SourcesUnder(game)) {
        const std::string own = fs::relative(file, game).generic_string();
        const std::optional<Placed> from = Place(order, own);
        if (!from) {
            // Without a rank of its own the file has nothing to compare with, so its includes are
            // not looked at.
            problems.push_back(Where(root, file, 1) + "its folder is not in the layer order");
            continue;
        }
        for (const Include& inc : QuotedIncludes(file)) {
            if (!inc.path.starts_with("game/")) continue;
            // Dropping the 5 characters of "game/" gives the form the order uses.
            const std::optional<Placed> to = Place(order, inc.path.substr(5));
            if (!to) {
                problems.push_back(Where(root, file, inc.line) + "includes " + inc.path +
                                   ", whose folder is not in the layer order");
            } else if (to->rank > from->rank && !Allowed(order, from->folder, to->folder)) {
                problems.push_back(Where(root, file, inc.line) + from->folder + " includes " + to->folder + " (" +
                                   inc.path + ")");
            }
        }
    }
    return problems;
}

std::vector<std::string> CheckProductIncludes(const fs::path& root) {
    std::vector<std::string> problems;
    for (const char* dir : {"engine", "game", "app"})
        for (const fs::path& file : SourcesUnder(root / dir)) {
            if (IsTest(file)) continue;
            for (const Include& inc : QuotedIncludes(file)) {
                if (inc.path.starts_with("tests/"))
                    problems.push_back(Where(root, file, inc.line) + "the product includes the tests (" + inc.path + ")");
                else if (std::string(dir) == "engine" && inc.path.starts_with("game/"))
                    problems.push_back(Where(root, file, inc.line) + "the engine includes the game (" + inc.path + ")");
            }
        }
    return problems;
}

}  // namespace testing_support
