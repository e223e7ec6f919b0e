/*
 * Checks date handling, loading of passenger types and refilling of the weighted bags, first on
 * made-up input and then on the shipped content. The fixture points the asset root at a temporary
 * folder, where tests write small JSON types and load them through the normal path, with a log
 * capture counting the reports. The last test reads the real asset folder, so it depends on the
 * fixture putting the previous root back.
 */
#include "game/passengers/PassengerData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/TextResources.h"
#include "game/passengers/Dates.h"

using engine::DateTime;
using engine::LogCapture;
using engine::LogLevel;
using Passengers::PassengerData;

namespace {

// A day missing from the target month becomes the month's last day, in both helpers.
TEST(PassengerDates, ClampToMonthEnd) {
    // 1985 is no leap year, so 29 February moves to the 28th; 1992 is one, and the day stays.
    EXPECT_EQ(Passengers::Dates::WithYear(DateTime(1988, 2, 29), 1985), DateTime(1985, 2, 28));
    EXPECT_EQ(Passengers::Dates::WithYear(DateTime(1988, 2, 29), 1992), DateTime(1992, 2, 29));
    EXPECT_EQ(Passengers::Dates::AddYears(DateTime(2024, 2, 29), 2), DateTime(2026, 2, 28));
    // Going backwards clamps the same way: 2022 has no 29 February either.
    EXPECT_EQ(Passengers::Dates::AddYears(DateTime(2024, 2, 29), -2), DateTime(2022, 2, 28));
    auto fixed = Passengers::ParseFixedDateOfBirth("07.03.1985", false);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->day, 7);
    EXPECT_EQ(fixed->month, 3);
    EXPECT_EQ(fixed->year, 1985);
    EXPECT_EQ(Passengers::Dates::ToDateString(5, 3, 2024), "05/03/2024");
    // Day and month are padded to two digits, but a three-digit year stays as it is.
    EXPECT_EQ(Passengers::Dates::ToDateString(DateTime(812, 11, 21)), "21/11/812");
}

TEST(PassengerDates, ParsesOnlyWellFormedDates) {
    struct Case {
        const char* text;
        bool onlyYear;
        bool ok;
    };
    // The refused texts each break one rule: a day the month lacks, too few pieces, a trailing
    // letter, a fourth empty piece, a sign, a leading space, a word, year zero and empty text. The
    // same "1985" form is good only when a lone year is asked for.
    const Case cases[] = {
        {"07.03.1985", false, true}, {"29.02.1992", false, true}, {"31.02.1985", false, false},
        {"7.3", false, false},       {"1985x", false, false},     {"07.03.1985.", false, false},
        {"-1.03.1985", false, false}, {" 7.03.1985", false, false}, {"1985", true, true},
        {"abc", true, false},        {"0", true, false},          {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Passengers::ParseFixedDateOfBirth(c.text, c.onlyYear).has_value(), c.ok);
    }
}

struct PassengerDataFiles : testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("busfare_passenger_data_" + std::to_string(::getpid()));
    // Member initialisers run before the constructor body, so this captures the root before
    // SetRoot replaces it.
    std::filesystem::path previous = engine::Assets::root();
    engine::World world;

    PassengerDataFiles() {
        // Clears whatever an earlier process with the same id may have left behind.
        std::filesystem::remove_all(dir);
        engine::Assets::SetRoot(dir);
    }
    ~PassengerDataFiles() override {
        // The root goes back first, so nothing points at the folder once it is deleted.
        engine::Assets::SetRoot(previous);
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir / rel).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test loads it.
        std::ofstream(dir / rel) << text;
    }
    // Writes a complete type in which only the date varies. The enum numbers matter to the tests:
    // sex 1 is Female, ageGroup 2 is Adult and desireToSit 2 is Sit. The paying weights give Wait
    // (3) a weight of 1 and Immediate (2) a weight of 3.
    void WriteType(const std::string& name, const std::string& date, bool onlyYear) {
        Write("data/passengers/" + name + ".json",
              R"({"passengerPrefab": "Passenger", "maxHealth": 3, "aggressivenessThreshold": 5, "dateOfBirth": ")" +
                  date + R"(", "dobOnlyYear": )" + (onlyYear ? "true" : "false") +
                  R"(, "sex": 1, "ageGroup": 2, "passengerType": 1, "payingMethod": 0,
                  "payingMethodWeights": {"PremadeEntries": [{"weight": 1, "item": 3}, {"weight": 3, "item": 2}]},
                  "paymentType": 0, "desireToSit": 2})");
    }
};

