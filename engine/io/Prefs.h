#pragma once
// The preferences store: int, float and text values by key, kept in memory and written to
// "prefs.json" in the data folder (atomically, by the background writer) by Save and when the
// program exits. The file
// is read on first use. A file that cannot be read is kept aside as "prefs.json.unreadable"
// and the store starts empty; a value of a kind the store does not hold is dropped alone.
// Main thread only.

#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    /// Name of the file in the data folder.
    static constexpr std::string_view kFileName = "prefs.json";

    /// The int under `key`; `defaultValue` when absent or not an int.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    /// The float under `key`; `defaultValue` when absent or not a float.
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetFloat(std::string_view key, float value);
    /// The text under `key`; `defaultValue` when absent or not a text.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    /// True when `key` holds a value of any kind.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Queues a write of the store to the file, if anything changed since it was read or
    /// written (or the last write failed). False (with an error logged) when the values could
    /// not be made into text; a failed disk write is logged by the writer, and the next Save
    /// writes again. The store keeps its values either way.
    static bool Save();
    /// Forgets the values in memory without saving; the next use reads the file of the
    /// current data folder again (tests, a change of data folder).
    static void Reload();
};

}  // namespace engine
