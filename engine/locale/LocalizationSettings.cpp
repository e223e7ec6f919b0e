/*
 * Keeps the list of locales and the selected one, and answers text lookups from JSON string tables
 * that are read on demand. Lookups first make sure the locale list is read, then check names
 * before they become part of a file path, and Load caches each table under "code/table".
 * GetLocalizedString tries the selected locale, then the first one. Merged entry lists are cached
 * separately and depend on the locale list, so replacing the list or clearing the tables drops
 * them.
 */
#include "engine/locale/LocalizationSettings.h"

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

bool IsPlainAssetName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        // No dot or slash gets through, so a name stays a single path part: "zh-Hant" passes,
        // "../etc" fails on its first character.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

namespace {
// The locale list file: {"locales": [{"code", "name", "nativeName"}]}, the default first.
struct LocaleList {
    std::vector<Locale> locales;

    template <class F>
    void Fields(F& f) {
        f("locales", locales);
    }
    // A code names a folder of string tables, so it must be a plain name.
    void AfterFields(FieldReader& reader) {
        std::vector<Locale> kept;
        // The index is the position in the file, not in kept, so the message points at the entry
        // as written.
        for (std::size_t i = 0; i < locales.size(); ++i) {
            if (IsPlainAssetName(locales[i].code))
                kept.push_back(std::move(locales[i]));
            else
                reader.Invalid("locales[" + std::to_string(i) + "].code", "is not a plain name; the locale is left out");
        }
        locales = std::move(kept);
        if (locales.empty()) reader.Invalid("locales", "names no usable locale");
    }
};
}  // namespace

LocalizationSettings& LocalizationSettings::Instance() { return World::Current().GetSystem<LocalizationSettings>(); }

void LocalizationSettings::OnInput() { EnsureInitialized(); }

void LocalizationSettings::Initialize() {
    if (initialized_) return;
    // Set before reading, so a list that cannot be read is not tried again on each lookup; it
    // leaves no locales and a selection of -1.
    initialized_ = true;
    locales_.clear();
    const char* file = "locales/locales.json";
    if (auto json = Assets::ReadJson(file)) {
        LocaleList list;
        ReadFields(*json, list, file);
        locales_ = std::move(list.locales);
    }
    selected_ = locales_.empty() ? -1 : 0;
    shared_.clear();
}

const std::vector<Locale>& LocalizationSettings::availableLocales() {
    EnsureInitialized();
    return locales_;
}

const Locale* LocalizationSettings::defaultLocale() {
    EnsureInitialized();
    return locales_.empty() ? nullptr : &locales_.front();
}

// The pointer leads into locales_, so it does not outlive a replacement of the list.
const Locale* LocalizationSettings::selectedLocale() {
    EnsureInitialized();
    return selected_ < 0 ? nullptr : &locales_[static_cast<std::size_t>(selected_)];
}

int LocalizationSettings::selectedLocaleIndex() {
    EnsureInitialized();
    return selected_;
}

bool LocalizationSettings::SelectLocale(int index) {
    EnsureInitialized();
    if (index < 0 || index >= static_cast<int>(locales_.size())) return false;
    if (index == selected_) return true;
    // Stored before the notice goes out, so handlers that look up texts get the new locale.
    selected_ = index;
    // A copy: a handler may change the list.
    Locale now = locales_[static_cast<std::size_t>(index)];
    SelectedLocaleChanged.Raise(now);
    return true;
}

bool LocalizationSettings::SelectLocale(std::string_view code) {
    EnsureInitialized();
    for (std::size_t i = 0; i < locales_.size(); ++i)
        if (locales_[i].code == code) return SelectLocale(static_cast<int>(i));
    return false;
}

void LocalizationSettings::SetAvailableLocales(std::vector<Locale> locales) {
    // Marks the list as read, so a later lookup does not replace it with the file's. No change
    // notice is raised.
    initialized_ = true;
    locales_ = std::move(locales);
    selected_ = locales_.empty() ? -1 : 0;
    shared_.clear();
}

