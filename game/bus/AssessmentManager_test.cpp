/*
 * Checks grading and saving on a lone AssessmentManager in a small world, with no money, crowd or
 * save service connected. Scores are fed straight through the public increase methods, so each
 * test fixes the exact maximum and current score, and SaveData is called directly on a GameData
 * record.
 */
#include "game/bus/AssessmentManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "game/bus/Route.h"
#include "game/frame/GameData.h"

using namespace engine;
using Routes::Assessment::AssessmentManager;

namespace {

// Holds one grading component on a route with scene id 4, the key under which the saved grades and
// scores are looked up.
struct GradingTest : testing::Test {
    World world;
    AssessmentManager* a = nullptr;

    GradingTest() {
        BuildScope scope;
        a = GameObject::Create("Grading")->AddComponent<AssessmentManager>();
        auto route = std::make_shared<Routes::Route>();
        route->sceneId = 4;
        a->route = route;
        // With no bonus the graded maximum equals the number a test passes in.
        a->moneyGoalAchievedScorePercentage = 0.f;
    }
    // Plays a whole shift in one call; the reset at its start keeps points from an earlier call
    // out of the result.
    void Grade(float max, float current, bool won = true) {
        a->ResetForNewShift();
        a->IncreaseMaxScoreWithoutMoneyGoal(max);
        a->IncreaseCurrentScoreWithoutMoneyGoal(current);
        a->InitializeAssessment(won, false);
    }
};

TEST_F(GradingTest, GradeByThresholds) {
    struct Case {
        float current;
        char note;
    };
    // Thresholds at 0.2, 0.4, 0.6, 0.8 and 0.9 of a maximum of 10.
    for (const Case c : {Case{0.f, 'F'}, Case{1.9f, 'F'}, Case{2.f, 'E'}, Case{4.f, 'D'}, Case{7.f, 'C'},
                         Case{8.5f, 'B'}, Case{9.5f, 'A'}, Case{10.f, 'S'}, Case{14.f, 'S'}}) {
        // The 14 of 10 case is cut to 10 and so still reaches 'S'.
        Grade(10.f, c.current);
        EXPECT_EQ(a->Note(), c.note) << c.current;
        EXPECT_LE(a->CurrentScore(), a->MaxScore()) << "a score above the maximum is cut";
    }
    // A full score, so only the lost shift can account for the 'F'.
    Grade(10.f, 10.f, false);
    EXPECT_EQ(a->Note(), 'F') << "a lost shift";
}

// Without a money service the goal counts as missed: the bonus only raises the maximum.
TEST_F(GradingTest, MissedMoneyGoalRaisesOnlyTheMaximum) {
    a->moneyGoalAchievedScorePercentage = 1.f;
    // The bonus doubles the maximum to 20 while the score stays at 10; that passes the 'D'
    // threshold of 8 but not the 'C' threshold of 12.
    Grade(10.f, 10.f);
    EXPECT_FLOAT_EQ(a->MaxScore(), 20.f);
    EXPECT_FLOAT_EQ(a->ScorePercentage(), 0.5f);
    EXPECT_EQ(a->Note(), 'D');
}

// No current score is added, so the 'S' can come only from the artificial maximum.
TEST_F(GradingTest, ArtificialMaxScoreGradesS) {
    a->ResetForNewShift();
    a->IncreaseMaxScoreWithoutMoneyGoal(10.f);
    a->InitializeAssessment(true, true);
    EXPECT_EQ(a->Note(), 'S');
    EXPECT_FLOAT_EQ(a->ScorePercentage(), 1.f);
}

// A weaker grade never replaces a better one; a better one replaces it with its score.
TEST_F(GradingTest, WorseGradeKeepsBest) {
    DataPersistance::GameData data;
    data.RoutesNotes[4] = 'A';
    data.RoutesScores[4] = 0.9f;
    // Both rank below the stored 'A', so SaveData returns before it touches the grade or the
    // score.
    for (float current : {0.f, 7.f}) {  // 'F', then 'C'
        Grade(10.f, current);
        a->SaveData(data);
        EXPECT_EQ(data.RoutesNotes[4], 'A');
        EXPECT_FLOAT_EQ(data.RoutesScores[4], 0.9f);
    }
    // An equal grade is not weaker, so it passes the rank check and the score moves from 0.9 to
    // 0.95.
    Grade(10.f, 9.5f);  // 'A' again, a better score
    a->SaveData(data);
    EXPECT_EQ(data.RoutesNotes[4], 'A');
    EXPECT_FLOAT_EQ(data.RoutesScores[4], 0.95f);
    Grade(10.f, 10.f);
    a->SaveData(data);
    EXPECT_EQ(data.RoutesNotes[4], 'S');
    EXPECT_FLOAT_EQ(data.RoutesScores[4], 1.f);
    // Every shift here was a day shift, so the night record has to stay empty.
    EXPECT_EQ(data.NightRoutesNotes.Count(), 0);
}

// No passenger and no fight: a full score, stored as 1 and read back.
TEST_F(GradingTest, ZeroMaxScore) {
    Grade(0.f, 0.f);
    EXPECT_EQ(a->Note(), 'S');
    EXPECT_FLOAT_EQ(a->ScorePercentage(), 1.f);
    DataPersistance::GameData data;
    a->SaveData(data);
    DataPersistance::GameData back;
    // The round trip through JSON text shows that the route key, the grade and the score all
    // survive saving.
    ASSERT_TRUE(DataPersistance::FromJson(Json::parse(DataPersistance::ToJson(data).dump()), back));
    EXPECT_EQ(back.RoutesNotes[4], 'S');
    EXPECT_FLOAT_EQ(back.RoutesScores[4], 1.f);
}

// The first save comes before any grading; the second follows a full score, so only the tutorial
// flag holds it back.
TEST_F(GradingTest, NothingStoredBeforeGradingOrInTheTutorial) {
    DataPersistance::GameData data;
    a->SaveData(data);
    EXPECT_EQ(data.RoutesNotes.Count(), 0);
    a->isTutorial = true;
    Grade(10.f, 10.f);
    a->SaveData(data);
    EXPECT_EQ(data.RoutesNotes.Count(), 0);
}

}  // namespace
