/*
 * Feeds JSON text to the controller's field reading and checks both the fields that result and the
 * errors logged on the way. LogCapture has to exist before Read runs, since the messages appear
 * during the reading. One test covers values that are refused, the other the two ways to write
 * curve keys and the behaviour entries.
 */
#include "engine/anim/AnimatorController.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::AnimatorController;
using engine::Json;
using engine::LogCapture;
using engine::LogLevel;

// The path labels the messages: the tests look for it in front of the field name.
AnimatorController Read(const char* text) {
    AnimatorController c;
    engine::ReadFields(Json::parse(text), c, "data/animators/test.json");
    return c;
}

// A number no field holds (1e99 read into an int or a float) is a bad field: reported with
// the file and the field, the default kept, the rest of the controller read.
TEST(AnimatorControllerLoadTest, OutOfRangeNumbersAreBadFields) {
    LogCapture log;
    AnimatorController c = Read(R"({
      "parameters": [{"name": "Speed", "type": "int", "default": 1e99}, {"name": "On", "type": "sometimes"}],
      "clips": [{"name": "walk", "length": 1e99, "events": [{"time": 0.5, "function": "Step", "int": 1e99},
                                                            {"time": 9, "function": "Late"}],
                 "curves": [{"property": "localScale.w", "keys": [[0, 1e99]]}]}],
      "states": [{"name": "Walk", "clip": "walk", "speed": 1e99,
                  "transitions": [{"to": "Walk", "duration": -1, "hasExitTime": true,
                                   "conditions": [{"parameter": "Speed", "mode": "often", "threshold": 1e99}]}]}]
    })");
    for (const char* field :
         {"parameters[0].default", "parameters[1].type", "clips[0].length", "clips[0].events[0].int",
          "clips[0].events[1].time", "clips[0].curves[0].property", "clips[0].curves[0].keys", "states[0].speed",
          "states[0].transitions[0].duration", "states[0].transitions[0].conditions[0].mode",
          "states[0].transitions[0].conditions[0].threshold"})
        EXPECT_TRUE(log.Contains(std::string("data/animators/test.json: field \"") + field + "\"", LogLevel::Error))
            << field;
    ASSERT_EQ(c.parameters.size(), 2u);
    // JsonRead refuses 1e99 as beyond an int, so the default stays 0, while "type" in the same
    // object is still read.
    EXPECT_EQ(c.parameters[0].defaultInt, 0);
    EXPECT_EQ(c.parameters[0].type, engine::AnimatorControllerParameterType::Int);
    ASSERT_EQ(c.clips.size(), 1u);
    // The refused length leaves the default of 1 s. That is why "Step" at 0.5 is kept and "Late"
    // at 9 is dropped.
    EXPECT_FLOAT_EQ(c.clips[0].length, 1.f);
    ASSERT_EQ(c.clips[0].events.size(), 1u) << "the event after the clip's end is left out";
    EXPECT_EQ(c.clips[0].events[0].functionName, "Step");
    EXPECT_EQ(c.clips[0].events[0].intParameter, 0);
    ASSERT_EQ(c.states.size(), 1u);
    EXPECT_FLOAT_EQ(c.states[0].speed, 1.f);
    ASSERT_EQ(c.states[0].transitions.size(), 1u);
    // -1 lies below the field's range, which starts at 0.
    EXPECT_FLOAT_EQ(c.states[0].transitions[0].duration, 0.f);
    EXPECT_EQ(c.states[0].transitions[0].conditions.at(0).mode, engine::AnimatorConditionMode::If);
}

TEST(AnimatorControllerLoadTest, CurvesInBothFormsAndBehaviours) {
    LogCapture log;
    AnimatorController c = Read(R"({
      "clips": [{"name": "a", "length": 2, "curves": [
                   {"path": "Lid", "property": "localEulerAngles.z", "keys": [[0, 0], [2, 90]]},
                   {"property": "localPosition.y", "keys": [{"time": 0, "value": 1}, {"time": 2, "value": 3}]}]}],
      "states": [{"name": "A", "clip": "a", "behaviours": [{"type": "Sound", "clip": "creak"}, {"kind": 3}]}]
    })");
    ASSERT_EQ(c.clips.size(), 1u);
    ASSERT_EQ(c.clips[0].curves.size(), 2u);
    EXPECT_EQ(c.clips[0].curves[0].path, "Lid");
    EXPECT_EQ(c.clips[0].curves[0].property, engine::ClipProperty::LocalEulerAngles);
    EXPECT_EQ(c.clips[0].curves[0].axis, 2);
    // Keys (0, 0) and (2, 90) give 45 halfway, at 1 s.
    EXPECT_FLOAT_EQ(c.clips[0].curves[0].curve.Evaluate(1.f), 45.f);
    EXPECT_EQ(c.clips[0].curves[1].axis, 1);
    EXPECT_FLOAT_EQ(c.clips[0].curves[1].curve.Evaluate(2.f), 3.f);
    // {"kind": 3} has no "type", so it is left out and the entry before it survives.
    ASSERT_EQ(c.states.at(0).behaviours.size(), 1u);
    // This "clip" belongs to the behaviour, not to the state; it is found because the whole object
    // is kept.
    EXPECT_EQ(c.states[0].behaviours[0].fields.value("clip", ""), "creak");
    EXPECT_TRUE(log.Contains("field \"states[0].behaviours[1]\"", LogLevel::Error));
    // "Sound" adds no error even when it is unregistered, because AfterFields passes over that
    // kind of problem.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
