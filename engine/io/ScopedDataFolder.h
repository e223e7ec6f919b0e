#pragma once
// A fresh, empty data folder for as long as the object lives (tests and tools): the data
// folder points at a new temp folder and the preferences start from it; on the way out the
// pending writes finish, the data folder goes back to the default and the temp folder is removed.

#include <filesystem>
#include <string>

namespace engine {

class ScopedDataFolder {
public:
    ScopedDataFolder();
    ~ScopedDataFolder();
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;

    /// The temp folder.
    const std::filesystem::path& path() const { return path_; }

    /// The file's bytes as they are on disk (empty when it cannot be read).
    static std::string ReadFile(const std::filesystem::path& p);
    /// Replaces the file with `bytes` untranslated and in place (no atomic swap: for setting up a case).
    static void WriteFile(const std::filesystem::path& p, const std::string& bytes);

private:
    std::filesystem::path path_;
};

}  // namespace engine
