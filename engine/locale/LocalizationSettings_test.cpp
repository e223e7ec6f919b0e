/*
 * Runs the localization service against small JSON files written to a temp assets folder, and once
 * against the game's own list. Each test works in its own World, which gives it a fresh service
 * whose first use reads the files. Files are therefore written before the first lookup, and a
 * LogCapture is opened before the call whose messages it should count. The table-driven tests for
 * bad fields put one bad entry between two good ones, to show that the damage stays with that
 * entry.
 */
#include "engine/locale/LocalizationSettings.h"

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/locale/LocalizedString.h"
#include "tests/support/LocaleTestAssets.h"

using namespace engine;

namespace {

// The base for tests with three locales. Japanese gets no tables and German no dialogues, so
// falling back to English is exercised by absent files as well as by empty entries.
class Localization : public ::testing::Test {
protected:
    void SetUp() override {
        assets_.Write("locales/locales.json", R"({"locales": [
            {"code": "en", "name": "English", "nativeName": "English"},
            {"code": "de", "name": "German", "nativeName": "Deutsch"},
            {"code": "ja", "name": "Japanese", "nativeName": "日本語"}]})");
        assets_.Write("locales/en/ui.json", R"({"entries": [
            {"key": "hello", "value": "Hello"},
            {"key": "bye", "value": "Bye"},
            {"key": "blank", "value": ""}]})");
        assets_.Write("locales/de/ui.json", R"({"entries": [
            {"key": "hello", "value": "Hallo"},
            {"key": "bye", "value": ""},
            {"key": "onlyde", "value": "Nur deutsch"}]})");
        // Tags come in two forms here, a bare name and an object with name and note, and fight_1
        // is repeated to show that the first one counts.
        assets_.Write("locales/en/dialogues.json", R"({"entries": [
            {"key": "fight_1", "value": "Come on!", "tags": ["StartFight"]},
            {"key": "cash_1", "value": "Here.", "tags": [{"name": "InitialCash", "note": "calm"}]},
            {"key": "untagged", "value": "Hm."},
            {"key": "fight_2", "value": "You asked for it.", "tags": ["StartFight", "Loud"]},
            {"key": "fight_1", "value": "repeated key is ignored"}]})");
    }

    World world_;
    localetest::TempAssets assets_{"loc"};
};

// What the game's locale choice does: wait for the service, then select.
Routine SelectWhenReady(bool* selected) {
    // initialized() only reads the flag; a lookup here would initialise the service at once and
    // leave nothing to wait for.
    co_await WaitUntil([] { return LocalizationSettings::Instance().initialized(); });
    *selected = LocalizationSettings::Instance().SelectLocale(2);
}

}  // namespace

TEST_F(Localization, ReadyOnTheNextFrameAndRoutinesWaitForIt) {
    auto& loc = LocalizationSettings::Instance();
    EXPECT_FALSE(loc.initialized());
    bool selected = false;
    GameObject* go = GameObject::Create("manager");
    struct Waiter : Component {};
    auto* c = go->AddComponent<Waiter>();
    c->StartCoroutine(SelectWhenReady(&selected));
    EXPECT_FALSE(selected);
    // The first step reaches OnInput, which reads the list; the second gives the waiting routine a
    // further frame to see the flag and select index 2, Japanese.
    world_.Step(1 / 60.f);
    world_.Step(1 / 60.f);
    EXPECT_TRUE(loc.initialized());
    EXPECT_TRUE(selected);
    EXPECT_EQ(loc.selectedLocale()->code, "ja");
}

TEST_F(Localization, LocalesComeFromTheListWithEnglishFirst) {
    auto& loc = LocalizationSettings::Instance();
    ASSERT_EQ(loc.availableLocales().size(), 3u);
    EXPECT_EQ(loc.defaultLocale()->code, "en");
    EXPECT_EQ(loc.selectedLocale()->code, "en");
    EXPECT_EQ(loc.availableLocales()[2].nativeName, "日本語");
    EXPECT_EQ(loc.selectedLocaleIndex(), 0);
}

