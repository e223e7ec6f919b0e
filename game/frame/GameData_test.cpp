/*
 * Checks the save record's JSON form and the map type beneath it. Two helpers turn a record into
 * text and text into a record, and a filled sample feeds the round trip, the non-finite value and
 * the refusal cases. The record tests go from the exact text written to damaged input that should
 * cost as little of the record as possible; the last two use the map alone. Where log lines are
 * counted, the capture is created before the call that logs them.
 */
#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include "engine/core/Log.h"
#include "game/frame/GameData.h"

using namespace DataPersistance;
using engine::Json;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// The indent of 4 matters: the shape and member-order checks compare this text with its line
// breaks and spaces.
std::string Text(const GameData& d) { return ToJson(d).dump(4); }

// A refusal is reported as a failure with the reader's message, but the test goes on with a new
// record, so later checks may fail as a consequence.
GameData Read(const std::string& text) {
    GameData d;
    std::string error;
    EXPECT_TRUE(FromJson(Json::parse(text), d, &error)) << error;
    return d;
}

// Each map has at least one entry and both endless runs differ from the default, so a member
// dropped or swapped on the way breaks the round trip.
GameData Sample() {
    GameData d;
    d.PuttablesUnlocked["pos_pillar"] = true;
    d.PuttablesUnlocked["slot_machine"] = false;
    d.RoutesNotes[4] = 'A';
    d.NightRoutesNotes[4] = 'F';
    d.RoutesScores[4] = 0.7f;
    d.NightRoutesScores[6] = 0.1f;
    d.PuttablesPositions["pos_pillar"] = engine::Vector3(1.5f, 0.f, -2.25f);
    // The constructor takes w first while the JSON puts it last: 0.5 here is the "w" in the text
    // and 0.70710677 the "x".
    d.PuttablesRotations["pos_pillar"] = engine::Quaternion(0.5f, 0.70710677f, 0.f, -0.5f);
    d.TrackedStats["StopsVisited"] = 12;
    d.TrackedStats["MoneyEarned"] = -3;
    d.Arcade8bitHighscore = 4200;
    d.HighscoreEndlessData = {9, 301.5f, 0.85f, 'B'};
    d.LastEndlessData = {4, 120.f, 0.4f, 'F'};
    return d;
}

// The whole text is compared, so a renamed, moved or added member fails here. The same text is
// then read back to show that it stands for a new record.
TEST(GameDataJson, NewRecordHasTheExactShape) {
    // These pieces sit one level down in the record, hence 8 spaces before their members and 4
    // before the closing brace.
    std::string map = "{\n        \"keys\": [],\n        \"values\": []\n    }";
    std::string endless = "{\n        \"StopsAmount\": 0,\n        \"TimeSpent\": 0.0,\n"
                          "        \"Score\": 0.0,\n        \"Note\": 0\n    }";
    std::string expected = "{\n";
    for (const char* name : {"PuttablesUnlocked", "RoutesNotes", "NightRoutesNotes", "RoutesScores",
                             "NightRoutesScores", "PuttablesPositions", "PuttablesRotations", "TrackedStats"})
        expected += std::string("    \"") + name + "\": " + map + ",\n";
    expected += "    \"Arcade8bitHighscore\": 0,\n";
    expected += "    \"HighscoreEndlessData\": " + endless + ",\n";
    expected += "    \"LastEndlessData\": " + endless + "\n}";
    EXPECT_EQ(Text(GameData()), expected);
    EXPECT_EQ(Read(expected), GameData());
}