// A date text that is no date is reported once, with the file and the field, and counts as empty.
TEST_F(PassengerDataFiles, BadDateFallsBackToGenerated) {
    struct Case {
        const char* name;
        const char* text;
        bool onlyYear;
    };
    const Case bad[] = {{"feb31", "31.02.1985", false}, {"short", "7.3", false}, {"suffix", "1985x", false},
                        {"word", "abc", true}};
    for (const Case& c : bad) {
        SCOPED_TRACE(c.text);
        WriteType(c.name, c.text, c.onlyYear);
        // A fresh capture for each case, so the count of one belongs to this type alone.
        LogCapture log;
        auto data = PassengerData::Load(std::string("passengers/") + c.name);
        ASSERT_TRUE(data);
        // The verdict lives in the object, so a second, newly built object would log again and
        // raise the count to two.
        PassengerData::Load(std::string("passengers/") + c.name);  // a second load does not report again
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(std::string("data/passengers/") + c.name + ".json: field \"dateOfBirth\"",
                                 LogLevel::Error));
        // The bad text stays in the field, but callers that ask for the fixed date get nothing.
        EXPECT_FALSE(data->FixedDate());
        EXPECT_EQ(data->MaxHealth(), 3) << "the rest of the type is read";
    }
    WriteType("good", "07.03.1985", false);
    LogCapture log;
    auto good = PassengerData::Load("passengers/good");
    ASSERT_TRUE(good);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_TRUE(good->FixedDate());
    EXPECT_EQ(good->FixedDate()->day, 7);
    EXPECT_EQ(good->Sex(), Passengers::Sex::Female);
    EXPECT_EQ(good->AgeGroup(), Passengers::AgeGroups::Adult);
    EXPECT_EQ(good->DesireToSit(), Passengers::DesireToSit::Sit);
}

// The bags are rebuilt from their presets, never accumulated.
TEST_F(PassengerDataFiles, BagsRefillFromPresetsWithoutGrowing) {
    // An empty date is valid and means a generated one, so it does not disturb this test.
    WriteType("weights", "", false);
    auto data = PassengerData::Load("passengers/weights");
    ASSERT_TRUE(data);
    // Loading reads the presets but does not fill the bag; that takes InitializePremadeEntries.
    EXPECT_EQ(data->GetRandomPayingMethod(), Passengers::PayingMethods::Unset) << "an empty bag draws Unset";
    // Three rounds, because presets piling up would leave six entries and a weight of 12 in place
    // of two and 4.
    for (int i = 0; i < 3; ++i) {
        data->ClearWeightedBags();
        data->InitializePremadeEntries();
    }
    EXPECT_EQ(data->payingMethodWeights.Entries().size(), 2u);
    EXPECT_DOUBLE_EQ(data->payingMethodWeights.AccumulatedWeight(), 4.0);
    // A draw of 0.2 on the total of 4 is 0.8, inside the first entry's weight of 1, so Wait comes
    // out. A draw of 0.9 gives 3.6, which falls in the second entry.
    data->payingMethodWeights.SetUniformDraw([] { return 0.2; });
    EXPECT_EQ(data->GetRandomPayingMethod(), Passengers::PayingMethods::Wait);
    data->payingMethodWeights.SetUniformDraw([] { return 0.9; });
    EXPECT_EQ(data->GetRandomPayingMethod(), Passengers::PayingMethods::Immediate);
}

// Every shipped passenger type and name list loads cleanly.
TEST(PassengerContent, ShippedTypesAndNamesAreValid) {
    engine::World world;
    const std::filesystem::path folder = engine::Assets::root() / "data" / "passengers";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    int types = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        // Load adds the "data/" prefix and the extension itself, so the path is cut down to folder
        // and stem.
        const std::string path = "passengers/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        LogCapture log;
        auto data = PassengerData::Load(path);
        ASSERT_TRUE(data);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        EXPECT_FALSE(data->PassengerPrefab().empty());
        EXPECT_NE(data->AgeGroup(), Passengers::AgeGroups::Unset);
        EXPECT_FALSE(data->AvatarPhoto().empty());
        // A type without a fixed method draws from its bag, and a bag with no presets could only
        // give Unset.
        if (data->PayingMethod() == Passengers::PayingMethods::Unset) {
            EXPECT_FALSE(data->payingMethodWeights.PremadeEntries.empty());
        }
        if (data->DesireToSit() == Passengers::DesireToSit::Unset) {
            EXPECT_FALSE(data->desireToSitWeights.PremadeEntries.empty());
        }
        ++types;
    }
    // Without a minimum, a folder holding no types would pass, as the loop would check nothing.
    EXPECT_GE(types, 6);
    for (const char* list : {"surnames", "male_names", "female_names"}) {
        SCOPED_TRACE(list);
        auto text = engine::TextResources::Load(list);
        ASSERT_TRUE(text);
        int lines = 0;
        // Counts line ends, so a last line without one is left out.
        for (char c : *text) lines += c == '\n';
        EXPECT_GE(lines, 200);
    }
}

}  // namespace
