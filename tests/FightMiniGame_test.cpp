// The fight mini-game's rules on the fight piece of the gameplay scenes, against one passenger
// and a crowd service that only records the mode switches: which markers come, what a press
// decides, the combo, the passenger's punches against the player's health and block, and the
// cancel's wait for the pause menu.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/frame/PauseMenu.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerFight.h"
#include "game/player/FightActionUI.h"
#include "game/player/FightAnimations.h"
#include "game/player/FightController.h"
#include "game/player/Healthbar.h"
#include "game/scenes/pieces/FightPieces.h"
#include "game/scenes/pieces/ScenePieces.h"
#include "tests/support/FakePassengersManager.h"

namespace {

using Player::FightActionType;
using Player::FightActionUI;

// Switching back to the regular mode switches the fight off, as the mode's event does.
struct Crowd : testing_support::FakePassengersManager {
    // Stays null until the fight piece is built, so both mode switches check it before use.
    Player::FightController* fight = nullptr;
    int regular = 0, stunned = 0;
    // The fight is switched off inside the call, so the caller finds it disabled on return, with
    // no active passenger left. The counter shows a test how often the switch was asked for.
    void ActivateRegularState(bool) override {
        ++regular;
        activePassenger = nullptr;
        if (fight) fight->SetEnabled(false);
    }
    // Counted apart from the regular mode, because a lost fight passes through both: stunned at
    // once, regular once the stun is over.
    void ActivateStunnedState(bool) override {
        ++stunned;
        activePassenger = nullptr;
        if (fight) fight->SetEnabled(false);
    }
};

// Builds just enough of a gameplay scene for a fight: the canvas, the event system, the pause
// menu, a bare player, the recording crowd and one passenger. Tests set their limits first, then
// call Start, feed input, step frames and read the result.
struct FightMiniGameTest : testing::Test {
    engine::World world;
    Scenes::SceneContext ctx;
    Crowd* crowd = nullptr;
    Player::FightController* fight = nullptr;
    Player::FightAnimations* fists = nullptr;
    Passengers::Passenger* passenger = nullptr;
    Passengers::PassengerFight* pf = nullptr;
    Menus::PauseMenu* pause = nullptr;
    Scenes::FightPiece piece;

    FightMiniGameTest() {
        // A fixed seed makes the order of the spawned markers the same on every run.
        engine::Random::InitState(7);
        {
            engine::BuildScope scope;
            Scenes::BuildHudCanvas(ctx);
            engine::Make("EventSystem").Add<engine::EventSystem>();
            pause = Scenes::BuildPauseMenu(ctx);
            Scenes::PlayerPiece player;
            player.player = engine::Make("Player").go();
            crowd = engine::Make("Crowd").Add<Crowd>();
            // The crowd goes into the context's socket before the fight is built from that
            // context. The link back from the crowd to the fight can only be set afterwards, since
            // the build is what produces the controller.
            ctx.passengersManagerSocket->Instance = crowd;
            piece = Scenes::BuildFight(ctx, player);
            fight = piece.controller;
            crowd->fight = fight;
            fists = fight->animationsController.get();
            engine::GameObject* go = engine::Make("Passenger").go();
            passenger = go->AddComponent<Passengers::Passenger>();
            pf = go->AddComponent<Passengers::PassengerFight>();
            // The two components refer to each other, so both must exist before either link is
            // set.
            pf->regularController = passenger;
            passenger->fightController = pf;
            pf->SetMaxHealth(100);
            passenger->SetFullName("Ann Lee");
        }
        world.StepFrames(1);
        // The passenger becomes active only after the first frame. A test that wants a fight with
        // nobody clears this before calling Start.
        crowd->activePassenger = passenger;
    }
    // The input feed and the pause flag are static and outlive the world; a trigger left held here
    // would count as a press in the next test.
    ~FightMiniGameTest() override {
        Release();
        Menus::PauseMenu::IsPaused = false;
    }