TEST(GameDataJson, FilledRecordRoundTripsWithEveryValueKind) {
    const GameData d = Sample();
    const std::string text = Text(d);
    Json j = Json::parse(text);
    // Keys and values are parallel arrays in insertion order: the first value, true, belongs to
    // the first key, "pos_pillar".
    EXPECT_EQ(j["PuttablesUnlocked"]["keys"], Json::parse(R"(["pos_pillar", "slot_machine"])"));
    EXPECT_EQ(j["PuttablesUnlocked"]["values"], Json::parse("[true, false]"));
    EXPECT_EQ(j["RoutesNotes"]["keys"], Json::parse("[4]"));
    EXPECT_EQ(j["RoutesNotes"]["values"], Json::parse("[65]")) << "a grade is written as its character code";
    EXPECT_EQ(j["PuttablesPositions"]["values"][0], Json::parse(R"({"x": 1.5, "y": 0.0, "z": -2.25})"));
    EXPECT_EQ(j["PuttablesRotations"]["values"][0], Json::parse(R"({"x": 0.70710677, "y": 0.0, "z": -0.5, "w": 0.5})"));
    // Four levels deep (record, map, values array, element) at 4 spaces each gives the 16 spaces.
    // The order is checked in the raw text because comparing parsed objects does not show it.
    const std::string pad = "\n                ";
    EXPECT_NE(text.find("\"x\": 0.70710677," + pad + "\"y\": 0.0," + pad + "\"z\": -0.5," + pad + "\"w\": 0.5\n"),
              std::string::npos)
        << "members x, y, z, w in this order, one a line:\n" << text;
    // Widened to double, 0.1f would print as 0.10000000149011612; the short form shows that the
    // number is written with float precision.
    EXPECT_EQ(j["NightRoutesScores"]["values"][0].dump(), "0.1");
    EXPECT_EQ(j["HighscoreEndlessData"],
              Json::parse(R"({"StopsAmount": 9, "TimeSpent": 301.5, "Score": 0.85, "Note": 66})"));

    const GameData back = Read(text);
    EXPECT_EQ(back, d);
    // The short text must still lead back to the very same float, bit for bit.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.NightRoutesScores.begin()->second), std::bit_cast<std::uint32_t>(0.1f));
    EXPECT_EQ(Text(back), text) << "the same record always gives the same text";
}

// Removing from the middle must keep later keys with their own values: after "b" goes and "d" is
// added, the pairs are a-1, c-3 and d-4. The second Remove finds nothing and returns false.
TEST(GameDataJson, MapWrittenAfterARemovalHoldsTheRemainingEntries) {
    GameData d;
    d.TrackedStats["a"] = 1;
    d.TrackedStats["b"] = 2;
    d.TrackedStats["c"] = 3;
    EXPECT_TRUE(d.TrackedStats.Remove("b"));
    EXPECT_FALSE(d.TrackedStats.Remove("b"));
    d.TrackedStats["d"] = 4;
    Json j = Json::parse(Text(d));
    EXPECT_EQ(j["TrackedStats"]["keys"], Json::parse(R"(["a", "c", "d"])"));
    EXPECT_EQ(j["TrackedStats"]["values"], Json::parse("[1, 3, 4]"));
    // dump() without an indent gives compact text, so this also shows that reading does not depend
    // on the layout.
    const GameData back = Read(j.dump());
    EXPECT_EQ(back.TrackedStats, d.TrackedStats);
    EXPECT_FALSE(back.TrackedStats.ContainsKey("b"));
}