TEST_F(Localization, SelectedLocaleThenDefaultThenMissing) {
    auto& loc = LocalizationSettings::Instance();
    EXPECT_EQ(loc.GetLocalizedString("ui", "hello"), "Hello");
    ASSERT_TRUE(loc.SelectLocale("de"));
    struct Case {
        const char* key;
        std::optional<std::string> text;
    } cases[] = {
        {"hello", "Hallo"},        // translated
        {"bye", "Bye"},            // left empty in German: the English text
        {"onlyde", "Nur deutsch"},  // only German has it
        {"blank", ""},             // empty on purpose in English
        {"nope", std::nullopt},    // no locale has it
    };
    LogCapture log;
    for (const Case& c : cases) EXPECT_EQ(loc.GetLocalizedString("ui", c.key), c.text) << c.key;
    // Japanese has no file of this table at all: everything comes from English.
    ASSERT_TRUE(loc.SelectLocale(2));
    EXPECT_EQ(loc.GetLocalizedString("ui", "hello"), "Hello");
    EXPECT_EQ(loc.GetLocalizedString("ui", "onlyde"), std::nullopt);
    EXPECT_EQ(loc.GetLocalizedString("ui", "nope"), std::nullopt);  // warned once per entry
    // Two distinct entries were missed: nope in the loop and onlyde under Japanese. The second
    // miss of nope is silent although the selected locale differs.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("\"nope\" in string table \"ui\"", LogLevel::Warning));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // A reference reads the selected locale each time it is shown.
    LocalizedString ref{"ui", "hello"};
    loc.SelectLocale("de");
    EXPECT_EQ(ref.GetLocalizedString(), "Hallo");
    loc.SelectLocale("en");
    EXPECT_EQ(ref.GetLocalizedString(), "Hello");
    EXPECT_EQ(LocalizedString{}.GetLocalizedString(), "");
}

TEST_F(Localization, ChangeNoticeOnlyOnRealChanges) {
    auto& loc = LocalizationSettings::Instance();
    std::vector<std::string> seen;
    loc.SelectedLocaleChanged.Add([&](const Locale& l) { seen.push_back(l.code); });
    EXPECT_TRUE(loc.SelectLocale(1));
    EXPECT_TRUE(loc.SelectLocale(1));  // same locale again: no notice
    EXPECT_FALSE(loc.SelectLocale(3));  // outside the list: nothing changes
    EXPECT_FALSE(loc.SelectLocale(-1));
    EXPECT_FALSE(loc.SelectLocale("fr"));
    EXPECT_EQ(loc.selectedLocale()->code, "de");
    EXPECT_TRUE(loc.SelectLocale("ja"));
    EXPECT_TRUE(loc.SelectLocale(0));
    // Three of the calls change the selection: 1 to German, "ja", and 0 back to English.
    EXPECT_EQ(seen, (std::vector<std::string>{"de", "ja", "en"}));

    // A handler reading texts sees the new locale already selected.
    std::string text;
    // English is selected at this point, so choosing German is a real change and runs the handler.
    // hello exists in German, so the optional holds a value.
    loc.SelectedLocaleChanged.Add([&](const Locale&) { text = *loc.GetLocalizedString("ui", "hello"); });
    loc.SelectLocale("de");
    EXPECT_EQ(text, "Hallo");
}

