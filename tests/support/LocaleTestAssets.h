#pragma once
// A throwaway assets folder for the localisation tests: while the object lives the assets root is
// a fresh temp folder that the test fills with Write; afterwards the old root is back and the
// folder is gone.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Assets.h"

namespace engine::localetest {

class TempAssets {
public:
    /// `tag` keeps the folders of different test files apart.
    explicit TempAssets(const std::string& tag)
        : dir_(std::filesystem::temp_directory_path() / ("busfare_" + tag + "_" + std::to_string(::getpid()))),
          previous_(Assets::root()) {
        std::filesystem::remove_all(dir_);
        Assets::SetRoot(dir_);
    }
    ~TempAssets() {
        Assets::SetRoot(previous_);
        std::filesystem::remove_all(dir_);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    /// Writes `text` to the asset at `rel`, making its folders.
    void Write(const std::string& rel, const std::string& text) const {
        std::filesystem::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel) << text;
    }

private:
    std::filesystem::path dir_, previous_;
};

}  // namespace engine::localetest
