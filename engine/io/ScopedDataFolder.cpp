/*
 * Points the data folder at a temp folder on construction and undoes that on destruction, draining
 * the background writer first both times so that queued writes land before the path under them
 * changes.
 */
#include "engine/io/ScopedDataFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/DataPath.h"
#include "engine/io/Prefs.h"

namespace engine {

ScopedDataFolder::ScopedDataFolder() {
    BackgroundWriter::Drain();
    std::string pattern = (std::filesystem::temp_directory_path() / "busfare-data-XXXXXX").string();
    // mkdtemp fills in the X's inside pattern's own buffer, so the string must be writable and
    // made points into it.
    if (char* made = ::mkdtemp(pattern.data())) {
        path_ = made;
    } else {
        Debug::LogError("No temp data folder could be made");
        path_ = std::filesystem::temp_directory_path() / "busfare-data";
    }
    DataPath::Set(path_);
    Prefs::Reload();
}

ScopedDataFolder::~ScopedDataFolder() {
    BackgroundWriter::Drain();
    Prefs::Reload();
    DataPath::Set({});
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ScopedDataFolder::ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void ScopedDataFolder::WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

}  // namespace engine
