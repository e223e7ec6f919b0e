/*
 * These tests cover the command line from parsing to exit code. The first ones call the parser
 * alone; the later ones register scenes and run the game headless, reading its exit code and its
 * captured output. Scenes, the asset root and the time scale are shared by the whole process, so a
 * test that changes one of them for its own use sets it again before it ends.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/ScopedDataFolder.h"

namespace {

// The arguments come without the program's name, and ok says whether parsing should succeed.
struct Case {
    std::vector<const char*> args;
    bool ok;
};

// ParseOptions skips argv[0], so a program name is put in front. The vector is taken by value,
// which keeps the caller's table unchanged, and the cast is sound because the parser only reads
// the strings.
bool Parse(std::vector<const char*> args, busfare::Options& opt, std::string& error) {
    args.insert(args.begin(), "busfare");
    return busfare::ParseOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), opt, error);
}

}  // namespace

TEST(Options, BadValuesAreErrors) {
    // Scene 99 passes and -3 does not because the parser looks only at the sign; whether the scene
    // exists is a later question.
    const std::vector<Case> cases = {
        {{"--frames", "120"}, true},    {{"--frames", "abc"}, false}, {{"--frames", "-1"}, false},
        {{"--frames", "12x"}, false},   {{"--frames"}, false},        {{"--seconds", "2.5"}, true},
        {{"--seconds", "-1"}, false},   {{"--seconds", "5abc"}, false}, {{"--seconds", "nan"}, false},
        {{"--seconds", "inf"}, false},  {{"--seconds", "1e999"}, false}, {{"--scene", "99"}, true},
        {{"--scene", "-3"}, false},     {{"--scene", "x"}, false},    {{"--seed", "-5"}, false},
        {{"--seed", "42"}, true},       {{"--bogus"}, false},
    };
    for (const Case& c : cases) {
        // Both are made anew for each case, since an error left from one case would change how the
        // next one is reported.
        busfare::Options opt;
        std::string error;
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        EXPECT_EQ(Parse(c.args, opt, error), c.ok) << line;
        // Success must leave the message empty and failure must fill it, so no bad option is
        // refused without a reason.
        EXPECT_EQ(error.empty(), c.ok) << line << ": " << error;
    }
}

TEST(Options, ParsedValuesAreKept) {
    busfare::Options opt;
    std::string error;
    // ASSERT ends the test on failure, as the optionals read below would then be empty.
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
    EXPECT_EQ(busfare::SceneError(1), "") << "the hub";
    // The indices come in rising order with the gaps left out: 2 is missing from the list just
    // like 13.
    EXPECT_EQ(busfare::SceneError(13),
              "no scene has build index 13 (the scenes are 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99)");
}

// The refusal comes from SceneError, before a world is made. The limit of one frame keeps the run
// short should the scene ever be accepted.
TEST(Options, RunRefusesASceneThatDoesNotExist) {
    busfare::Options opt;
    opt.headless = true;
    opt.frames = 1;
    opt.scene = 13;
    EXPECT_EQ(busfare::Run(opt), 2);
}

// A route scene whose route lists no passenger types fails its data check: the run says which
// file is at fault and ends with the exit code of a bad flag, instead of playing an empty scene.
TEST(Options, RunRefusesASceneThatFailsItsDataCheck) {
    engine::ScopedDataFolder data;
    const std::filesystem::path root = data.path() / "assets";
    // The route is edited in a copy, so the real assets stay whole for the other tests.
    std::filesystem::copy(engine::Assets::root(), root, std::filesystem::copy_options::recursive);
    const std::filesystem::path routeFile = root / "data" / "routes" / "suburbs.json";
    // The temporary stream closes at the end of this statement, before the same file is opened for
    // writing. The writing stream below likewise flushes and closes before Run reads the file.
    engine::Json route = engine::Json::parse(std::ifstream(routeFile));
    route.erase("passengerTypes");
    std::ofstream(routeFile) << route.dump();
    engine::Assets::SetRoot(root);
    busfare::Options opt;
    opt.headless = true;
    opt.frames = 1;
    opt.scene = 4;
    testing::internal::CaptureStderr();
    const int code = busfare::Run(opt);
    const std::string err = testing::internal::GetCapturedStderr();
    // Set before the checks, so the root no longer points at this test's copy whatever they find.
    engine::Assets::SetRoot({});
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find("scene 4"), std::string::npos) << err;
    EXPECT_NE(err.find("data/routes/suburbs.json lists no passengerTypes"), std::string::npos) << err;
}

// --seconds counts run time: a scene that stops the game's clock (as a pause does) still ends
// on time, and the summary gives both clocks.
TEST(Options, SecondsCountRunTimeAlsoWhileTheGameStandsStill) {
    constexpr int kPausedScene = 91;
    engine::ScopedDataFolder data;
    // The builder stops game time as the scene loads, while unscaled time goes on by 1/60 s a
    // step.
    engine::SceneManager::Register(kPausedScene, "Paused", [] { engine::Time::timeScale = 0.f; });
    busfare::Options opt;
    opt.headless = true;
    opt.seconds = 1.0;
    opt.scene = kPausedScene;
    testing::internal::CaptureStdout();
    const int code = busfare::Run(opt);
    const std::string out = testing::internal::GetCapturedStdout();
    // Left registered, index 91 would turn up in the list that the scene error test expects word
    // for word.
    engine::SceneManager::Unregister(kPausedScene);
    engine::Time::timeScale = 1.f;
    EXPECT_EQ(code, 0);
    // One second at 1/60 s a step is 60 frames, and with a time scale of 0 the game clock stays at
    // 0.00.
    EXPECT_NE(out.find("busfare: 60 frames, 1.00 s run time, 0.00 s game time, scene 91"), std::string::npos) << out;
}
