/*
 * Builds and searches a string table held as a vector of entries plus a map from key to position
 * in that vector. FromJson reads the file into a temporary TableData, then passes the entries with
 * a key through Add, which keeps vector and map in step.
 */
#include "engine/locale/StringTable.h"

namespace engine {

bool StringTableEntry::HasTag(std::string_view n) const {
    for (const EntryTag& t : tags)
        if (t.name == n) return true;
    return false;
}

const StringTableEntry* StringTable::GetEntry(std::string_view key) const {
    // The pointer returned below aims into the vector, so a later Add may invalidate it.
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &entries_[it->second];
}

bool StringTable::Add(StringTableEntry entry) {
    if (index_.count(entry.key)) return false;
    // Runs before the push and the move: the size is still the new entry's position (0 for the
    // first) and the key is still intact.
    index_.emplace(entry.key, entries_.size());
    entries_.push_back(std::move(entry));
    return true;
}

bool JsonRead(const Json& j, EntryTag& tag) {
    if (j.is_string()) {
        tag = {j.get<std::string>(), ""};
        return true;
    }
    if (!j.is_object()) return false;
    // Reads into a local, so a failure in either field leaves `tag` unchanged.
    EntryTag read;
    auto name = j.find("name");
    if (name == j.end() || !JsonRead(*name, read.name)) return false;
    if (auto note = j.find("note"); note != j.end() && !JsonRead(*note, read.note)) return false;
    tag = std::move(read);
    return true;
}

namespace {
struct TableData {
    std::vector<StringTableEntry> entries;

    template <class F>
    void Fields(F& f) {
        f("entries", entries);
    }
    void AfterFields(FieldReader& reader) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].key.empty())
                reader.Invalid("entries[" + std::to_string(i) + "].key", "is empty; the entry is left out");
    }
};
}  // namespace

StringTable StringTable::FromJson(const Json& j, std::string name, std::string code, std::string_view source) {
    TableData data;
    ReadFields(j, data, source);
    StringTable t(std::move(name), std::move(code));
    for (StringTableEntry& entry : data.entries)
        if (!entry.key.empty()) t.Add(std::move(entry));  // a repeated key keeps its first entry
    return t;
}

}  // namespace engine
