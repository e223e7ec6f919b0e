#pragma once
// The localization service of a scene, reached through its socket: the locale chosen from the
// preferences, its change notice, and references to entries of the game's string tables by key
// (or a random dialogue phrase by tag), which labels turn into the selected locale's text.

#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Socket.h"
#include "engine/locale/LocalizedString.h"

namespace Localization {

class ILocalizationManager {
public:
    virtual ~ILocalizationManager() = default;

    /// The locale index read from the preferences when the scene started.
    virtual int LocaleID() const = 0;
    /// Dialogue phrase tag -> priority, built when the scene starts.
    virtual const std::map<std::string, int>& PhrasePriorities() const = 0;
    /// Raised whenever the selected locale has changed.
    virtual engine::Event<>& OnLocaleChanged() = 0;

    /// Selects the locale at `localeID` of the available locales and stores it under "LocaleKey";
    /// a routine the caller starts. An index outside the list changes nothing.
    virtual engine::Routine SetLocale(int localeID) = 0;

    /// A random entry of the dialogue table tagged `keyTag`; empty when none is.
    virtual engine::LocalizedString GetRandomPhrase(const std::string& keyTag) = 0;

    // The entry `key` of each table; empty (with a warning) when the table has no such entry.
    virtual engine::LocalizedString GetSettingsUIString(const std::string& key) = 0;
    virtual engine::LocalizedString GetInGameString(const std::string& key) = 0;
    virtual engine::LocalizedString GetPuttableItemsString(const std::string& key) = 0;
    virtual engine::LocalizedString GetRoutesString(const std::string& key) = 0;
    virtual engine::LocalizedString GetSuddenRulesString(const std::string& key) = 0;
    virtual engine::LocalizedString GetSellableItemsString(const std::string& key) = 0;
    virtual engine::LocalizedString GetMoneyActionsDescriptionsString(const std::string& key) = 0;
    virtual engine::LocalizedString GetEndScreenStatsString(const std::string& key) = 0;
    virtual engine::LocalizedString GetTutorialString(const std::string& key) = 0;
    virtual engine::LocalizedString GetMinigamesString(const std::string& key) = 0;

    // Each sets `phraseTag` to its tag and returns a random dialogue entry with it.
    virtual engine::LocalizedString GetInitialCashPhrase(std::string& phraseTag) = 0;
    virtual engine::LocalizedString GetInitialCardPhrase(std::string& phraseTag) = 0;
    virtual engine::LocalizedString GetInitialTravelPassPhrase(std::string& phraseTag) = 0;
    virtual engine::LocalizedString GetInitialNonePhrase(std::string& phraseTag) = 0;
    virtual engine::LocalizedString GetComplainingBothPhrase(std::string& phraseTag) = 0;
    virtual engine::LocalizedString GetComplainingTicketPhrase(std::string& phraseTag) = 0;
    virtual engine::LocalizedString GetComplainingChangePhrase(std::string& phraseTag) = 0;
    virtual engine::LocalizedString GetStartFightPhrase(std::string& phraseTag) = 0;
    virtual engine::LocalizedString GetStopAdditionalItemPhrase(std::string& phraseTag) = 0;
    virtual engine::LocalizedString GetComplainValuableTakenPhrase(std::string& phraseTag) = 0;
    virtual engine::LocalizedString GetComplainDiscontentPhrase(std::string& phraseTag) = 0;
    virtual engine::LocalizedString GetAlreadyGotEverythingPhrase(std::string& phraseTag) = 0;
    virtual engine::LocalizedString GetWonFightPhrase(std::string& phraseTag) = 0;
};

using LocalizationManagerSocket = engine::Socket<ILocalizationManager>;

}  // namespace Localization
