#include "engine/io/ScopedDataFolder.h"

#include <cstdlib>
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
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace engine
