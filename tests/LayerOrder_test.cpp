// The game's folders keep their layer order (game/LAYERS.md), and the product never includes
// the tests; the checker itself is tried on small trees first.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/ScopedDataFolder.h"
#include "tests/support/LayerCheck.h"

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using testing_support::CheckGameLayers;
using testing_support::CheckProductIncludes;
using testing_support::LayerOrder;
using testing_support::ReadLayerOrder;

namespace {

// Joins the entries one to a line for failure messages; an empty list gives an empty text.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

/// A small source tree in a temp folder.
struct Tree {
    engine::ScopedDataFolder folder;
    const fs::path& root() const { return folder.path(); }
    // Creates the parent folders first, since opening a stream does not. The stream is a
    // temporary, so the file is closed and complete by the end of the statement and the checker
    // can read it at once.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root() / path).parent_path());
        std::ofstream(root() / path) << text;
    }
};

// Lowest layer first. The nested folder top/kit is a layer of its own below top, and the one pair
// allowed to run upward is mid to high.
constexpr const char* kOrder = R"(# Layers

```layers
low
mid
high
top/kit
top
```

```allowed
mid -> high   they call each other
```
)";

TEST(LayerOrder, ReadsTheLayersAndTheAllowedPairs) {
    Tree t;
    t.Write("LAYERS.md", kOrder);
    std::vector<std::string> errors;
    const LayerOrder order = ReadLayerOrder(t.root() / "LAYERS.md", errors);
    EXPECT_THAT(errors, IsEmpty());
    ASSERT_EQ(order.layers.size(), 5u);
    // An entry is itself a list of folders, here with one member. Index 3 is the fourth line of
    // the block, and the slash in the name is kept.
    EXPECT_THAT(order.layers[3], ElementsAre("top/kit"));
    EXPECT_THAT(order.allowed, ElementsAre(std::pair<std::string, std::string>("mid", "high")));
}

// Each text has a single fault and must give a single error, so one fault does not set off a row
// of follow-up messages.
TEST(LayerOrder, ReportsAFileThatCannotBeRead) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    for (const Case& c : {
             Case{"no layers", "# Layers\n\nlow\nhigh\n", "no layers block"},
             Case{"a pair without its arrow", "```layers\nlow\nhigh\n```\n```allowed\nlow high\n```\n", "\"from -> to\""},
             Case{"a pair of a folder not in the order", "```layers\nlow\nhigh\n```\n```allowed\nlow -> hub\n```\n",
                  "not in the order: hub"},
         }) {
        Tree t;
        t.Write("LAYERS.md", c.text);
        std::vector<std::string> errors;
        // The returned order is dropped, as this test looks at the errors alone.
        ReadLayerOrder(t.root() / "LAYERS.md", errors);
        // The exact count also guards the access to errors[0] below.
        ASSERT_EQ(errors.size(), 1u) << c.name << "\n" << Lines(errors);
        EXPECT_THAT(errors[0], HasSubstr(c.error)) << c.name;
    }
}