// The shorter list decides how many pairs survive: 3 keys with 2 values keep 2 pairs. An absent
// "keys" list counts as 0 keys, so that case keeps none.
TEST(GameDataJson, KeyAndValueCountsThatDifferLogTheErrorAndKeepThePairs) {
    struct Case {
        const char* map;
        int keys, values;
        int expectedCount;
    };
    const Case cases[] = {
        {R"({"keys": ["a", "b", "c"], "values": [1, 2]})", 3, 2, 2},
        {R"({"keys": ["a"], "values": [1, 2, 3]})", 1, 3, 1},
        {R"({"values": [1, 2]})", 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        // A fresh capture for each case keeps the count at exactly one error, whatever earlier
        // cases logged.
        LogCapture log;
        GameData d = Read(std::string(R"({"TrackedStats": )") + c.map + R"(, "Arcade8bitHighscore": 77})");
        const std::string message = "Tried to deserialize a SerializableDictionary, but the amount of keys (" +
                                    std::to_string(c.keys) + ") does not match the number of values (" +
                                    std::to_string(c.values) + ") which indicates that something went wrong";
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.entries()[0].message, message);
        EXPECT_EQ(d.TrackedStats.Count(), c.expectedCount);
        if (c.expectedCount >= 1) {
            int v = 0;
            EXPECT_TRUE(d.TrackedStats.TryGetValue("a", v));
            EXPECT_EQ(v, 1);
        }
        EXPECT_FALSE(d.TrackedStats.ContainsKey("c")) << "the surplus is dropped";
        EXPECT_EQ(d.Arcade8bitHighscore, 77) << "the rest of the record is read as usual";
    }
}

// JSON has no number for NaN. The entry is written with one logged error and reads back as 0, so
// its key survives and the text stays parseable.
TEST(GameDataJson, NonFiniteFloatStillParses) {
    GameData d = Sample();
    d.RoutesScores[3] = std::numeric_limits<float>::quiet_NaN();
    LogCapture log;
    const std::string text = Text(d);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    GameData back = Read(text);
    // Starting at -1 shows that the 0 below was really read from the map.
    float v = -1.f;
    ASSERT_TRUE(back.RoutesScores.TryGetValue(3, v));
    EXPECT_EQ(v, 0.f);
    // NaN is not equal to itself, so the entry has to leave both records before they can be
    // compared.
    back.RoutesScores.Remove(3);
    d.RoutesScores.Remove(3);
    EXPECT_EQ(back, d) << "every other map intact";
}

TEST(GameDataJson, ToleratesMissingMembersRepeatedKeysAndBadElements) {
    LogCapture log;
    // Each member is damaged in its own way. In "RoutesScores" the key "two" and the value "x"
    // each spoil one pair, leaving only 1 with 0.1; in "PuttablesPositions" the second vector
    // lacks y and z.
    GameData d = Read(R"({
        "RoutesNotes": {"keys": [1, 1, 2], "values": [65, 66, "S"]},
        "RoutesScores": {"keys": [1, "two", 3], "values": [0.1, 0.5, "x"]},
        "PuttablesPositions": {"keys": ["a", "b"], "values": [{"x": 1, "y": 2, "z": 3}, {"x": 1}]},
        "PuttablesUnlocked": 12,
        "HighscoreEndlessData": {"StopsAmount": 5, "Score": "high"},
        "Unknown": [1, 2, 3]
    })");
    // The lists are equally long within each map, so the count-mismatch error must not appear; bad
    // elements are only warnings.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(d.TrackedStats.Count(), 0) << "a missing member keeps the new-record value";
    EXPECT_EQ(d.RoutesNotes.Count(), 2);
    char note = 0;
    EXPECT_TRUE(d.RoutesNotes.TryGetValue(1, note));
    EXPECT_EQ(note, 'B') << "a repeated key keeps the later pair";
    EXPECT_TRUE(d.RoutesNotes.TryGetValue(2, note));
    EXPECT_EQ(note, 'S') << "a grade may also be a one-character string";
    // Elements of the wrong kind drop only their own pair.
    EXPECT_EQ(d.RoutesScores.Count(), 1);
    float score = 0.f;
    EXPECT_TRUE(d.RoutesScores.TryGetValue(1, score));
    EXPECT_EQ(score, 0.1f);
    EXPECT_EQ(d.PuttablesPositions.Count(), 1);
    EXPECT_TRUE(d.PuttablesPositions.ContainsKey("a"));
    EXPECT_EQ(d.PuttablesUnlocked.Count(), 0);
    EXPECT_EQ(d.HighscoreEndlessData.StopsAmount, 5);
    EXPECT_EQ(d.HighscoreEndlessData.Score, 0.f);
    // A lower bound, so the exact number of warnings for the bad pairs is left open.
    EXPECT_GE(log.Count(LogLevel::Warning), 4);
}

