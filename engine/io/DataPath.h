#pragma once
// The data folder: where the save file and the preferences live. Set from --data-dir,
// otherwise $XDG_DATA_HOME/busfare or ~/.local/share/busfare. Made on first use, and temp
// files left there by an interrupted write are removed then.

#include <filesystem>

namespace engine {

class DataPath {
public:
    /// The data folder, created (and swept of orphaned temp files) the first time it is asked for.
    static std::filesystem::path Get();
    /// Points the data folder at `folder` (--data-dir, tests); an empty path goes back to the default.
    static void Set(std::filesystem::path folder);
    /// $XDG_DATA_HOME/busfare when that variable holds an absolute path, else ~/.local/share/busfare.
    static std::filesystem::path Default();
};

}  // namespace engine
