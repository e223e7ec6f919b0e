/*
 * Works out the data folder and remembers it behind one mutex. Set stores a choice and clears the
 * resolved path; the next Get takes the choice or the default, creates the folder, sweeps it and
 * caches the result, so later calls skip the disk until Set is called again.
 */
#include "engine/io/DataPath.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace engine {
namespace {
struct State {
    std::mutex mutex;
    std::filesystem::path chosen;    // empty: the default
    std::filesystem::path resolved;  // empty until first use after a change
};
State& Global() {
    static State s;
    return s;
}
}  // namespace

std::filesystem::path DataPath::Default() {
    // Relative values are to be ignored, by the XDG base-directory rules.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "busfare";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "busfare";
    // With neither variable usable, the folder is relative to the working directory.
    return std::filesystem::path("busfare-data");
}

void DataPath::Set(std::filesystem::path folder) {
    State& s = Global();
    std::lock_guard lock(s.mutex);
    s.chosen = std::move(folder);
    s.resolved.clear();
}

std::filesystem::path DataPath::Get() {
    State& s = Global();
    std::lock_guard lock(s.mutex);
    if (!s.resolved.empty()) return s.resolved;
    std::filesystem::path folder = s.chosen.empty() ? Default() : s.chosen;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Debug::LogError("The data folder " + folder.string() + " could not be created: " + ec.message());
    else AtomicFile::RemoveOrphans(folder);
    // Kept even when creation failed, so the error is logged once per Set and not at every call.
    s.resolved = folder;
    return folder;
}

}  // namespace engine