    void Release() {
        engine::InputFeed::SetOnScreenControl("<Gamepad>/leftTrigger", 0.f);
        engine::InputFeed::SetOnScreenControl("<Gamepad>/rightTrigger", 0.f);
        engine::InputFeed::SetOnScreenControl("<Gamepad>/buttonEast", 0.f);
    }
    // Both triggers are written on every call, so holding one side also lets go of the other, and
    // two false values release both.
    void Hold(bool left, bool right) {
        engine::InputFeed::SetOnScreenControl("<Gamepad>/leftTrigger", left ? 1.f : 0.f);
        engine::InputFeed::SetOnScreenControl("<Gamepad>/rightTrigger", right ? 1.f : 0.f);
    }
    // The extra frame lets the controller act on being enabled, so the first markers already exist
    // on return. Limits and other settings have to be changed before this call to affect them.
    void Start() {
        fight->SetEnabled(true);
        world.StepFrames(1);
    }
    // Steps until a marker of `type` is in the zone (and, for a block, both of the pair).
    bool UntilInZone(FightActionType type, double seconds = 30.0) {
        // The limit is in game time, which moves only with the steps below, so a slow machine does
        // not shorten the wait.
        const double end = engine::Time::time + seconds;
        while (engine::Time::time < end) {
            int inZone = 0, other = 0;
            // Active markers are split into those of the wanted type and all others. A single
            // other marker keeps the wait going, so on success a press can only be meant for the
            // wanted type; one half of a block pair is not enough either.
            for (FightActionUI* m : fight->Markers())
                if (m->IsActive()) (m->ActionType() == type ? inZone : other)++;
            if (other == 0 && inZone >= (type == FightActionType::Block ? 2 : 1)) return true;
            world.Step(1.f / 60.f);
        }
        return false;
    }
    // Presses, waits out the decision window and lets go.
    void Press(bool left, bool right) {
        Hold(left, right);
        world.StepFrames(8);
        Hold(false, false);
        world.StepFrames(1);
    }
    // Counts the markers now in the controller's list, in the zone or not. Those that have already
    // left it are not included.
    int Spawned(FightActionType type) const {
        int n = 0;
        for (FightActionUI* m : fight->Markers()) n += m->ActionType() == type;
        return n;
    }
};

TEST_F(FightMiniGameTest, StartShowsThePanelAndResetsThePlayersHealth) {
    Start();
    EXPECT_TRUE(fight->fightingUI->activeSelf());
    EXPECT_TRUE(pf->InFight());
    EXPECT_TRUE(pf->ReadyToFight());
    EXPECT_EQ(fight->Health(), fight->FightLevelStrategy()->maxHealth);
    // The name was set as "Ann Lee"; the health bar shows it in capitals.
    EXPECT_EQ(fight->opponentHealthbar->opponentName->text(), "ANN LEE");
    EXPECT_EQ(fight->healthTMP->text(), std::to_string(fight->Health()));
    EXPECT_EQ(fists->CurrentFightActionType(), FightActionType::Default);
    EXPECT_FALSE(fight->Markers().empty()) << "the first spawn comes at once";
}

TEST_F(FightMiniGameTest, StartedWithNobodyEndsAtOnceInTheRegularMode) {
    crowd->activePassenger = nullptr;
    Start();
    // A single frame is enough: the regular mode is asked for once, and no marker is spawned
    // before the fight goes off.
    EXPECT_EQ(crowd->regular, 1);
    EXPECT_FALSE(fight->enabled());
    EXPECT_TRUE(fight->Markers().empty());
}

// Over many spawns: never more punches in a row than allowed before a block pair, never more
// block pairs in a row than allowed before a punch, and a block always comes as a pair.
TEST_F(FightMiniGameTest, SpawnsKeepTheInARowLimits) {
    fight->maxPunchesInARow = 3;
    fight->maxBlocksInARow = 2;
    fight->SetNoActionsAcceleration();
    Start();
    // Markers are destroyed during the run. A reference to a destroyed one reads as null, so a new
    // marker placed at the same address is not taken for one already seen.
    std::vector<engine::Ref<FightActionUI>> seen;
    std::string sequence;
    // 60 * 80 frames at 60 per second are 80 seconds of game time, looked at frame by frame so
    // that short-lived markers are not missed.
    for (int frame = 0; frame < 60 * 80; ++frame) {
        for (FightActionUI* m : fight->Markers()) {
            bool known = false;
            for (auto& r : seen) known = known || r.get() == m;
            if (known) continue;
            seen.emplace_back(m);
            if (m->ActionType() == FightActionType::Block) {
                // A block pair is written as one letter, for its left half. The right half is
                // remembered as seen but adds nothing, so two pairs in a row read as BB.
                if (m->IsLeft()) sequence += 'B';
            } else {
                sequence += 'P';
            }
        }
        world.Step(1.f / 60.f);
    }
    ASSERT_GT(sequence.size(), 50u);
    // The first two searches prove that the limits of 3 and 2 are never passed, the next two that
    // they are actually reached. Without the latter, a spawner that merely alternated would pass
    // as well.
    EXPECT_EQ(sequence.find("PPPP"), std::string::npos) << sequence;
    EXPECT_EQ(sequence.find("BBB"), std::string::npos) << sequence;
    EXPECT_NE(sequence.find("PPPB"), std::string::npos) << "three punches force a block pair: " << sequence;
    EXPECT_NE(sequence.find("BBP"), std::string::npos) << "two block pairs force a punch: " << sequence;
}

TEST_F(FightMiniGameTest, WrongSidePressIsAFailedPunchThatResetsTheCombo) {
    Start();
    // The first call waits up to 30 seconds for a left marker, letting right ones go by
    // unanswered; only if it times out does the second call look for a right one.
    ASSERT_TRUE(UntilInZone(FightActionType::PunchLeft) || UntilInZone(FightActionType::PunchRight));
    const bool leftMarker = Spawned(FightActionType::PunchLeft) > 0 &&
                            [&] {
                                for (FightActionUI* m : fight->Markers())
                                    if (m->IsActive()) return m->ActionType() == FightActionType::PunchLeft;
                                return false;
                            }();
    FightActionUI* marker = nullptr;
    for (FightActionUI* m : fight->Markers())
        if (m->IsActive()) marker = m;
    ASSERT_NE(marker, nullptr);
    // The reference can still be asked after the marker is destroyed, when the plain pointer must
    // no longer be followed.
    engine::Ref<FightActionUI> ref(marker);
    const int health = pf->Health();
    // The other side's punch.
    Hold(!leftMarker, leftMarker);
    // Seven frames take the press past the decision window, so the outcome is settled when it is
    // read.
    world.StepFrames(7);
    EXPECT_EQ(fists->CurrentFightActionType(), leftMarker ? FightActionType::FailedPunchRight : FightActionType::FailedPunchLeft);
    EXPECT_EQ(fight->ComboCounter(), 0);
    EXPECT_FALSE(fight->IsSuccessful());
    for (FightActionUI* m : fight->Markers()) EXPECT_NE(m, ref.get()) << "the missed marker left the list";
    Hold(false, false);
    // The missed marker leaves the list at once, but its object stays until it has played out. One
    // second is enough for that, and for a blow to have landed if the failed punch had dealt one.
    world.StepFrames(60);
    EXPECT_EQ(pf->Health(), health) << "a failed punch deals nothing";
    EXPECT_EQ(ref.get(), nullptr) << "the missed marker plays out and goes";
}

TEST_F(FightMiniGameTest, BothPressedOnNothingIsAFailedBlockAndAPunchThenCostsOneHealth) {
    Start();
    // Right after the start, before the first marker reaches the zone.
    Hold(true, true);
    world.StepFrames(7);
    EXPECT_EQ(fists->CurrentFightActionType(), FightActionType::FailedBlock);
    Hold(false, false);
    // The triggers are released but no frame is stepped, so the failed block is still the current
    // action when the punch lands.
    const int health = fight->Health();
    pf->HandleAttack();  // the passenger's punch lands
    EXPECT_EQ(fight->Health(), health - 1);
    EXPECT_EQ(fight->healthTMP->text(), std::to_string(health - 1));
}

TEST_F(FightMiniGameTest, ThreePunchesInARowShowTheComboAndMultiplyTheBlow) {
    fight->maxPunchesInARow = 100;  // only punches
    fight->maxBlocksInARow = 0;
    fight->SetNoActionsAcceleration();
    Start();
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(UntilInZone(FightActionType::PunchLeft) || UntilInZone(FightActionType::PunchRight)) << i;
        bool left = false;
        for (FightActionUI* m : fight->Markers())
            if (m->IsActive()) left = m->ActionType() == FightActionType::PunchLeft;
        // Wait for the fists to be idle again, then press.
        while (fists->CurrentFightActionType() != FightActionType::Default) world.Step(1.f / 60.f);
        // Presses the side that matches the marker, which makes the punch a success.
        Hold(left, !left);
        world.StepFrames(6);
        ASSERT_TRUE(fight->IsSuccessful()) << i;
        EXPECT_EQ(fight->ComboCounter(), i);
        const auto* level = fight->FightLevelStrategy();
        // The combo counts from the first hit, so the blow is at least the minimum charge times
        // the multiplier to the power of i. With a multiplier of 1.5, the third would be at least
        // 3.375 times the minimum. The small margin allows for rounding.
        EXPECT_GE(fight->CurrentDamage(), level->minChargedDamage * std::pow(level->comboMultiplier, float(i)) - 1e-4f);
        Hold(false, false);
        // The blow gets 40 frames to play out before the next marker is waited for.
        world.StepFrames(40);
    }
    EXPECT_TRUE(fight->comboTMP->gameObject().activeSelf());
    EXPECT_EQ(fight->comboTMP->text(), "3x");
    EXPECT_LT(pf->Health(), 100);
}