TEST_F(Localization, SharedEntriesKeepOrderAndTags) {
    auto& loc = LocalizationSettings::Instance();
    const auto& entries = loc.GetSharedEntries("dialogues");
    // Five entries are written but fight_1 appears twice, so four remain; no other locale adds to
    // this table.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "fight_1");
    EXPECT_EQ(entries[0].value, "Come on!");
    EXPECT_TRUE(entries[0].HasTag("StartFight"));
    EXPECT_EQ(entries[1].tags, (std::vector<EntryTag>{{"InitialCash", "calm"}}));
    EXPECT_TRUE(entries[2].tags.empty());
    EXPECT_TRUE(entries[3].HasTag("Loud"));
    std::vector<std::string> fights;
    for (const auto& e : entries)
        if (e.HasTag("StartFight")) fights.push_back(e.key);
    EXPECT_EQ(fights, (std::vector<std::string>{"fight_1", "fight_2"}));

    // Keys only another locale has come after the default locale's.
    const auto& ui = loc.GetSharedEntries("ui");
    // English gives hello, bye and blank; German's hello and bye are already taken, so onlyde
    // lands at index 3.
    ASSERT_EQ(ui.size(), 4u);
    EXPECT_EQ(ui[3].key, "onlyde");
}

TEST_F(Localization, BrokenTablesAndNamesAreErrors) {
    // The only German entry has no key, so German has no "a" to offer and the lookup moves on to
    // English.
    assets_.Write("locales/de/broken.json", R"({"entries": [{"value": "no key"}]})");
    assets_.Write("locales/en/broken.json", R"({"entries": [{"key": "a", "value": "A"}]})");
    auto& loc = LocalizationSettings::Instance();
    loc.SelectLocale("de");
    LogCapture log;
    EXPECT_EQ(loc.GetLocalizedString("broken", "a"), "A");  // the German file is skipped
    EXPECT_TRUE(log.Contains("locales/de/broken.json", LogLevel::Error));
    // Cleared so that the count at the end covers just the two bad names.
    log.Clear();
    EXPECT_EQ(loc.GetLocalizedString("../ui", "hello"), std::nullopt);
    EXPECT_EQ(loc.GetTable("ui", "../../etc"), nullptr);
    // One error comes from the table name and one from the locale code. GetLocalizedString returns
    // right after the name check, so a bad table name is reported once.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(LocalizationAssets, ShippedLocaleListHasEnglishFirst) {
    // No TempAssets is made here, so the list is the one the game ships.
    World world;
    auto& loc = LocalizationSettings::Instance();
    const auto& list = loc.availableLocales();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].code, "en");
    // The codes the font switcher knows must be selectable.
    for (const char* code : {"zh", "zh-Hant", "ja", "ko"}) EXPECT_TRUE(loc.SelectLocale(code)) << code;
}

