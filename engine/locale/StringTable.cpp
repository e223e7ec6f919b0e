#include "engine/locale/StringTable.h"

namespace engine {

bool StringTableEntry::HasTag(std::string_view n) const {
    for (const EntryTag& t : tags)
        if (t.name == n) return true;
    return false;
}

const StringTableEntry* StringTable::GetEntry(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &entries_[it->second];
}

bool StringTable::Add(StringTableEntry entry) {
    if (index_.count(entry.key)) return false;
    index_.emplace(entry.key, entries_.size());
    entries_.push_back(std::move(entry));
    return true;
}

std::optional<StringTable> StringTable::FromJson(const Json& j, std::string name, std::string code,
                                                 std::string* error) {
    auto fail = [&](std::string why) -> std::optional<StringTable> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!j.is_object()) return fail("the table is not a JSON object");
    auto it = j.find("entries");
    if (it == j.end() || !it->is_array()) return fail("\"entries\" is missing or not an array");
    StringTable t(std::move(name), std::move(code));
    std::size_t n = 0;
    for (const Json& e : *it) {
        std::string where = "entry " + std::to_string(n++);
        if (!e.is_object()) return fail(where + " is not an object");
        auto key = e.find("key");
        if (key == e.end() || !key->is_string() || key->get_ref<const std::string&>().empty())
            return fail(where + " has no key");
        StringTableEntry entry;
        entry.key = key->get<std::string>();
        if (auto v = e.find("value"); v != e.end()) {
            if (!v->is_string()) return fail(where + " (" + entry.key + ") has a value that is not text");
            entry.value = v->get<std::string>();
        }
        if (auto tags = e.find("tags"); tags != e.end()) {
            if (!tags->is_array()) return fail(where + " (" + entry.key + ") has tags that are not a list");
            for (const Json& tag : *tags) {
                EntryTag et;
                if (tag.is_string()) {
                    et.name = tag.get<std::string>();
                } else if (tag.is_object() && tag.contains("name") && tag["name"].is_string()) {
                    et.name = tag["name"].get<std::string>();
                    if (tag.contains("note") && tag["note"].is_string()) et.note = tag["note"].get<std::string>();
                } else {
                    return fail(where + " (" + entry.key + ") has a malformed tag");
                }
                entry.tags.push_back(std::move(et));
            }
        }
        t.Add(std::move(entry));  // a repeated key keeps its first entry
    }
    return t;
}

}  // namespace engine