// Each text is valid JSON but not an object. The record starts out filled, so a reader that reset
// it before refusing would be caught.
TEST(GameDataJson, TextThatIsNotARecordIsRefused) {
    for (const char* text : {"[]", "42", "\"GameData\"", "null"}) {
        GameData d = Sample();
        std::string error;
        EXPECT_FALSE(FromJson(Json::parse(text), d, &error)) << text;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(d, Sample()) << "the record is left as it was";
    }
}

TEST(SerializableDictionaryTest, MapOperations) {
    SerializableTypes::SerializableDictionary<std::string, int> m;
    EXPECT_TRUE(m.Add("x", 1));
    EXPECT_FALSE(m.Add("x", 2)) << "Add never replaces";
    m["y"] = 5;
    // 1 + 10 gives 11, which also proves that the refused Add did not store its 2.
    m["x"] += 10;
    int v = 0;
    EXPECT_TRUE(m.TryGetValue("x", v));
    EXPECT_EQ(v, 11);
    EXPECT_FALSE(m.TryGetValue("z", v));
    // A failed lookup leaves the output variable as it was, still 11 from "x".
    EXPECT_EQ(v, 11);
    std::vector<std::string> order;
    for (const auto& [key, value] : m) order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"x", "y"}));
    m.Clear();
    EXPECT_EQ(m.Count(), 0);
    EXPECT_EQ(m.ToJson().dump(), R"({"keys":[],"values":[]})");
}

// A value reference stays good while other keys come and go, as in a hash map: a copy from
// one key to a new one reads the old value, not freed memory.
TEST(SerializableDictionaryTest, ValueReferencesSurviveOtherKeys) {
    SerializableTypes::SerializableDictionary<std::string, std::string> m;
    m["first"] = std::string(64, 'a');  // long enough to live on the heap
    // The right side is evaluated first, so a reference to the value of "first" is held while the
    // left side inserts a new key. Storage that moved its values on growth would break this copy.
    for (int i = 0; i < 40; ++i) m["k" + std::to_string(i)] = m["first"];
    EXPECT_EQ(m.Count(), 41);
    std::string got;
    ASSERT_TRUE(m.TryGetValue("k39", got));
    EXPECT_EQ(got, std::string(64, 'a'));

    // The reference is taken before two removals and forty additions; writing through it
    // afterwards must still change the entry that "k5" finds.
    std::string& kept = m["k5"];
    m.Remove("k0");
    m.Remove("k1");
    for (int i = 0; i < 40; ++i) m.Add("more" + std::to_string(i), "x");
    kept = "changed";
    ASSERT_TRUE(m.TryGetValue("k5", got));
    EXPECT_EQ(got, "changed");

    // A copy is a map of its own.
    auto copy = m;
    copy["k5"] = "copy";
    // The same read during an insertion, now in the copy, whose "k6" must hold the text taken over
    // from the original.
    copy["new"] = copy["k6"];
    ASSERT_TRUE(m.TryGetValue("k5", got));
    EXPECT_EQ(got, "changed");
    EXPECT_FALSE(m.ContainsKey("new"));
    ASSERT_TRUE(copy.TryGetValue("new", got));
    EXPECT_EQ(got, std::string(64, 'a'));
    EXPECT_TRUE(copy.Remove("k5"));
    EXPECT_TRUE(m.ContainsKey("k5"));
    // Order survives copying and removal: the oldest key stays in front and the newest comes last.
    std::vector<std::string> order;
    for (const auto& [key, value] : copy) order.push_back(key);
    EXPECT_EQ(order.front(), "first");
    EXPECT_EQ(order.back(), "new");
}

}  // namespace
