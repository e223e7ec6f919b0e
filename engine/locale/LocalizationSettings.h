#pragma once
// The world's localization service: the available locales (assets/locales/locales.json, the
// first is the default), the selected locale and its change notice, and the string tables
// (assets/locales/<code>/<table>.json, loaded on first use and kept).
//
// It is made on first use and becomes ready at the start of the next frame (or at once through
// Initialize()); routines that must wait for it wait until `initialized()`. Lookups made before
// then initialise it on the spot.
//
// locales.json: {"locales": [{"code": "en", "name": "English", "nativeName": "English"}, ...]}

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/System.h"
#include "engine/locale/Locale.h"
#include "engine/locale/StringTable.h"

namespace engine {

class LocalizationSettings final : public System {
public:
    /// The service of the current world.
    static LocalizationSettings& Instance();

    /// Reads the locale list and selects the default locale; does nothing once done.
    void Initialize();
    /// True once the locale list is read (the ready flag routines wait on).
    bool initialized() const { return initialized_; }

    const std::vector<Locale>& availableLocales();
    /// The first available locale (English); nullptr when the list is empty.
    const Locale* defaultLocale();
    /// The selected locale; nullptr when none is available.
    const Locale* selectedLocale();
    /// Index of the selected locale in availableLocales(), or -1.
    int selectedLocaleIndex();
    /// Selects locale `index`; an index outside the list changes nothing and gives false.
    bool SelectLocale(int index);
    /// Selects the locale with this code; false when there is none.
    bool SelectLocale(std::string_view code);

    /// Raised after the selected locale changes, with the new locale (not when the same one is
    /// selected again).
    Event<const Locale&> SelectedLocaleChanged;

    /// The table `table` of locale `code`, or nullptr when the locale has no such file.
    const StringTable* GetTable(std::string_view table, std::string_view code);
    /// The entries common to all locales of `table`: the default locale's entries in their order,
    /// then entries only other locales have (in locale order). Values are the default locale's.
    const std::vector<StringTableEntry>& GetSharedEntries(std::string_view table);

    /// The text of `key` in `table`: the selected locale's, else the default locale's; nothing
    /// when neither has the entry (a warning names table and key, once).
    std::optional<std::string> GetLocalizedString(std::string_view table, std::string_view key);

    /// Replaces the locale list (tests and tools); the selection goes to the first locale.
    void SetAvailableLocales(std::vector<Locale> locales);
    /// Forgets loaded tables, so the next lookup reads the files again.
    void ClearTables();

    SystemSlot slot() const override { return SystemSlot::Localization; }
    void OnInput() override;

private:
    const StringTable* Load(const std::string& table, const std::string& code);
    void EnsureInitialized() {
        if (!initialized_) Initialize();
    }

    bool initialized_ = false;
    std::vector<Locale> locales_;
    int selected_ = -1;
    // Tables by "code/table"; a null entry records a file that is missing or broken.
    std::map<std::string, std::unique_ptr<StringTable>, std::less<>> tables_;
    std::map<std::string, std::vector<StringTableEntry>, std::less<>> shared_;
    std::map<std::string, bool, std::less<>> warned_;
};

/// True for a name usable as a locale code or table name: letters, digits, '-' and '_' only.
bool IsPlainAssetName(std::string_view name);

}  // namespace engine