TEST_F(FightMiniGameTest, ABlockDuringThePunchWaitMakesThePassengerPunchAtOnceOntoTheBlock) {
    fight->maxPunchesInARow = 0;  // only block pairs
    fight->maxBlocksInARow = 100;
    Start();
    ASSERT_TRUE(UntilInZone(FightActionType::Block));
    EXPECT_FALSE(pf->IsPunching()) << "the punch waits 0.65 s after the pair enters";
    Hold(true, true);
    world.StepFrames(6);
    ASSERT_EQ(fists->CurrentFightActionType(), FightActionType::Block);
    // Seven frames after the press is about 0.12 seconds, well short of the 0.65 second wait, so a
    // punch seen now can only have been brought on by the block.
    world.StepFrames(1);
    EXPECT_TRUE(pf->IsPunching()) << "the successful block brings the punch at once";
    const int health = fight->Health();
    // The landing is called directly instead of waiting for the punch to play, while both triggers
    // are still held and the block stands.
    pf->HandleAttack();
    EXPECT_EQ(fight->Health(), health) << "the blow lands on the block";
    EXPECT_TRUE(fists->IsFlashing());
    Hold(false, false);
}

// Touch only: two thumbs on the on-screen punch buttons within the decision window, with a block
// pair in the zone, decide a block.
TEST_F(FightMiniGameTest, BothOnScreenPunchButtonsTouchedTogetherBlock) {
    fight->maxPunchesInARow = 0;
    fight->maxBlocksInARow = 100;
    Start();
    ASSERT_TRUE(UntilInZone(FightActionType::Block));
    // The touch points come from the buttons' own rectangles on the screen, so the test keeps
    // working when the layout changes.
    auto at = [](engine::GameObject* button) {
        return engine::RectTransformUtility::ScreenRect(*button->GetComponent<engine::RectTransform>()).center();
    };
    const engine::Vector2 left = at(piece.leftPunchButton), right = at(piece.rightPunchButton);
    // The thumbs land one frame apart. Taken alone, the first touch would be a left punch, so the
    // decision has to wait for the second.
    engine::InputFeed::TouchDown(0, left);
    world.Step(1.f / 60.f);
    engine::InputFeed::TouchDown(1, right);
    world.StepFrames(7);
    EXPECT_EQ(fists->CurrentFightActionType(), FightActionType::Block);
    EXPECT_TRUE(fight->IsSuccessful());
    // The fixture's Release resets only the on-screen controls, so the touches have to be lifted
    // here.
    engine::InputFeed::TouchUp(0, left);
    engine::InputFeed::TouchUp(1, right);
    world.StepFrames(2);
}

