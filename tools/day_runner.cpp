// Plays whole days headless with the tests' scripted conductor and prints one line a shift:
// the result, the stops, the crowd, the serving and the money. A day is the route's day shift
// and then its night shift (or one run of the scene given with --scene), all in one data folder,
// so money and tickets carry from shift to shift. The lines depend only on the seed and the
// options; --times adds the wall-clock figures, which do not.
//
//     day_runner --route suburbs --days 3 --seed 7
//     day_runner --scene 12 --days 1 --seed 1 --times
//
// Nothing else advances the day counter yet, so the runner sets it to each day's number.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/DataPath.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Screen.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/PauseMenu.h"
#include "game/player/MoneyManager.h"
#include "game/player/TicketRoll.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/LaunchObjects.h"
#include "game/scenes/ShiftLog.h"
#include "tests/support/InputPlayer.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"

namespace {

// Ties a --route name to the build indices of its two shifts. main compares the name exactly, case
// included, and plays day before night.
struct RouteScenes {
    const char* name;
    int day, night;
};
// The same four names are spelled out again in the usage text and in main's "no route" message, so
// a new row needs both of those changed as well.
constexpr RouteScenes kRoutes[] = {
    {"suburbs", Scenes::kSuburbsDayScene, Scenes::kSuburbsNightScene},
    {"countryside", Scenes::kCountrysideDayScene, Scenes::kCountrysideNightScene},
    {"beach", Scenes::kBeachDayScene, Scenes::kBeachNightScene},
    {"space", Scenes::kSpaceDayScene, Scenes::kSpaceNightScene},
};

struct Options {
    std::string route = "suburbs";
    // When set, this wins over route: main then skips the table lookup, so even an unknown --route
    // name goes unnoticed.
    std::optional<int> scene;
    int days = 1;
    unsigned seed = 1;
    bool input = false;
    bool times = false;
    double maxSeconds = 600.0;
    // Empty means a temporary folder, which is why Parse refuses an empty --data-dir.
    std::string dataDir;
};

void Usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: day_runner [--route suburbs|countryside|beach|space | --scene N] [--days N] [--seed N]\n"
                 "                  [--input] [--max-seconds S] [--data-dir DIR] [--times]\n"
                 "  --route R        each day plays the route's day shift, then its night shift (default suburbs)\n"
                 "  --scene N        each day plays scene N once instead (12: the endless ring)\n"
                 "  --days N         days to play (default 1)\n"
                 "  --seed N         seed of the random numbers (default 1); the lines repeat for a seed\n"
                 "  --input          the conductor plays with keyboard and mouse events only\n"
                 "  --max-seconds S  game seconds after which a shift counts as still going (default 600)\n"
                 "  --data-dir DIR   keep the save and the preferences there (default: a fresh temp folder)\n"
                 "  --times          add wall-clock figures to each line (these vary from run to run)\n");
}

// Accepts a decimal number only if nothing follows it and it lies in lo..hi, both ends included.
// "12x" fails because strtol stops at the x. A null s fails too, so callers can pass a missing
// argument straight in. out is written only on success.
bool ParseInt(const char* s, long lo, long hi, long& out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (*end || v < lo || v > hi) return false;
    out = v;
    return true;
}

