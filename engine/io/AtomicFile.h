#pragma once
// Whole-file reads and crash-safe replacement. A write goes to a temp file in the same
// folder, is flushed to the disk and then renamed over the target, so the target is always
// either the old file or the new one, never a torn one.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    /// Suffix of the temp file that Write uses beside its target.
    static constexpr std::string_view kTempSuffix = ".busfare-tmp";

    /// Replaces `target` with `bytes` (temp file, write, fsync, rename). On failure the old
    /// file is untouched, the temp file is removed, and `error` (when given) says why.
    static bool Write(const std::filesystem::path& target, std::string_view bytes, std::string* error = nullptr);
    /// The whole file as bytes; nothing when it cannot be read or is larger than `maxBytes`.
    static std::optional<std::string> Read(const std::filesystem::path& path, std::string* error = nullptr,
                                           std::size_t maxBytes = 16u << 20);
    /// Renames `path` to `path` + `suffix` in the same folder, replacing an older file of that name.
    static bool MoveAside(const std::filesystem::path& path, std::string_view suffix, std::string* error = nullptr);
    /// Removes the temp files that an interrupted Write left in `folder`; returns how many.
    static int RemoveOrphans(const std::filesystem::path& folder);
    /// The temp file Write uses for `target`.
    static std::filesystem::path TempPathFor(const std::filesystem::path& target);
};

}  // namespace engine
