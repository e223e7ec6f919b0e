/*
 * Pins down how the field reader fills a struct from JSON: good values are taken, bad or missing
 * ones leave the field as it was, and each problem is logged with the source and the field's path.
 * The sample types list their fields once and ReadFields visits them. A LogCapture is set up
 * before each read under test, so the messages can be checked next to the values.
 */
#include "engine/core/Fields.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::Json;
using engine::LogCapture;
using engine::LogLevel;

// With a gap: 2 and 3 lie between its values and name none of them.
enum class Kind { None = 0, Small = 1, Big = 4 };
// Lives beside the enum so that the reader finds it by argument-dependent lookup. A value left out
// here would be refused when read from JSON.
constexpr std::array<Kind, 3> Enumerators(Kind) { return {Kind::None, Kind::Small, Kind::Big}; }

// An element type with its own field list, which gives nested paths such as "stops[0].time".
struct Stop {
    std::string name;
    float time = 5.f;
    template <class F>
    void Fields(F& f) {
        f("name", name);
        f("time", time, engine::FieldRange(0, 60));
    }
};

// The scalar defaults are mostly nonzero, so a field that kept its default can be told from one
// that was reset to zero.
struct Sample {
    int count = 7;
    float speed = 1.5f;
    bool night = false;
    Kind kind = Kind::Small;
    std::string title = "none";
    engine::Vector3 start{1, 2, 3};
    std::vector<int> percentages;
    std::vector<Stop> stops;
    std::string note = "quiet";

    template <class F>
    void Fields(F& f) {
        f("count", count, engine::FieldRange(0, 100));
        f("speed", speed);
        f("night", night);
        f("kind", kind);
        f("title", title);
        f("start", start);
        f("percentages", percentages);
        f("stops", stops);
        f("note", note, engine::kOptionalField);
    }
};

Sample ReadText(const char* text, int& issues) {
    Sample s;
    issues = engine::ReadFields(Json::parse(text), s, "data/sample.json");
    return s;
}

TEST(FieldsTest, ReadsEveryKindOfField) {
    // Starts at -1, so the 0 expected below must have come from ReadFields.
    int issues = -1;
    LogCapture log;
    Sample s = ReadText(R"({"count": 3, "speed": 2.25, "night": true, "kind": 4, "title": "Suburbs",
                           "start": {"x": 4, "y": 5, "z": 6}, "percentages": [10, 40],
                           "stops": [{"name": "Mill", "time": 6}]})",
                        issues);
    EXPECT_EQ(issues, 0);
    EXPECT_EQ(log.entries().size(), 0u);
    EXPECT_EQ(s.count, 3);
    EXPECT_FLOAT_EQ(s.speed, 2.25f);
    EXPECT_TRUE(s.night);
    EXPECT_EQ(s.kind, Kind::Big);
    EXPECT_EQ(s.title, "Suburbs");
    EXPECT_EQ(s.start, engine::Vector3(4, 5, 6));
    EXPECT_EQ(s.percentages, (std::vector<int>{10, 40}));
    ASSERT_EQ(s.stops.size(), 1u);
    EXPECT_EQ(s.stops[0].name, "Mill");
    EXPECT_FLOAT_EQ(s.stops[0].time, 6.f);
    EXPECT_EQ(s.note, "quiet");  // optional and absent: no message
}