// An empty result means the complaint is already on stderr, and main only has to exit with 2. When
// an option is repeated, the last one counts.
std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        long v = 0;
        // Returns nullopt so that a branch can print its message and leave Parse in one statement.
        auto bad = [&](const char* what) {
            std::fprintf(stderr, "day_runner: %s needs %s\n", a.c_str(), what);
            return std::nullopt;
        };
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            // Exits at once, so options after --help are never looked at, while a bad one before
            // it has already ended the parse.
            std::exit(0);
        } else if (a == "--route") {
            // Only a missing name is caught here; main checks it against kRoutes, and only when no
            // scene was given.
            if (!next) return bad("a route name");
            o.route = argv[++i];
        } else if (a == "--scene") {
            if (!ParseInt(next, 0, 1000, v)) return bad("a build index");
            o.scene = static_cast<int>(v);
            // Steps over the value just read, or the next round would take it for an option.
            ++i;
        } else if (a == "--days") {
            if (!ParseInt(next, 1, 100000, v)) return bad("a number of days from 1");
            o.days = static_cast<int>(v);
            ++i;
        } else if (a == "--seed") {
            if (!ParseInt(next, 0, 4294967295L, v)) return bad("a seed from 0 to 4294967295");
            o.seed = static_cast<unsigned>(v);
            ++i;
        } else if (a == "--max-seconds") {
            if (!ParseInt(next, 1, 86400, v)) return bad("whole seconds from 1");
            o.maxSeconds = static_cast<double>(v);
            ++i;
        } else if (a == "--data-dir") {
            if (!next || !*next) return bad("a folder");
            o.dataDir = argv[++i];
        } else if (a == "--input") {
            o.input = true;
        } else if (a == "--times") {
            o.times = true;
        } else {
            std::fprintf(stderr, "day_runner: unknown option %s\n", a.c_str());
            Usage(stderr);
            return std::nullopt;
        }
    }
    return o;
}

// Picks the nearest rank without interpolating; q runs from 0 to 1. With 4 samples and q 0.5 the
// index is 0.5 * 3 + 0.5 = 2, the upper of the two middle values. The vector is taken by value
// because it gets sorted, which leaves the caller's samples in frame order.
double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// One shift of `scene` played to its end (or the time limit); its summary line.
bool PlayShift(engine::World& world, const Options& o, int day, const char* label, int scene) {
    using Clock = std::chrono::steady_clock;
    testing_support::RouteHarness h(world, scene);
    // Checked ahead of loaded() so that a scene that failed to build is reported with its own
    // error and not as one without a route.
    if (!engine::SceneManager::GetActiveScene().buildError.empty()) {
        std::fprintf(stderr, "day_runner: scene %d could not be built: %s\n", scene,
                     engine::SceneManager::GetActiveScene().buildError.c_str());
        return false;
    }
    if (!h.loaded()) {
        std::fprintf(stderr, "day_runner: scene %d holds no bus route\n", scene);
        return false;
    }
    // Declared before the conductor, which is built on *input: locals are destroyed in reverse
    // order, so the player outlives its user.
    std::unique_ptr<testing_support::InputPlayer> input;
    std::unique_ptr<testing_support::ScriptedConductor> conductor;
    if (o.input) {
        input = std::make_unique<testing_support::InputPlayer>(testing_support::PlayDevice::KeyboardMouse);
        conductor = std::make_unique<testing_support::ScriptedConductor>(h, *input);
    } else {
        conductor = std::make_unique<testing_support::ScriptedConductor>(h);
        // An empty roll's ticket button pauses the game for a top-up nobody offers yet: buy the
        // seller's packs in time and never press it empty.
        conductor->restockTicketsBelow = 5;
    }
    h.SetConductor(conductor.get());

    // Time and frame count are kept as starting marks and subtracted later, so the line gives this
    // shift's own length whatever the counters stood at.
    const double start = engine::Time::time;
    const long frameAtStart = engine::Time::frameCount;
    std::vector<double> frameUs;
    int mostAboard = 0;
    const auto t0 = Clock::now();
    Clock::time_point last = t0;
    // The predicate also does the sampling: each call updates the crowd's peak and, with --times,
    // records the time since the call before. If the limit comes first, the result is still Going
    // and the shift is printed like the others.
    h.RunUntil(
        [&] {
            if (auto* c = h.crowd()) mostAboard = std::max(mostAboard, static_cast<int>(c->PassengersInBus().size()));
            if (o.times) {
                const auto now = Clock::now();
                // Until a frame has passed, a call only moves the mark, so the wait before the
                // first frame is not counted as a frame.
                if (engine::Time::frameCount > frameAtStart)
                    frameUs.push_back(std::chrono::duration<double, std::micro>(now - last).count());
                last = now;
            }
            return h.report().result != Scenes::ShiftResult::Going;
        },
        o.maxSeconds);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double game = engine::Time::time - start;

    const auto& r = h.report();
    const auto& t = conductor->tally();
    // The log, the money and the roll may each be missing from a scene; their figures then print
    // as 0.
    Scenes::ShiftLog* log = h.shiftLog();
    auto* money = world.FindObjectOfType<Player::MoneyManager>();
    auto* roll = world.FindObjectOfType<Player::TicketRoll>();
    std::printf(
        "day %d %s: %s, %d stops, %d spawned, %d carried, %d aboard at most, %d served, %d fares, %d refused, "
        "%d thrown out, %d tickets, earnings %d, bag %d, tickets left %d, %ld frames, %.2f s game time",
        day, label, Scenes::ToString(r.result), log ? log->StopsReached() : 0, r.passengersSpawned,
        log ? log->PassengersCarried() : 0, mostAboard, conductor->served(), t.fares, t.refused, t.thrownOut,
        t.tickets, money ? money->MoneyEarnedOnRoute() : 0, money ? money->TotalAmount() : 0,
        roll ? roll->Amount() : 0, engine::Time::frameCount - frameAtStart, game);
    if (o.times)
        std::printf(", %.2f s wall, %.1f times real time, frame median %.0f us, p99 %.0f us", wall,
                    wall > 0.0 ? game / wall : 0.0, Percentile(frameUs, 0.5), Percentile(frameUs, 0.99));
    std::printf("\n");
    // Pushes the line out now, so that a reader on a pipe sees each shift as it ends.
    std::fflush(stdout);

    // What the end of a shift leaves set for the next scene (the hub would clear it).
    GameEnd::GameEndManager::IsGameEnd = false;
    Menus::PauseMenu::IsPaused = false;
    engine::Time::timeScale = 1.f;
    // True means the shift was played, not won: a lost or timed-out shift does not stop the run.
    return true;
}

}  // namespace

