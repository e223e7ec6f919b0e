#include "app/Options.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"

namespace {

struct Case {
    std::vector<const char*> args;
    bool ok;
};

bool Parse(std::vector<const char*> args, busfare::Options& opt, std::string& error) {
    args.insert(args.begin(), "busfare");
    return busfare::ParseOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), opt, error);
}

}  // namespace

TEST(Options, BadValuesAreErrors) {
    const std::vector<Case> cases = {
        {{"--frames", "120"}, true},    {{"--frames", "abc"}, false}, {{"--frames", "-1"}, false},
        {{"--frames", "12x"}, false},   {{"--frames"}, false},        {{"--seconds", "2.5"}, true},
        {{"--seconds", "-1"}, false},   {{"--seconds", "5abc"}, false}, {{"--seconds", "nan"}, false},
        {{"--seconds", "inf"}, false},  {{"--seconds", "1e999"}, false}, {{"--scene", "99"}, true},
        {{"--scene", "-3"}, false},     {{"--scene", "x"}, false},    {{"--seed", "-5"}, false},
        {{"--seed", "42"}, true},       {{"--bogus"}, false},
    };
    for (const Case& c : cases) {
        busfare::Options opt;
        std::string error;
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        EXPECT_EQ(Parse(c.args, opt, error), c.ok) << line;
        EXPECT_EQ(error.empty(), c.ok) << line << ": " << error;
    }
}

TEST(Options, ParsedValuesAreKept) {
    busfare::Options opt;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "--frames", "7", "--seconds", "1.5", "--scene", "99", "--seed", "3"}, opt, error));
    EXPECT_TRUE(opt.headless);
    EXPECT_EQ(*opt.frames, 7);
    EXPECT_DOUBLE_EQ(*opt.seconds, 1.5);
    EXPECT_EQ(opt.scene, 99);
    EXPECT_EQ(*opt.seed, 3u);
}

TEST(Options, AnIndexWithoutASceneIsAnErrorNamingTheIndicesThatExist) {
    busfare::RegisterScenes();
    EXPECT_EQ(busfare::SceneError(0), "");
    EXPECT_EQ(busfare::SceneError(99), "");
    EXPECT_EQ(busfare::SceneError(4), "");
    EXPECT_EQ(busfare::SceneError(13),
              "no scene has build index 13 (the scenes are 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99)");
}

TEST(Options, RunRefusesASceneThatDoesNotExist) {
    busfare::Options opt;
    opt.headless = true;
    opt.frames = 1;
    opt.scene = 13;
    EXPECT_EQ(busfare::Run(opt), 2);
}