TEST_F(FightMiniGameTest, InfiniteHealthNeverDrops) {
    fight->SetInfiniteHealth();
    Start();
    EXPECT_FALSE(fight->healthLabel->activeSelf());
    const int health = fight->Health();
    // The stunned count is checked as well, so the blows must neither lower the number nor lose
    // the fight.
    for (int i = 0; i < 10; ++i) pf->HandleAttack();
    EXPECT_EQ(fight->Health(), health);
    EXPECT_EQ(crowd->stunned, 0);
}

TEST_F(FightMiniGameTest, KeyboardCancelWaitsWhileThePauseMenuKeepsProcessing) {
    Start();
    engine::InputFeed::PressKey(engine::KeyCode::Escape);
    world.Step(1.f / 60.f);
    // The key is up again before the wait begins, so the cancel has to be remembered rather than
    // read from a held key.
    engine::InputFeed::ReleaseKey(engine::KeyCode::Escape);
    for (int i = 0; i < 5; ++i) {
        // The pause menu clears this flag in its late step, so it is raised anew before each frame
        // to keep the cancel waiting.
        pause->SetPauseProcessing(true);
        world.Step(1.f / 60.f);
        EXPECT_TRUE(fight->enabled()) << "still waiting in frame " << i;
    }
    world.StepFrames(3);
    EXPECT_FALSE(fight->enabled());
    EXPECT_EQ(crowd->regular, 1);
    EXPECT_FALSE(pf->InFight());
}