// Exits with 0 when the shifts asked for were played, and with 2 for bad options or a scene that
// could not be played.
int main(int argc, char** argv) {
    const std::optional<Options> parsed = Parse(argc, argv);
    if (!parsed) return 2;
    const Options& o = *parsed;
    // Stays null when --scene is given; the loop below reads it only in the branch without a
    // scene.
    const RouteScenes* route = nullptr;
    if (!o.scene) {
        for (const RouteScenes& r : kRoutes)
            if (o.route == r.name) route = &r;
        if (!route) {
            std::fprintf(stderr, "day_runner: no route %s (suburbs, countryside, beach, space)\n", o.route.c_str());
            return 2;
        }
    }

    Scenes::RegisterScenes();
    Scenes::RegisterPrefabs();
    // Lives in main's outer scope so that the folder outlasts the world in the block below and the
    // last writes.
    std::optional<engine::ScopedDataFolder> temp;
    if (o.dataDir.empty()) temp.emplace();
    else engine::DataPath::Set(o.dataDir);
    // The input mode aims at where things are drawn on a 1280 x 720 screen.
    engine::Screen::ReportSize(1280, 720);
    int code = 0;
    {
        engine::World world;
        // Seeded once for the whole run and before the launch objects are built; the day loop does
        // not seed again.
        engine::Random::InitState(o.seed);
        Scenes::BuildLaunchObjects();
        // A failure ends the loop, but the save below still runs.
        for (int day = 1; day <= o.days && code == 0; ++day) {
            engine::Prefs::SetInt("Day", day);
            if (o.scene) {
                // The temporary label string lives until the whole call has returned, so its
                // c_str() stays valid throughout PlayShift.
                if (!PlayShift(world, o, day, ("scene " + std::to_string(*o.scene)).c_str(), *o.scene)) code = 2;
            } else if (!PlayShift(world, o, day, "day", route->day) || !PlayShift(world, o, day, "night", route->night)) {
                code = 2;
            }
        }
        engine::Prefs::Save();
        // Comes after Save and before the temporary folder goes, so that queued writes still have
        // a place to land.
        engine::BackgroundWriter::Drain();
    }
    return code;
}
