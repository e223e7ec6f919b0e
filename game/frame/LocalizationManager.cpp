/*
 * Turns keys and phrase tags into table-and-key references, and applies and stores the player's
 * locale choice. Key lookups go through Lookup, which confirms the entry exists; dialogue getters
 * go through Phrase, which reports the tag and picks a random entry carrying it. Awake subscribes
 * to locale changes and OnDestroy unsubscribes, while Start restores the stored locale and builds
 * the priority map. Both Start and SetLocale change the locale through one coroutine that waits
 * for the localization settings to be initialized.
 */
#include "game/frame/LocalizationManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/Prefs.h"
#include "engine/locale/LocalizationSettings.h"

namespace Localization {

using namespace engine;

void LocalizationManager::Awake() {
    if (localizationManagerSocket) localizationManagerSocket->Instance = this;
    // The handler captures this manager, so the token is kept for OnDestroy to remove the
    // subscription.
    _localeToken = LocalizationSettings::Instance().SelectedLocaleChanged.AddFor(
        this, [this](const Locale& locale) { HandleLocaleChanged(locale); });
}

void LocalizationManager::OnDestroy() {
    // Zero means Awake has not subscribed or the token was already removed.
    if (_localeToken == 0) return;
    // The world or its settings system may already be gone during teardown; then there is nothing
    // to unsubscribe from.
    if (World* w = World::TryCurrent())
        if (auto* settings = w->FindSystem<LocalizationSettings>()) settings->SelectedLocaleChanged.Remove(_localeToken);
    _localeToken = 0;
}

// Listeners get no locale with the notice, so they must read what they need themselves.
void LocalizationManager::HandleLocaleChanged(const Locale&) {
    if (_onLocaleChanged.HasSubscribers()) _onLocaleChanged.Raise();
}

void LocalizationManager::Start() {
    // With no stored preference the first locale, index 0, is used.
    _localeID = Prefs::HasKey(kLocaleKey) ? Prefs::GetInt(kLocaleKey) : 0;
    // The coroutine is not awaited, so the priority map below is built even while the settings are
    // still initializing.
    StartCoroutine(SetLocale(_localeID));
    _phrasePriorities.clear();
    // emplace leaves an existing key alone: a tag listed with 5 and then 2 keeps 5, and the
    // warning prints 5.
    for (const PhrasePriority& p : phrasePriorities) {
        // A tag listed twice is a mistake in the scene: the first priority stays.
        if (!_phrasePriorities.emplace(p.Tag, p.Priority).second)
            Debug::LogWarning(Format("Phrase tag \"{0}\" is listed twice in the phrase priorities; keeping {1}", p.Tag,
                                     _phrasePriorities[p.Tag]));
    }
}

Routine LocalizationManager::SetLocale(int localeID) { return SelectLocaleWhenReady(localeID); }

// Touches nothing of the manager, so it may run on the caller's component after the manager is
// gone (the options menu starts it on its own).
Routine LocalizationManager::SelectLocaleWhenReady(int localeID) {
    // When the settings are ready the coroutine goes straight on to the selection without waiting.
    if (!LocalizationSettings::Instance().initialized()) {
        co_await WaitUntil([] { return LocalizationSettings::Instance().initialized(); });
    }
    // The index is stored only after the selection succeeds, so a refused one leaves the earlier
    // preference in place.
    if (LocalizationSettings::Instance().SelectLocale(localeID)) Prefs::SetInt(kLocaleKey, localeID);
}

// Scans the table in order for an exact key match and returns a reference, not the text. A miss
// logs a warning and gives an empty reference.
LocalizedString LocalizationManager::Lookup(const std::string& table, const std::string& key) const {
    for (const StringTableEntry& e : LocalizationSettings::Instance().GetSharedEntries(table))
        if (e.key == key) return LocalizedString{table, key};
    Debug::LogWarning(Format("String table \"{0}\" has no entry \"{1}\"", table, key));
    return {};
}

// Collects every dialogue entry with the tag, then picks one by random index. Without a match the
// result is empty and, unlike in Lookup, nothing is logged.
LocalizedString LocalizationManager::GetRandomPhrase(const std::string& keyTag) {
    std::vector<const StringTableEntry*> matches;
    for (const StringTableEntry& e : LocalizationSettings::Instance().GetSharedEntries(dialoguesTable))
        if (e.HasTag(keyTag)) matches.push_back(&e);
    if (matches.empty()) return {};
    // The upper bound is exclusive: three matches give index 0, 1 or 2. The empty case has already
    // returned, so the range holds at least one index.
    const StringTableEntry* pick = matches[static_cast<std::size_t>(Random::Range(0, static_cast<int>(matches.size())))];
    return LocalizedString{dialoguesTable, pick->key};
}

LocalizedString LocalizationManager::GetSettingsUIString(const std::string& key) { return Lookup(settingsUITable, key); }
LocalizedString LocalizationManager::GetInGameString(const std::string& key) { return Lookup(inGameTable, key); }
LocalizedString LocalizationManager::GetPuttableItemsString(const std::string& key) {
    return Lookup(puttableItemsTable, key);
}
LocalizedString LocalizationManager::GetRoutesString(const std::string& key) { return Lookup(routesTable, key); }
LocalizedString LocalizationManager::GetSuddenRulesString(const std::string& key) {
    return Lookup(suddenRulesTable, key);
}
LocalizedString LocalizationManager::GetSellableItemsString(const std::string& key) {
    return Lookup(sellableItemsTable, key);
}
LocalizedString LocalizationManager::GetMoneyActionsDescriptionsString(const std::string& key) {
    return Lookup(moneyActionsDescriptionsTable, key);
}
LocalizedString LocalizationManager::GetEndScreenStatsString(const std::string& key) {
    return Lookup(endScreenStatsTable, key);
}
LocalizedString LocalizationManager::GetTutorialString(const std::string& key) { return Lookup(tutorialTable, key); }
LocalizedString LocalizationManager::GetMinigamesString(const std::string& key) {
    return Lookup(minigamesTable, key);
}

// The tag is written out before the search, so the caller receives it even when no phrase is
// found, and can look it up in PhrasePriorities.
LocalizedString LocalizationManager::Phrase(const char* tag, std::string& phraseTag) {
    phraseTag = tag;
    return GetRandomPhrase(phraseTag);
}

// Each literal here must equal a tag in the dialogue table; a renamed tag would silently yield an
// empty phrase.
LocalizedString LocalizationManager::GetInitialCashPhrase(std::string& t) { return Phrase("InitialCash", t); }
LocalizedString LocalizationManager::GetInitialCardPhrase(std::string& t) { return Phrase("InitialCard", t); }
LocalizedString LocalizationManager::GetInitialTravelPassPhrase(std::string& t) {
    return Phrase("InitialTravelPass", t);
}
LocalizedString LocalizationManager::GetInitialNonePhrase(std::string& t) { return Phrase("InitialNone", t); }
LocalizedString LocalizationManager::GetComplainingBothPhrase(std::string& t) { return Phrase("ComplainingBoth", t); }
LocalizedString LocalizationManager::GetComplainingTicketPhrase(std::string& t) {
    return Phrase("ComplainingTicket", t);
}
LocalizedString LocalizationManager::GetComplainingChangePhrase(std::string& t) {
    return Phrase("ComplainingChange", t);
}
LocalizedString LocalizationManager::GetStartFightPhrase(std::string& t) { return Phrase("StartFight", t); }
LocalizedString LocalizationManager::GetStopAdditionalItemPhrase(std::string& t) {
    return Phrase("StopAdditionalItem", t);
}
LocalizedString LocalizationManager::GetComplainValuableTakenPhrase(std::string& t) {
    return Phrase("ComplainValuableTaken", t);
}
LocalizedString LocalizationManager::GetComplainDiscontentPhrase(std::string& t) {
    return Phrase("ComplainDiscontent", t);
}
LocalizedString LocalizationManager::GetAlreadyGotEverythingPhrase(std::string& t) {
    return Phrase("AlreadyGotEverything", t);
}
LocalizedString LocalizationManager::GetWonFightPhrase(std::string& t) { return Phrase("WonFight", t); }

}  // namespace Localization
