#pragma once
// One string table of one locale, read from assets/locales/<code>/<table>.json:
//   {"entries": [{"key": "Greeting", "value": "Hello", "tags": ["StartFight", {"name": "x", "note": "..."}]}]}
// Entries keep the order of the file; a key listed twice keeps its first entry.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Json.h"

namespace engine {

/// A metadata tag on an entry: `name` is what lookups by tag match, `note` is for the authors.
struct EntryTag {
    std::string name;
    std::string note;
    bool operator==(const EntryTag&) const = default;
};
/// A tag is its name, or {"name", "note"}.
bool JsonRead(const Json& j, EntryTag& tag);

struct StringTableEntry {
    std::string key;
    std::string value;
    std::vector<EntryTag> tags;

    /// True when some tag has this name.
    bool HasTag(std::string_view name) const;

    template <class F>
    void Fields(F& f) {
        f("key", key);
        f("value", value, kOptionalField);
        f("tags", tags, kOptionalField);
    }
};

class StringTable {
public:
    StringTable() = default;
    StringTable(std::string name, std::string localeCode) : name_(std::move(name)), locale_(std::move(localeCode)) {}

    const std::string& name() const { return name_; }
    const std::string& localeCode() const { return locale_; }
    const std::vector<StringTableEntry>& entries() const { return entries_; }
    /// The entry with exactly this key, or nullptr.
    const StringTableEntry* GetEntry(std::string_view key) const;
    /// Appends an entry; false (and nothing added) when the key is already there.
    bool Add(StringTableEntry entry);

    /// Reads the file form {"entries": [{"key", "value", "tags"}]}; a bad entry or field is logged
    /// with `source` and its field and left out, the rest is read.
    static StringTable FromJson(const Json& j, std::string name, std::string localeCode, std::string_view source);

private:
    std::string name_, locale_;
    std::vector<StringTableEntry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace engine
