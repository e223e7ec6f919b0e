/*
 * Command-line arguments become an Options value here, and a scene index is checked against the
 * registered scenes. The two steps are separate: ParseOptions judges only the form of a value,
 * while SceneError needs the scenes to be registered first. Both report trouble as text and leave
 * printing and exit codes to the caller.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/core/Scene.h"

namespace busfare {
namespace {
// The whole text must be the number: "12x" parses as 12 but stops before the x, so it is refused.
// Empty text, leading spaces and a plus sign fail too, and out then keeps its value.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

const char* UsageText() {
    return "usage: busfare [--headless] [--frames N] [--seconds S] [--scene N] [--data-dir DIR]\n"
           "               [--seed N] [--screenshot FILE] [--debug-draw] [--log-controls]\n"
           "  --headless        no window, no sound; steps the game with a fixed frame time\n"
           "  --frames N        stop after N frames\n"
           "  --seconds S       stop after S seconds of run time, paused or not\n"
           "  --scene N         start in the scene with build index N (0 main menu)\n"
           "  --data-dir DIR    where the save file and preferences live\n"
           "  --seed N          seed the random numbers, for a repeatable run\n"
           "  --screenshot FILE write a PNG of the last frame (windowed runs)\n"
           "  --debug-draw      draw colliders, triggers and navigation over the scene (windowed runs)\n"
           "  --log-controls    print each control shown, where it is drawn, and what the crosshair is on\n"
           "                    (windowed runs; for scripts that play the window)\n";
}

// The error text must come in empty, since the checks below take a filled one as already reported.
// Options are written as they are read, so a failure leaves the earlier ones set, and a repeated
// option takes its last value.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Moves the loop's own index, so the value is not read again as an option. It takes the
        // next argument whatever it looks like, which lets "-1" reach the range checks.
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                error = "missing value after " + std::string(a);
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless") out.headless = true;
        else if (a == "--help" || a == "-h") out.help = true;
        else if (a == "--frames") {
            long n = 0;
            // Both outcomes are false. The comma expression fills in the general message only when
            // value() has not already said that the argument is missing.
            if (!value(v) || !ParseNumber(v, n) || n < 0) return error.empty() ? (error = "bad --frames", false) : false;
            out.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            // from_chars accepts "nan" and "inf" as doubles, hence the test for a finite number.
            // "1e999" already fails in ParseNumber as out of range.
            if (!value(v) || !ParseNumber(v, s) || !std::isfinite(s) || s < 0)
                return error.empty() ? (error = "bad --seconds", false) : false;
            out.seconds = s;
        } else if (a == "--scene") {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 0) return error.empty() ? (error = "bad --scene", false) : false;
            out.scene = n;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            out.dataDir = std::string(v);
        } else if (a == "--seed") {
            unsigned long long n = 0;
            // For an unsigned type from_chars takes no minus sign, so "-5" is an error and does
            // not wrap round to a huge seed.
            if (!value(v) || !ParseNumber(v, n)) return error.empty() ? (error = "bad --seed", false) : false;
            out.seed = n;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            out.screenshot = std::string(v);
        } else if (a == "--debug-draw") {
            out.debugDraw = true;
        } else if (a == "--log-controls") {
            out.logControls = true;
        } else {
            error = "unknown option " + std::string(a);
            return false;
        }
    }
    return true;
}

std::string SceneError(int scene) {
    if (engine::SceneManager::IsRegistered(scene)) return {};
    std::string known;
    // Indices may have gaps, so each one is asked for. With 0, 1 and 3 registered the list reads
    // "0, 1, 3".
    for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i)
        if (engine::SceneManager::IsRegistered(i)) known += (known.empty() ? "" : ", ") + std::to_string(i);
    return "no scene has build index " + std::to_string(scene) + " (the scenes are " + known + ")";
}

}  // namespace busfare