// Table pointers and shared entry references handed out earlier are dangling after this. Warnings
// already given can appear again.
void LocalizationSettings::ClearTables() {
    tables_.clear();
    shared_.clear();
    warned_.clear();
}

const StringTable* LocalizationSettings::Load(const std::string& table, const std::string& code) {
    std::string id = code + "/" + table;
    // A null result counts as a hit too, so a missing file is looked for once until ClearTables.
    if (auto it = tables_.find(id); it != tables_.end()) return it->second.get();
    std::unique_ptr<StringTable> loaded;
    std::string path = "locales/" + id + ".json";
    if (std::filesystem::exists(Assets::root() / path)) {
        if (auto json = Assets::ReadJson(path))
            loaded = std::make_unique<StringTable>(StringTable::FromJson(*json, table, code, path));
    }
    // A locale without a file of this table simply has no entries in it; the lookup falls back.
    return tables_.emplace(id, std::move(loaded)).first->second.get();
}

const StringTable* LocalizationSettings::GetTable(std::string_view table, std::string_view code) {
    EnsureInitialized();
    if (!IsPlainAssetName(table) || !IsPlainAssetName(code)) {
        Debug::LogError("String table name \"" + std::string(table) + "\" or locale \"" + std::string(code) +
                        "\" is not a plain name");
        return nullptr;
    }
    return Load(std::string(table), std::string(code));
}

const std::vector<StringTableEntry>& LocalizationSettings::GetSharedEntries(std::string_view table) {
    static const std::vector<StringTableEntry> none;
    EnsureInitialized();
    if (auto it = shared_.find(table); it != shared_.end()) return it->second;
    if (!IsPlainAssetName(table)) {
        GetTable(table, "en");  // logs the error
        return none;
    }
    std::vector<StringTableEntry> list;
    // The first locale to name a key supplies its entry. With en holding hello, bye, blank and de
    // holding hello, bye, onlyde, the result is en's three followed by onlyde.
    std::map<std::string, bool, std::less<>> seen;
    for (const Locale& l : locales_) {
        const StringTable* t = Load(std::string(table), l.code);
        if (!t) continue;
        for (const StringTableEntry& e : t->entries())
            if (seen.emplace(e.key, true).second) list.push_back(e);
    }
    return shared_.emplace(std::string(table), std::move(list)).first->second;
}

std::optional<std::string> LocalizationSettings::GetLocalizedString(std::string_view table, std::string_view key) {
    EnsureInitialized();
    if (!IsPlainAssetName(table)) {
        GetTable(table, "en");  // logs the error
        return std::nullopt;
    }
    // Gives null for an empty text as well, so a German "bye" left at "" falls through to the
    // English "Bye".
    auto lookIn = [&](const Locale* l) -> const StringTableEntry* {
        if (!l) return nullptr;
        const StringTable* t = Load(std::string(table), l->code);
        const StringTableEntry* e = t ? t->GetEntry(key) : nullptr;
        // An entry left empty in a translation has not been translated yet.
        return e && !e->value.empty() ? e : nullptr;
    };
    if (const StringTableEntry* e = lookIn(selectedLocale())) return e->value;
    if (const StringTableEntry* e = lookIn(defaultLocale())) return e->value;
    // The default locale may hold the entry with an empty text on purpose.
    if (const Locale* d = defaultLocale()) {
        // Reached only when both lookups above gave nothing; an entry found here has an empty
        // text, which is returned as "" rather than as missing.
        const StringTable* t = Load(std::string(table), d->code);
        if (const StringTableEntry* e = t ? t->GetEntry(key) : nullptr) return e->value;
    }
    // The id leaves out the locale, so an entry missing under two selected locales is warned about
    // once.
    std::string id = std::string(table) + "/" + std::string(key);
    if (warned_.emplace(id, true).second)
        Debug::LogWarning("No entry \"" + std::string(key) + "\" in string table \"" + std::string(table) + "\"");
    return std::nullopt;
}

}  // namespace engine