// The on-screen cancel is a touch: it leaves once the pause menu's late step has cleared the
// processing flag, one frame later.
TEST_F(FightMiniGameTest, OnScreenCancelLeavesOneFrameLater) {
    Start();
    engine::InputFeed::SetOnScreenControl("<Gamepad>/buttonEast", 1.f);
    world.Step(1.f / 60.f);
    EXPECT_TRUE(fight->enabled());
    world.Step(1.f / 60.f);
    EXPECT_FALSE(fight->enabled());
    EXPECT_EQ(crowd->regular, 1);
}

TEST_F(FightMiniGameTest, LostFightStunsThenReturnsToTheRegularMode) {
    Start();
    const int health = fight->Health();
    // Each unguarded blow costs one health, so this many bring it to exactly zero. No frame is
    // stepped before the checks: the stun and the end of the fight happen within the last blow.
    for (int i = 0; i < health; ++i) pf->HandleAttack();
    EXPECT_EQ(crowd->stunned, 1);
    EXPECT_TRUE(passenger->HasWonFight());
    EXPECT_FALSE(fight->enabled());
    // The return is timed and must still come although the fight is already disabled. The wait is
    // the stun plus 0.2 seconds, turned into frames: a stun of 2 seconds would give 2.2 * 60 =
    // 132.
    world.StepFrames(static_cast<int>((fight->lostStunTime + 0.2f) * 60.f));
    EXPECT_EQ(crowd->regular, 1);
    EXPECT_FLOAT_EQ(fight->damagedImage->color.a, 0.f);
}

}  // namespace