// Builds one tree that mixes allowed and forbidden includes, then compares the full list of
// problems, so a false report fails the test just as a missed one does.
TEST(LayerOrder, FindsEveryIncludeThatRunsUpward) {
    Tree t;
    t.Write("LAYERS.md", kOrder);
    t.Write("game/low/A.h", "#pragma once\n#include \"game/high/B.h\"\n");
    // Nothing to report: an include within the layer, a system header, and an upward include that
    // is commented out.
    t.Write("game/low/Down.cpp", "#include \"game/low/A.h\"\n#include <vector>\n// #include \"game/top/F.h\"\n");
    t.Write("game/low/A_test.cpp", "#include \"game/low/A.h\"\n\n  #  include \"game/mid/C.h\"\n");
    t.Write("game/low/Lost.h", "#include \"game/nowhere/X.h\"\n");
    // One include runs down and the other is the allowed pair, so this file stays out of the list.
    t.Write("game/mid/C.h", "#include \"game/low/A.h\"\n#include \"game/high/B.h\"\n");
    // The allowance for mid names high alone, so mid to top is still reported.
    t.Write("game/mid/C.cpp", "#include \"game/top/F.h\"\n");
    t.Write("game/high/B.h", "#pragma once\n");
    // The folder high/sub is not in the order and counts as part of high. From there, top/kit is
    // upward.
    t.Write("game/high/sub/D.h", "#include \"game/high/B.h\"\n#include \"game/top/kit/E.h\"\n");
    // The first include runs down and the second stays in the layer; the third goes from top/kit
    // up to top and is the one reported.
    t.Write("game/top/kit/E.h", "#include \"game/high/B.h\"\n#include \"game/top/kit/E2.h\"\n#include \"game/top/F.h\"\n");
    t.Write("game/top/F.h", "#include \"game/top/kit/E.h\"\n");
    t.Write("game/stray/G.h", "#pragma once\n");
    std::vector<std::string> errors;
    const LayerOrder order = ReadLayerOrder(t.root() / "LAYERS.md", errors);
    ASSERT_THAT(errors, IsEmpty());

    // Compared without regard to order, because the order in which files are found is not part of
    // the result.
    EXPECT_THAT(CheckGameLayers(t.root(), order),
                UnorderedElementsAre("game/low/A.h:2: low includes high (game/high/B.h)",
                                     "game/low/A_test.cpp:3: low includes mid (game/mid/C.h)",
                                     "game/low/Lost.h:1: includes game/nowhere/X.h, whose folder is not in the layer order",
                                     "game/mid/C.cpp:1: mid includes top (game/top/F.h)",
                                     "game/high/sub/D.h:2: high includes top/kit (game/top/kit/E.h)",
                                     "game/top/kit/E.h:3: top/kit includes top (game/top/F.h)",
                                     "game/stray/G.h:1: its folder is not in the layer order"));
}

TEST(LayerOrder, FindsTheProductIncludingTheTestsAndTheEngineIncludingTheGame) {
    Tree t;
    t.Write("engine/core/A.h", "#include \"game/low/B.h\"\n#include \"engine/core/C.h\"\n");
    // Test files next to the product code may include the tests folder, here and in game/low, so
    // neither _test.cpp file appears in the result.
    t.Write("engine/core/A_test.cpp", "#include \"tests/support/Kit.h\"\n");
    // Just the second line is reported, since the game may include the engine.
    t.Write("game/low/B.cpp", "#include \"engine/core/A.h\"\n#include \"tests/support/Kit.h\"\n");
    t.Write("game/low/B_test.cpp", "#include \"tests/support/Kit.h\"\n");
    t.Write("app/Run.cpp", "#include \"tests/support/Harness.h\"\n");
    // The tests may include the game: the rule runs in one direction.
    t.Write("tests/support/Kit.h", "#include \"game/low/B.h\"\n");
    EXPECT_THAT(CheckProductIncludes(t.root()),
                UnorderedElementsAre("engine/core/A.h:1: the engine includes the game (game/low/B.h)",
                                     "game/low/B.cpp:2: the product includes the tests (tests/support/Kit.h)",
                                     "app/Run.cpp:1: the product includes the tests (tests/support/Harness.h)"));
}

// The same check on the real source tree, whose root comes from the build as a macro.
TEST(LayerOrder, GameIncludesRunDownTheLayers) {
    const fs::path root = BUSFARE_SOURCE_DIR;
    std::vector<std::string> errors;
    const LayerOrder order = ReadLayerOrder(root / "game" / "LAYERS.md", errors);
    // A fault in LAYERS.md ends the test here, since a check against a half-read order would tell
    // nothing about the includes.
    ASSERT_THAT(errors, IsEmpty()) << Lines(errors);
    const std::vector<std::string> problems = CheckGameLayers(root, order);
    // The problems are printed one to a line, so a failure names the file, line and include to
    // change.
    EXPECT_THAT(problems, IsEmpty()) << Lines(problems);
}

TEST(LayerOrder, ProductNeverIncludesTheTests) {
    const std::vector<std::string> problems = CheckProductIncludes(BUSFARE_SOURCE_DIR);
    EXPECT_THAT(problems, IsEmpty()) << Lines(problems);
}

}  // namespace
