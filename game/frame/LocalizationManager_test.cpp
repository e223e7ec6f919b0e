/*
 * Checks the localization service from start-up to text on a label: which locale is chosen and
 * stored, how keys and tags become string references, and when change notices are passed on. Every
 * test but the last builds a manager, which publishes itself through a shared socket, and then
 * steps the world, because the locale settings become ready only once a frame has run. One fixture
 * swaps the asset root for a small set of JSON tables with known contents, so exact texts and
 * counts can be expected. The last two tests run on the base fixture and check the shipped tables
 * for completeness instead of exact wording.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/ui/Label.h"
#include "game/frame/LocalizationManager.h"

using namespace engine;
using Localization::LocalizationManager;
using Localization::LocalizationManagerSocket;
using Localization::PhrasePriority;

namespace {

// Someone else's component that starts the locale routine, as the options menu does.
struct Options : Component {};

// Members are destroyed in reverse order, so the socket reference is released first, then the
// world, and the data folder outlives both.
struct LocalizationManagerTest : testing::Test {
    ScopedDataFolder folder;
    World world;
    std::shared_ptr<LocalizationManagerSocket> socket = Assets::Shared<LocalizationManagerSocket>();

    // The fields are assigned while the build scope is open. The manager has registered itself in
    // the socket by the time this returns, without a frame having run, and the first test relies
    // on that.
    LocalizationManager* MakeManager(std::vector<PhrasePriority> priorities = {}) {
        BuildScope scope;
        auto* m = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
        m->localizationManagerSocket = socket;
        m->phrasePriorities = std::move(priorities);
        m->dialoguesTable = "Dialogues";
        m->settingsUITable = "SettingsUI";
        m->inGameTable = "InGame";
        m->puttableItemsTable = "PuttableItems";
        m->routesTable = "Routes";
        m->suddenRulesTable = "SuddenRules";
        m->sellableItemsTable = "SellableItems";
        m->moneyActionsDescriptionsTable = "MoneyActionsDescriptions";
        m->endScreenStatsTable = "EndScreenStats";
        m->tutorialTable = "Tutorial";
        m->minigamesTable = "Minigames";
        return m;
    }
    LocalizationSettings& Settings() { return LocalizationSettings::Instance(); }
    void Step() { world.Step(1.f / 60.f); }
};

// The same service over tables of the test's own.
struct LocalizationFixtureTables : LocalizationManagerTest {
    // The process id in the name keeps test processes running at the same time out of each other's
    // tables.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("busfare_lm_" + std::to_string(::getpid()));
    // Member initializers run before the constructor body, so this holds the root as it was before
    // the constructor replaces it.
    std::filesystem::path previous = Assets::root();

    LocalizationFixtureTables() {
        std::filesystem::remove_all(dir);
        // The order here defines the indices used by the tests: en is 0, de is 1, ja is 2 and ko
        // is 3.
        Write("locales/locales.json",
              R"({"locales": [{"code": "en"}, {"code": "de"}, {"code": "ja"}, {"code": "ko"}]})");
        // The two StartFight entries give the tag in different forms, one as a plain string and
        // one as an object with a name; both have to match.
        Write("locales/en/Dialogues.json", R"({"entries": [
            {"key": "fight_a", "value": "Come on!", "tags": ["StartFight"]},
            {"key": "plain", "value": "Hm."},
            {"key": "fight_b", "value": "You asked for it.", "tags": [{"name": "StartFight", "note": "loud"}]},
            {"key": "won", "value": "Ha!", "tags": ["WonFight"]}]})");
        Write("locales/en/InGame.json", R"({"entries": [{"key": "Stop", "value": "Stop"}, {"key": "Go", "value": "Go"}]})");
        // Go is left out on purpose, so that a German lookup of it has to fall back to English.
        Write("locales/de/InGame.json", R"({"entries": [{"key": "Stop", "value": "Halt"}]})");
        Write("locales/en/PuttableItems.json", R"({"entries": [{"key": "Fan", "value": "Fan"}]})");
        Assets::SetRoot(dir);
    }
    // This body runs before the base members are destroyed, so the root is already restored while
    // the world is being torn down.
    ~LocalizationFixtureTables() override {
        Assets::SetRoot(previous);
        std::filesystem::remove_all(dir);
    }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement.
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    }
};

TEST_F(LocalizationFixtureTables, WithoutAStoredLocaleTheFirstIsSelectedAndStoredOnceReady) {
    LocalizationManager* m = MakeManager();
    EXPECT_EQ(socket->Instance.get(), m);
    EXPECT_FALSE(Prefs::HasKey("LocaleKey"));
    Step();
    EXPECT_EQ(m->LocaleID(), 0);
    EXPECT_EQ(Settings().selectedLocaleIndex(), 0);
    ASSERT_TRUE(Prefs::HasKey("LocaleKey"));
    // The default of -1 differs from the expected 0, so a missing value could not pass for a
    // stored first locale.
    EXPECT_EQ(Prefs::GetInt("LocaleKey", -1), 0);
}

TEST_F(LocalizationFixtureTables, AChosenLocaleIsStoredAndTheNextSceneStartsWithIt) {
    LocalizationManager* m = MakeManager();
    Step();
    int changes = 0;
    m->OnLocaleChanged().Add([&] { ++changes; });
    auto* options = GameObject::Create("Options")->AddComponent<Options>();
    // The settings are ready by now, so the routine runs to its end inside StartCoroutine and the
    // checks below need no further frame.
    options->StartCoroutine(socket->Instance->SetLocale(2));
    EXPECT_EQ(Settings().selectedLocale()->code, "ja");
    EXPECT_EQ(Prefs::GetInt("LocaleKey"), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(m->LocaleID(), 0);  // the scene's start value, not the choice

    world.NewEmptyScene("Next");
    Settings().SelectLocale(0);  // whatever the platform holds, the stored choice wins
    LocalizationManager* next = MakeManager();
    Step();
    EXPECT_EQ(next->LocaleID(), 2);
    EXPECT_EQ(Settings().selectedLocale()->code, "ja");
}

TEST_F(LocalizationFixtureTables, AnIndexOutsideTheLocalesChangesNothing) {
    // Starting from 1 makes a wrong clamp visible: a bad index forced to either end would give 0
    // or 3.
    Prefs::SetInt("LocaleKey", 1);
    LocalizationManager* m = MakeManager();
    Step();
    ASSERT_EQ(Settings().selectedLocaleIndex(), 1);
    int changes = 0;
    m->OnLocaleChanged().Add([&] { ++changes; });
    // With four locales the valid indices are 0 to 3, so 4 is the first one past the end.
    for (int bad : {4, -1, 99}) {
        m->StartCoroutine(m->SetLocale(bad));
        EXPECT_EQ(Settings().selectedLocaleIndex(), 1);
        EXPECT_EQ(Prefs::GetInt("LocaleKey"), 1);
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(LocalizationFixtureTables, SetLocaleWaitsForTheFacilityWhenItIsNotReady) {
    LocalizationManager* m = MakeManager();
    ASSERT_FALSE(Settings().initialized());
    auto* options = GameObject::Create("Options")->AddComponent<Options>();
    // No frame has run yet, so the routine suspends at its wait and nothing is stored. The final
    // value of 3 also shows that the manager's own start-up choice does not override the request.
    Coroutine c = options->StartCoroutine(m->SetLocale(3));
    EXPECT_TRUE(world.routines().IsRunning(c));
    EXPECT_FALSE(Prefs::HasKey("LocaleKey"));
    Step();  // ready at the start of this frame; the wait is over after Update
    Step();
    EXPECT_EQ(Settings().selectedLocale()->code, "ko");
    EXPECT_EQ(Prefs::GetInt("LocaleKey"), 3);
}

TEST_F(LocalizationFixtureTables, TheChangeNoticeIsPassedOnUntilTheManagerIsGone) {
    LocalizationManager* m = MakeManager();
    Step();
    int changes = 0;
    m->OnLocaleChanged().Add([&] { ++changes; });
    Settings().SelectLocale(1);
    Settings().SelectLocale(1);  // the same locale again is no change
    Settings().SelectLocale("en");
    // From index 0, selecting 1 counts once, repeating 1 adds nothing, and going back to "en"
    // counts again, which makes 2.
    EXPECT_EQ(changes, 2);
    Destroy(&m->gameObject());
    Step();
    EXPECT_FALSE(socket->Instance);
    Settings().SelectLocale(2);
    EXPECT_EQ(changes, 2);
}

TEST_F(LocalizationFixtureTables, ReferencesShowTheSelectedLocaleAndFallBackToEnglish) {
    LocalizationManager* m = MakeManager();
    Step();
    LocalizedString stop = m->GetInGameString("Stop");
    LocalizedString go = m->GetInGameString("Go");
    EXPECT_EQ(stop, (LocalizedString{"InGame", "Stop"}));
    // Both references were taken while English was selected. They hold a table and a key, not
    // text, so they resolve against the locale selected at the time of the call.
    m->StartCoroutine(m->SetLocale(1));
    EXPECT_EQ(stop.GetLocalizedString(), "Halt");
    EXPECT_EQ(go.GetLocalizedString(), "Go");  // German lacks it
    EXPECT_TRUE(m->GetInGameString("stop").IsEmpty());  // keys are exact
}

TEST_F(LocalizationFixtureTables, AMissingKeyGivesNoReferenceAndALabelShowsNothing) {
    LocalizationManager* m = MakeManager();
    Step();
    LogCapture log;
    LocalizedString none = m->GetPuttableItemsString("nope");
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("PuttableItems", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("nope", LogLevel::Warning));

    auto* label = GameObject::Create("Name")->AddComponent<Label>();
    label->SetText("placeholder");
    auto* binding = label->gameObject().AddComponent<LocalizeStringEvent>();
    binding->OnUpdateString.Add([label](const std::string& s) { label->SetText(s); });
    binding->SetStringReference(m->GetPuttableItemsString("Fan"));
    EXPECT_EQ(label->text(), "Fan");
    // An empty reference still sends an update with empty text; otherwise the label would keep
    // showing "Fan".
    binding->SetStringReference(none);
    EXPECT_EQ(label->text(), "");
}

TEST_F(LocalizationFixtureTables, RandomPhrasePicksEvenlyAmongTaggedEntriesOnly) {
    LocalizationManager* m = MakeManager();
    Step();
    // A fixed seed makes the picks repeatable. For 4000 even draws between two entries the
    // standard deviation is about 32, so the tolerance of 150 leaves wide room for chance but
    // catches a real bias.
    Random::InitState(11);
    std::map<std::string, int> picks;
    for (int i = 0; i < 4000; ++i) picks[m->GetRandomPhrase("StartFight").key]++;
    ASSERT_EQ(picks.size(), 2u);  // the untagged entry and the other tag never come up
    EXPECT_NEAR(picks["fight_a"], 2000, 150);
    EXPECT_NEAR(picks["fight_b"], 2000, 150);
    EXPECT_TRUE(m->GetRandomPhrase("InitialCard").IsEmpty());
    EXPECT_TRUE(m->GetRandomPhrase("").IsEmpty());

    std::string tag;
    LocalizedString won = m->GetWonFightPhrase(tag);
    EXPECT_EQ(tag, "WonFight");
    EXPECT_EQ(won, (LocalizedString{"Dialogues", "won"}));
    // The tag is written even when no entry carries it, so the caller learns which tag was asked
    // for along with the empty reference.
    EXPECT_TRUE(m->GetInitialCashPhrase(tag).IsEmpty());
    EXPECT_EQ(tag, "InitialCash");
}

TEST_F(LocalizationFixtureTables, ADuplicatePhraseTagKeepsItsFirstPriority) {
    // The capture has to exist before the manager is built, so that a warning logged during set-up
    // is counted too.
    LogCapture log;
    LocalizationManager* m = MakeManager({{"StartFight", 1}, {"StartFight", 5}, {"WonFight", 2}});
    Step();
    EXPECT_EQ(m->PhrasePriorities(), (std::map<std::string, int>{{"StartFight", 1}, {"WonFight", 2}}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("StartFight", LogLevel::Warning));
}

// ---- the shipped tables -------------------------------------------------------------------

TEST_F(LocalizationManagerTest, EveryPhraseOperationFindsItsTagInTheShippedDialogues) {
    LocalizationManager* m = MakeManager();
    Step();
    using Op = LocalizedString (LocalizationManager::*)(std::string&);
    // Pairs each operation with the tag it must report, so a new phrase operation needs a row here
    // to be covered.
    const std::vector<std::pair<Op, const char*>> ops = {
        {&LocalizationManager::GetInitialCashPhrase, "InitialCash"},
        {&LocalizationManager::GetInitialCardPhrase, "InitialCard"},
        {&LocalizationManager::GetInitialTravelPassPhrase, "InitialTravelPass"},
        {&LocalizationManager::GetInitialNonePhrase, "InitialNone"},
        {&LocalizationManager::GetComplainingBothPhrase, "ComplainingBoth"},
        {&LocalizationManager::GetComplainingTicketPhrase, "ComplainingTicket"},
        {&LocalizationManager::GetComplainingChangePhrase, "ComplainingChange"},
        {&LocalizationManager::GetStartFightPhrase, "StartFight"},
        {&LocalizationManager::GetStopAdditionalItemPhrase, "StopAdditionalItem"},
        {&LocalizationManager::GetComplainValuableTakenPhrase, "ComplainValuableTaken"},
        {&LocalizationManager::GetComplainDiscontentPhrase, "ComplainDiscontent"},
        {&LocalizationManager::GetAlreadyGotEverythingPhrase, "AlreadyGotEverything"},
        {&LocalizationManager::GetWonFightPhrase, "WonFight"},
    };
    const auto& entries = Settings().GetSharedEntries("Dialogues");
    for (const auto& [op, name] : ops) {
        SCOPED_TRACE(name);
        std::string tag;
        LocalizedString ref = (m->*op)(tag);
        EXPECT_EQ(tag, name);
        ASSERT_FALSE(ref.IsEmpty());
        // The pick is random among the tagged entries, so no fixed key can be expected; the entry
        // is looked up by its key and its tag is checked instead.
        auto it = std::find_if(entries.begin(), entries.end(), [&](const StringTableEntry& e) { return e.key == ref.key; });
        ASSERT_NE(it, entries.end());
        EXPECT_TRUE(it->HasTag(name));
        EXPECT_FALSE(ref.GetLocalizedString().empty());
    }
}

TEST_F(LocalizationManagerTest, EveryShippedLocaleHasEveryTableWithTheSameKeys) {
    const char* tables[] = {"Dialogues",     "SettingsUI",    "InGame",
                            "PuttableItems", "Routes",        "SuddenRules",
                            "SellableItems", "MoneyActionsDescriptions", "EndScreenStats",
                            "Tutorial",      "Minigames"};
    const auto& locales = Settings().availableLocales();
    // With a single locale the key comparison below would only hold English against itself.
    ASSERT_GE(locales.size(), 2u);
    // English has to come first because index 0 is selected when no locale is stored.
    EXPECT_EQ(locales.front().code, "en");
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        const StringTable* english = Settings().GetTable(table, "en");
        ASSERT_NE(english, nullptr);
        std::set<std::string> keys;
        for (const auto& e : english->entries()) keys.insert(e.key);
        for (const Locale& l : locales) {
            SCOPED_TRACE(l.code);
            // The table is fetched for the exact locale, since resolving a reference would fall
            // back to English and hide a missing translation.
            const StringTable* t = Settings().GetTable(table, l.code);
            ASSERT_NE(t, nullptr);
            std::set<std::string> other;
            for (const auto& e : t->entries()) {
                other.insert(e.key);
                EXPECT_FALSE(e.value.empty()) << e.key;
            }
            // Comparing whole sets reports extra keys as well as missing ones, and the order of
            // entries does not matter.
            EXPECT_EQ(other, keys);
        }
    }
}

}  // namespace