// A bad locale entry is named with the file and its field; the other locales are still offered.
TEST(LocalizationAssets, BadLocaleFieldNamesFileAndField) {
    // kept tells whether the bad entry still ends up in the list, reduced to the fields that could
    // be read.
    struct Case {
        const char* entry;
        const char* field;
        LogLevel level;
        bool kept;
    };
    // A code that is missing or unreadable stays empty and so fails the plain name check, which
    // drops the locale. A bad name leaves the code usable, so that locale is kept with an empty
    // name.
    const Case cases[] = {
        {R"({"code": 7, "name": "Seven"})", "field \"locales[1].code\"", LogLevel::Error, false},
        {R"({"code": 1e99})", "field \"locales[1].code\"", LogLevel::Error, false},
        {R"({"name": "Nameless"})", "field \"locales[1].code\" is missing", LogLevel::Warning, false},
        {R"({"code": "../etc"})", "field \"locales[1].code\" is not a plain name", LogLevel::Error, false},
        {R"({"code": "de", "name": ["German"]})", "field \"locales[1].name\" is not a string", LogLevel::Error, true},
        {R"("de")", "field \"locales[1]\" is not an object", LogLevel::Error, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // A new World per case, since a service reads its list once.
        World world;
        localetest::TempAssets assets("locbad");
        // The bad entry is second, which is why the messages speak of locales[1] and the good
        // entries are checked at the front and back.
        assets.Write("locales/locales.json", std::string(R"({"locales": [{"code": "en", "name": "English"}, )") +
                                                 c.entry + R"(, {"code": "ja", "nativeName": "日本語"}]})");
        // Must precede availableLocales(), which reads the file and logs on its first call.
        LogCapture log;
        const auto& list = LocalizationSettings::Instance().availableLocales();
        EXPECT_TRUE(log.Contains(std::string("locales/locales.json: ") + c.field, c.level)) << c.field;
        ASSERT_EQ(list.size(), c.kept ? 3u : 2u);
        EXPECT_EQ(list.front(), (Locale{"en", "English", ""}));
        EXPECT_EQ(list.back(), (Locale{"ja", "", "日本語"}));
        if (c.kept) {
            EXPECT_EQ(list[1].name, "");
        }
    }
}

TEST(LocalizationAssets, ListWithoutLocalesIsReported) {
    World world;
    localetest::TempAssets assets("locbad");
    // The key is "locale", not "locales". The field reader warns about the missing field, and
    // AfterFields then reports an empty list as an error.
    assets.Write("locales/locales.json", R"({"locale": []})");
    LogCapture log;
    EXPECT_TRUE(LocalizationSettings::Instance().availableLocales().empty());
    EXPECT_TRUE(log.Contains("locales/locales.json: field \"locales\" is missing", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("locales/locales.json: field \"locales\" names no usable locale", LogLevel::Error));
}

// A bad entry of a string table is named with the file and its field; the other entries are read.
TEST(LocalizationAssets, BadTableFieldNamesFileAndField) {
    struct Case {
        const char* entry;
        const char* field;
        LogLevel level;
        const char* value;  // of "b", or null when the entry is left out
    };
    // A bad key drops the entry, as it could not be looked up. A bad value or bad tags cost only
    // that part: value 1e99 keeps b with an empty text, and tags given as "Loud" leave its value B
    // intact.
    const Case cases[] = {
        {R"({"key": "b", "value": 1e99})", "\"entries[1].value\" is not a string", LogLevel::Error, ""},
        {R"({"key": 1e99, "value": "B"})", "\"entries[1].key\" is not a string", LogLevel::Error, nullptr},
        {R"({"value": "B"})", "\"entries[1].key\" is missing", LogLevel::Warning, nullptr},
        {R"({"key": "", "value": "B"})", "\"entries[1].key\" is empty", LogLevel::Error, nullptr},
        {R"({"key": "b", "value": "B", "tags": [{"note": "no name"}, "Loud"]})", "\"entries[1].tags[0]\"",
         LogLevel::Error, "B"},
        {R"({"key": "b", "value": "B", "tags": "Loud"})", "\"entries[1].tags\" is not a list", LogLevel::Error, "B"},
        {R"(["b", "B"])", "\"entries[1]\" is not an object", LogLevel::Error, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        World world;
        localetest::TempAssets assets("loctable");
        assets.Write("locales/locales.json", R"({"locales": [{"code": "en"}]})");
        assets.Write("locales/en/ui.json", std::string(R"({"entries": [{"key": "a", "value": "A"}, )") + c.entry +
                                               R"(, {"key": "c", "value": "C", "tags": ["Quiet"]}]})");
        LogCapture log;
        const StringTable* table = LocalizationSettings::Instance().GetTable("ui", "en");
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(log.Contains(std::string("locales/en/ui.json: field ") + c.field, c.level)) << c.field;
        ASSERT_NE(table->GetEntry("a"), nullptr);
        EXPECT_EQ(table->GetEntry("a")->value, "A");
        ASSERT_NE(table->GetEntry("c"), nullptr);
        EXPECT_TRUE(table->GetEntry("c")->HasTag("Quiet"));
        const StringTableEntry* b = table->GetEntry("b");
        // Null means b must be absent, while "" means it is present with an empty text, so the
        // pointer is tested and not the text.
        if (c.value) {
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->value, c.value);
        } else {
            EXPECT_EQ(b, nullptr);
        }
    }
}
