/*
 * Checks the JSON writers and readers against each other and against fixed texts. Most round trips
 * go through dump and parse, so they cover the text a file would hold and not just the objects in
 * memory. The reader table tries one text on several readers and also checks that a refused read
 * leaves its target alone. The last tests cover the keys/values form of maps and the nlohmann
 * conversions that let a struct hold vectors, quaternions and colours directly.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/JsonHelpers.h"

using namespace engine;

namespace {

TEST(JsonHelpersTest, FloatsAreWrittenShortAndReadBackBitForBit) {
    EXPECT_EQ(ToJson(0.1f).dump(), "0.1");
    EXPECT_EQ(ToJson(40.f).dump(), "40.0");
    EXPECT_EQ(ToJson(-12.5f).dump(), "-12.5");
    Rng rng(42);
    // Edge values: negative zero, the smallest subnormal (1e-45f), the smallest normal and the
    // greatest float, and 16777217, which a float cannot hold and which becomes 16777216.
    std::vector<float> samples = {0.f, -0.f, 1e-45f, std::numeric_limits<float>::min(),
                                  std::numeric_limits<float>::max(), 16777217.f, 3.4028e38f, 0.3f};
    for (int i = 0; i < 20000; ++i) {
        // The low 32 bits of the random number become the float's bit pattern, so the samples
        // spread over all exponents and not over one numeric range.
        std::uint32_t bits = static_cast<std::uint32_t>(rng.NextU64());
        float f = std::bit_cast<float>(bits);
        // NaN and infinity are left out, since they are written as 0 and could not come back.
        if (std::isfinite(f)) samples.push_back(f);
    }
    for (float f : samples) {
        std::string text = ToJson(f).dump();
        float back = 0.f;
        ASSERT_TRUE(JsonRead(Json::parse(text), back)) << text;
        // Compares bits because == takes 0 and -0 as equal and would miss a lost sign.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(f)) << text;
    }
}

TEST(JsonHelpersTest, NonFiniteFloatIsWrittenAsZeroWithAnError) {
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        // A new capture for each value, so the count of 1 below is per value.
        LogCapture log;
        EXPECT_EQ(ToJson(bad).dump(), "0.0");
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

TEST(JsonHelpersTest, VectorsKeepTheirMemberOrderAndRoundTrip) {
    EXPECT_EQ(ToJson(Vector3(1.5f, -2.f, 0.25f)).dump(), R"({"x":1.5,"y":-2.0,"z":0.25})");
    // The constructor takes w first, the JSON puts it last: (1, 0, 0.5, 0) is w 1, x 0, y 0.5, z
    // 0.
    EXPECT_EQ(ToJson(Quaternion(1.f, 0.f, 0.5f, 0.f)).dump(), R"({"x":0.0,"y":0.5,"z":0.0,"w":1.0})");
    EXPECT_EQ(ToJson(Color(1.f, 0.5f, 0.f, 0.25f)).dump(), R"({"r":1.0,"g":0.5,"b":0.0,"a":0.25})");

    Vector2 v2;
    ASSERT_TRUE(JsonRead(Json::parse(ToJson(Vector2(3.f, 4.f)).dump()), v2));
    EXPECT_EQ(v2, Vector2(3.f, 4.f));
    Vector4 v4;
    ASSERT_TRUE(JsonRead(Json::parse(ToJson(Vector4(1, 2, 3, 4)).dump()), v4));
    EXPECT_EQ(v4, Vector4(1, 2, 3, 4));
    Quaternion q;
    // The members stand in reverse order here, so the reader has to find them by name.
    ASSERT_TRUE(JsonRead(Json::parse(R"({"w": 0.5, "z": 0.5, "y": -0.5, "x": 0.5})"), q));
    EXPECT_EQ(q, Quaternion(0.5f, 0.5f, -0.5f, 0.5f));
    Color c;
    ASSERT_TRUE(JsonRead(Json::parse(R"({"r": 1, "g": 0, "b": 0, "a": 1})"), c));  // integers are numbers too
    EXPECT_EQ(c, Color::red());
}

TEST(JsonHelpersTest, ReadersRefuseOtherKindsAndLeaveTheValue) {
    // One JSON text and, for each reader, whether it should accept it.
    struct Case {
        const char* text;
        bool isInt, isFloat, isBool, isString, isChar, isVector3;
    };
    // The rows sit on the limits: 2147483648 is one past the greatest int but fine as a float.
    // 3.4028235e38 lies slightly above the greatest float yet rounds to it, while 3.4028236e38 is
    // past the halfway point and would round to infinity. 7 can be a character code, -7 and 300
    // cannot.
    const Case cases[] = {
        {"7", true, true, false, false, true, false},
        {"-7", true, true, false, false, false, false},
        {"2147483648", false, true, false, false, false, false},
        {"-2147483649", false, true, false, false, false, false},
        {"1.5", false, true, false, false, false, false},
        {"1e300", false, false, false, false, false, false},
        {"3.4028235e38", false, true, false, false, false, false},
        {"3.4028236e38", false, false, false, false, false, false},
        {"true", false, false, true, false, false, false},
        {"null", false, false, false, false, false, false},
        {"\"A\"", false, false, false, true, true, false},
        {"\"AB\"", false, false, false, true, false, false},
        {"300", true, true, false, false, false, false},
        {R"({"x": 1, "y": 2, "z": 3})", false, false, false, false, false, true},
        {R"({"x": 1, "y": 2})", false, false, false, false, false, false},
        {R"({"x": 1, "y": "2", "z": 3})", false, false, false, false, false, false},
        {"[1, 2, 3]", false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Json j = Json::parse(c.text);
        // The targets start from marker values that appear in none of the texts, so a reader that
        // refuses but still writes is caught below.
        int i = 11;
        float f = 11.f;
        bool b = false;
        std::string s = "keep";
        char ch = '?';
        Vector3 v(9.f);
        EXPECT_EQ(JsonRead(j, i), c.isInt);
        EXPECT_EQ(JsonRead(j, f), c.isFloat);
        EXPECT_EQ(JsonRead(j, b), c.isBool);
        EXPECT_EQ(JsonRead(j, s), c.isString);
        EXPECT_EQ(JsonRead(j, ch), c.isChar);
        EXPECT_EQ(JsonRead(j, v), c.isVector3);
        if (!c.isInt) {
            EXPECT_EQ(i, 11);
        }
        if (!c.isFloat) {
            EXPECT_EQ(f, 11.f);
        }
        if (!c.isString) {
            EXPECT_EQ(s, "keep");
        }
        if (!c.isChar) {
            EXPECT_EQ(ch, '?');
        }
        if (!c.isVector3) {
            EXPECT_EQ(v, Vector3(9.f));
        }
    }
}

TEST(JsonHelpersTest, CharacterIsWrittenAsItsCodeAndReadEitherWay) {
    EXPECT_EQ(ToJson('S').dump(), "83");
    char c = 0;
    ASSERT_TRUE(JsonRead(Json::parse("83"), c));
    EXPECT_EQ(c, 'S');
    ASSERT_TRUE(JsonRead(Json::parse("\"B\""), c));
    EXPECT_EQ(c, 'B');
}

TEST(JsonHelpersTest, KeysValuesForm) {
    // The bool vector matters: its elements are proxies and not bools, the case for which
    // ToJsonArray copies each element into a value first.
    OrderedJson j = KeysValuesJson(ToJsonArray(std::vector<std::string>{"a", "b"}),
                                   ToJsonArray(std::vector<bool>{true, false}));
    EXPECT_EQ(j.dump(), R"({"keys":["a","b"],"values":[true,false]})");

    const Json* keys = nullptr;
    const Json* values = nullptr;
    // Needs a variable of its own, as keys and values will point into it.
    const Json parsed = Json::parse(j.dump());
    ASSERT_TRUE(KeysValuesArrays(parsed, keys, values));
    EXPECT_EQ(keys->size(), 2u);
    EXPECT_EQ(values->size(), 2u);
    Json partial = Json::parse(R"({"values": [1]})");
    // keys still points into the first document; the call must redirect it to the shared empty
    // array.
    ASSERT_TRUE(KeysValuesArrays(partial, keys, values));
    EXPECT_TRUE(keys->is_array());
    EXPECT_EQ(keys->size(), 0u) << "a missing member reads as an empty list";
    EXPECT_EQ(values->size(), 1u);
    EXPECT_FALSE(KeysValuesArrays(Json::parse(R"({"keys": 3, "values": []})"), keys, values));
    EXPECT_FALSE(KeysValuesArrays(Json::parse("[]"), keys, values));
}

// Stands for a data asset whose members use the nlohmann conversions.
struct WithVectors {
    Vector3 position;
    Quaternion rotation;
    Color tint;
};
// Found by argument-dependent lookup, so it must stay in the namespace of WithVectors. at throws
// when a member is absent.
void from_json(const Json& j, WithVectors& w) {
    j.at("position").get_to(w.position);
    j.at("rotation").get_to(w.rotation);
    j.at("tint").get_to(w.tint);
}

TEST(JsonHelpersTest, NlohmannConversionsForDataAssets) {
    auto w = Json::parse(R"({"position": {"x": 1, "y": 2, "z": 3},
                             "rotation": {"x": 0, "y": 0, "z": 0, "w": 1},
                             "tint": {"r": 0, "g": 1, "b": 0, "a": 1}})").get<WithVectors>();
    EXPECT_EQ(w.position, Vector3(1, 2, 3));
    EXPECT_EQ(w.rotation, Quat::identity);
    EXPECT_EQ(w.tint, Color::green());
    // y and z are absent, so JsonRead refuses and the conversion throws std::invalid_argument,
    // which is not an nlohmann exception; hence the broad type.
    EXPECT_THROW(Json::parse(R"({"x": 1})").get<Vector3>(), std::exception);

    Json plain = Vector3(1, 2, 3);
    EXPECT_EQ(plain.dump(), R"({"x":1.0,"y":2.0,"z":3.0})");
    // w comes last only because OrderedJson keeps insertion order; plain Json sorts its keys and
    // would put w first.
    OrderedJson ordered = Quaternion(1, 0, 0, 0);
    EXPECT_EQ(ordered.dump(), R"({"x":0.0,"y":0.0,"z":0.0,"w":1.0})");
}

}  // namespace
