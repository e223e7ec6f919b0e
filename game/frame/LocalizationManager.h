#pragma once
// The scene's localization service: selects the stored locale when the scene starts, lets the
// options change it, passes on the platform's locale-change notice, and hands out references to
// entries of the game's eleven string tables (the tables are named in the scene).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/frame/ILocalizationManager.h"
#include "game/frame/PhrasePriority.h"

namespace engine {
struct Locale;
}

namespace Localization {

class LocalizationManager : public engine::Component, public ILocalizationManager {
public:
    /// The preference that keeps the chosen locale's index.
    static constexpr const char* kLocaleKey = "LocaleKey";

    std::shared_ptr<LocalizationManagerSocket> localizationManagerSocket;
    /// Priorities of the dialogue phrase tags (a tag listed twice keeps its first priority).
    std::vector<PhrasePriority> phrasePriorities;

    // String tables, by their names in assets/locales/<code>/.
    std::string dialoguesTable;
    std::string settingsUITable;
    std::string inGameTable;
    std::string puttableItemsTable;
    std::string routesTable;
    std::string suddenRulesTable;
    std::string sellableItemsTable;
    std::string moneyActionsDescriptionsTable;
    std::string endScreenStatsTable;
    std::string tutorialTable;
    std::string minigamesTable;

    /// Registers in the socket and listens to the platform's locale changes.
    void Awake() override;
    /// Selects the stored locale and builds the priority map.
    void Start() override;
    void OnDestroy() override;

    int LocaleID() const override { return _localeID; }
    const std::map<std::string, int>& PhrasePriorities() const override { return _phrasePriorities; }
    engine::Event<>& OnLocaleChanged() override { return _onLocaleChanged; }

    engine::Routine SetLocale(int localeID) override;
    engine::LocalizedString GetRandomPhrase(const std::string& keyTag) override;

    engine::LocalizedString GetSettingsUIString(const std::string& key) override;
    engine::LocalizedString GetInGameString(const std::string& key) override;
    engine::LocalizedString GetPuttableItemsString(const std::string& key) override;
    engine::LocalizedString GetRoutesString(const std::string& key) override;
    engine::LocalizedString GetSuddenRulesString(const std::string& key) override;
    engine::LocalizedString GetSellableItemsString(const std::string& key) override;
    engine::LocalizedString GetMoneyActionsDescriptionsString(const std::string& key) override;
    engine::LocalizedString GetEndScreenStatsString(const std::string& key) override;
    engine::LocalizedString GetTutorialString(const std::string& key) override;
    engine::LocalizedString GetMinigamesString(const std::string& key) override;

    engine::LocalizedString GetInitialCashPhrase(std::string& phraseTag) override;
    engine::LocalizedString GetInitialCardPhrase(std::string& phraseTag) override;
    engine::LocalizedString GetInitialTravelPassPhrase(std::string& phraseTag) override;
    engine::LocalizedString GetInitialNonePhrase(std::string& phraseTag) override;
    engine::LocalizedString GetComplainingBothPhrase(std::string& phraseTag) override;
    engine::LocalizedString GetComplainingTicketPhrase(std::string& phraseTag) override;
    engine::LocalizedString GetComplainingChangePhrase(std::string& phraseTag) override;
    engine::LocalizedString GetStartFightPhrase(std::string& phraseTag) override;
    engine::LocalizedString GetStopAdditionalItemPhrase(std::string& phraseTag) override;
    engine::LocalizedString GetComplainValuableTakenPhrase(std::string& phraseTag) override;
    engine::LocalizedString GetComplainDiscontentPhrase(std::string& phraseTag) override;
    engine::LocalizedString GetAlreadyGotEverythingPhrase(std::string& phraseTag) override;
    engine::LocalizedString GetWonFightPhrase(std::string& phraseTag) override;

private:
    static engine::Routine SelectLocaleWhenReady(int localeID);
    engine::LocalizedString Lookup(const std::string& table, const std::string& key) const;
    engine::LocalizedString Phrase(const char* tag, std::string& phraseTag);
    void HandleLocaleChanged(const engine::Locale& locale);

    std::map<std::string, int> _phrasePriorities;
    int _localeID = 0;
    engine::Event<> _onLocaleChanged;
    std::uint64_t _localeToken = 0;
};

}  // namespace Localization