// Each bad field keeps its default, names the file and the field, and leaves the others read.
TEST(FieldsTest, BadFieldKeepsDefaultAndNamesFileAndField) {
    struct Case {
        const char* text;
        // Includes the quotes, so the whole path has to match and not just its beginning.
        const char* field;
    };
    const Case cases[] = {
        {R"({"count": 1e99})", "\"count\""},          // would be undefined behaviour as a plain cast
        {R"({"count": 2.5})", "\"count\""},           // not whole
        {R"({"count": 101})", "\"count\""},           // above its range
        {R"({"count": "3"})", "\"count\""},           // a string
        {R"({"speed": 1e99})", "\"speed\""},          // no float holds it
        {R"({"kind": 9})", "\"kind\""},               // no such enumerator
        {R"({"kind": 2})", "\"kind\""},               // between two enumerators
        {R"({"kind": -1})", "\"kind\""},
        {R"({"kind": 3e88})", "\"kind\""},            // far outside the enum's type
        {R"({"kind": 1.5})", "\"kind\""},             // not whole
        {R"({"kind": "Big"})", "\"kind\""},           // written by name, which this enum does not read
        {R"({"start": {"x": 1}})", "\"start\""},      // a vector without y and z
        {R"({"stops": [{"name": 3}]})", "\"stops[0].name\""},
        {R"({"stops": [{"time": -1}]})", "\"stops[0].time\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        Sample s;
        engine::ReadFields(Json::parse(c.text), s, "data/sample.json");
        // The fields absent from each text are logged too, but as warnings. Asking for the error
        // level singles out the bad field. In the two stops cases the element itself stays in the
        // list and only its inner field is reported.
        EXPECT_TRUE(log.Contains(std::string("data/sample.json: field ") + c.field, LogLevel::Error));
        EXPECT_EQ(s.count, 7);
        EXPECT_FLOAT_EQ(s.speed, 1.5f);
        EXPECT_EQ(s.kind, Kind::Small);
        EXPECT_EQ(s.start, engine::Vector3(1, 2, 3));
    }
}

TEST(FieldsTest, MissingFieldWarnsAndBadElementDropsOnlyItself) {
    int issues = 0;
    LogCapture log;
    Sample s = ReadText(R"({"count": 4, "percentages": [10, "x", 30]})", issues);
    EXPECT_EQ(s.count, 4);
    // The message below counts positions in the source list, so "x" is element 1 although the
    // result holds just 10 and 30.
    EXPECT_EQ(s.percentages, (std::vector<int>{10, 30}));
    EXPECT_TRUE(log.Contains("field \"percentages[1]\"", LogLevel::Error));
    EXPECT_TRUE(log.Contains("field \"speed\" is missing; keeping 1.5", LogLevel::Warning));
    EXPECT_FALSE(log.Contains("\"note\""));
    // Seven in fact: one bad element and six missing fields (speed, night, kind, title, start and
    // stops). The optional note adds none.
    EXPECT_GT(issues, 1);
}

struct Table {
    std::map<std::string, int> counts;
    template <class F>
    void Fields(F& f) {
        f("counts", counts);
    }
};

TEST(FieldsTest, MapDropsOnlyItsBadMember) {
    LogCapture log;
    Table t;
    engine::ReadFields(Json::parse(R"({"counts": {"a": 1, "b": "x", "c": 1e99}})"), t, "data/table.json");
    // "c" is a whole number but lies far beyond the limits of int, which the reader applies even
    // when the field gives no range of its own.
    EXPECT_EQ(t.counts, (std::map<std::string, int>{{"a", 1}}));
    EXPECT_TRUE(log.Contains("data/table.json: field \"counts.b\" is not a number", LogLevel::Error));
    EXPECT_TRUE(log.Contains("data/table.json: field \"counts.c\"", LogLevel::Error));

    LogCapture again;
    engine::ReadFields(Json::parse(R"({"counts": [1]})"), t, "data/table.json");
    EXPECT_TRUE(again.Contains("field \"counts\" is not an object", LogLevel::Error));
    // The entry from the first read survives: a refused value leaves whatever the field held, not
    // an empty map.
    EXPECT_EQ(t.counts.size(), 1u);
}

TEST(FieldsTest, NotAnObjectKeepsEveryDefault) {
    LogCapture log;
    Sample s;
    // The field list is not visited at all here, so there is one issue instead of one for each
    // missing field.
    EXPECT_EQ(engine::ReadFields(Json::parse("[1, 2]"), s, "data/sample.json"), 1);
    EXPECT_EQ(s.count, 7);
    EXPECT_TRUE(log.Contains("data/sample.json", LogLevel::Error));
}

}  // namespace
