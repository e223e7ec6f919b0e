#pragma once
// Command-line options of the busfare executable.

#include <optional>
#include <string>

namespace busfare {

struct Options {
    bool headless = false;
    bool help = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    int scene = 0;
    std::string dataDir;
    std::optional<unsigned long long> seed;
    std::string screenshot;
    bool debugDraw = false;
    /// Windowed: print the controls a player could press, where they are drawn, as they change.
    bool logControls = false;
};

bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* UsageText();
/// Runs the game with the options; returns the process exit code.
int Run(const Options& opt);
/// The windowed game (Run without --headless); exit code 1 when no window can be opened.
int RunWindowed(const Options& opt);
/// Registers every scene by build index.
void RegisterScenes();
/// Empty when a scene is registered under `scene`; otherwise the error naming the indices that are.
std::string SceneError(int scene);
/// After loading `scene`: true when it was built; otherwise prints why its builder gave up.
bool SceneBuilt(int scene);

}  // namespace busfare
