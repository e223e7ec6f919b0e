// The kick, the grab and the fight in the Suburbs day scene, played through the HUD's buttons
// and the fight's on-screen controls: a kicked scammer flies out of the open door and pays, a
// grabbed passenger carried to the door falls out, and a fight started from the dialogue runs
// to a win and to a loss while the shift goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <map>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITrigger.h"
#include "game/bus/BusDoor.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/RouteController.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StateController.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/passengers/PassengersManager.h"
#include "game/passengers/RagdollBone.h"
#include "game/player/FightActionUI.h"
#include "game/player/FightAnimations.h"
#include "game/player/FightController.h"
#include "game/player/GrabManager.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/UIManager.h"
#include <glm/gtx/string_cast.hpp>
#include <cstdio>
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/frame/BuildIndices.h"
#include "game/player/LegAttack.h"
#include "game/player/MoneyManager.h"
#include "game/scenes/GameContent.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"
#include "tests/support/TestSeed.h"

namespace {

using engine::Vector3;
using Frame::States;
using Passengers::Passenger;
using testing_support::RouteHarness;
using testing_support::ScriptedConductor;

unsigned Seed() { return testing_support::SeedFromEnvironment().value_or(11u); }

struct KickGrabFightTest : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    std::unique_ptr<RouteHarness> h;
    std::unique_ptr<ScriptedConductor> conductor;
    Passengers::PassengersManager* crowd = nullptr;
    Frame::StateController* states = nullptr;
    Player::FightController* fight = nullptr;
    Player::GrabManager* grab = nullptr;
    Player::LegAttack* leg = nullptr;
    Player::MoneyManager* money = nullptr;

    KickGrabFightTest() {
        engine::Random::InitState(Seed());
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    ~KickGrabFightTest() override {
        engine::InputFeed::SetOnScreenControl("<Gamepad>/leftTrigger", 0.f);
        engine::InputFeed::SetOnScreenControl("<Gamepad>/rightTrigger", 0.f);
        engine::InputFeed::SetOnScreenControl("<Gamepad>/buttonEast", 0.f);
        GameEnd::GameEndManager::IsGameEnd = false;
        Menus::PauseMenu::IsPaused = false;
    }

    void Load() {
        h = std::make_unique<RouteHarness>(world, Scenes::kSuburbsDayScene);
        ASSERT_TRUE(h->loaded());
        conductor = std::make_unique<ScriptedConductor>(*h);
        crowd = world.FindObjectOfType<Passengers::PassengersManager>();
        states = world.FindObjectOfType<Frame::StateController>();
        fight = world.FindObjectOfType<Player::FightController>(true);
        grab = world.FindObjectOfType<Player::GrabManager>();
        leg = world.FindObjectOfType<Player::LegAttack>(true);
        money = world.FindObjectOfType<Player::MoneyManager>();
        ASSERT_TRUE(crowd && states && fight && grab && leg && money);
    }

    engine::Transform& Player() const { return states->transform(); }

    // A passenger standing aboard (not seated, not lying), once one is.
    Passenger* Aboard(double maxSeconds) {
        Passenger* found = nullptr;
        h->RunUntil(
            [&] {
                for (Passenger* p : crowd->AllPassengers()) {
                    auto* ai = p->aiController.get();
                    if (p->IsInBus() && ai && !ai->IsFlying() && !ai->IsSitting() && !p->IsFlying()) {
                        found = p;
                        return true;
                    }
                }
                return false;
            },
            maxSeconds);
        return found;
    }

    // The door nearest to `at`.
    Vector3 NearestDoor(const Vector3& at) const {
        Vector3 best(0.f);
        float bestD = 1e9f;
        for (const auto& d : h->bus()->Doors())
            if (const Bus::Doors::BusDoor* door = d.get()) {
                const Vector3 pos = door->transform().position();
                const float dist = glm::length(Vector3(pos.x - at.x, 0.f, pos.z - at.z));
                if (dist < bestD) bestD = dist, best = pos;
            }
        return best;
    }
    float DoorDistance(const Passenger& p) const {
        const Vector3 at = p.transform().position(), door = NearestDoor(at);
        return glm::length(Vector3(door.x - at.x, 0.f, door.z - at.z));
    }
    // A passenger standing aboard just inside an open door (one who has just got on).
    Passenger* JustInside(double maxSeconds, float within) {
        Passenger* found = nullptr;
        h->RunUntil(
            [&] {
                if (!h->bus()->AnyDoorOpen()) return false;
                for (Passenger* p : crowd->AllPassengers()) {
                    auto* ai = p->aiController.get();
                    if (p->IsInBus() && ai && !ai->IsFlying() && !ai->IsSitting() && DoorDistance(*p) < within) {
                        found = p;
                        return true;
                    }
                }
                return false;
            },
            maxSeconds);
        return found;
    }

    Vector3 Chest(const Passenger& p) const { return p.transform().position() + Vector3(0.f, 1.2f, 0.f); }
    Vector3 DoorPosition() const { return h->bus()->Doors()[0]->transform().position(); }

    // Stands the player `back` metres behind `p` as seen from `to`, facing `to`, and aims at `p`.
    void StandBehind(Passenger& p, const Vector3& to, float back) {
        Vector3 away = p.transform().position() - to;
        away.y = 0.f;
        away = glm::normalize(away);
        Vector3 at = p.transform().position() + away * back;
        engine::Transform& player = Player();
        const Vector3 local = player.parent() ? player.parent()->InverseTransformPoint(at) : at;
        player.SetLocalPosition(Vector3(local.x, player.localPosition().y, local.z));
        Vector3 look = -away;
        player.SetRotation(engine::Quat::LookRotation(look));
        conductor->LookAt(Chest(p));
    }

    // The player in the middle of the bus, looking along it, so what it holds stays inside.
    void StandInTheAisle() {
        engine::Transform& player = Player();
        player.SetLocalPosition(Vector3(0.f, player.localPosition().y, 0.f));
        player.SetLocalRotation(engine::Quat::Euler(0.f, 0.f, 0.f));
        conductor->LookAt(player.position() + player.forward() * 3.f + Vector3(0.f, 1.2f, 0.f));
    }

    bool RagdollOn(const Passenger& p) const {
        auto* r = p.ragdollController.get();
        return r && r->RagdollEnabled();
    }

    // Opens the dialogue with `p` through the interact button and starts the fight as the
    // dialogue's fight input does.
    void StartFightFromDialogue(Passenger& p) {
        Vector3 from = Player().position();
        if (glm::length(Vector3(from.x, 0.f, from.z) - Vector3(p.transform().position().x, 0.f, p.transform().position().z)) < 0.3f)
            from += Vector3(1.f, 0.f, 0.f);
        StandBehind(p, p.transform().position() * 2.f - from, 1.2f);
        h->Step();
        conductor->Talk(p);
        h->Step();
        ASSERT_TRUE(h->RunUntil([&] { return states->CurrentState() == States::DialogueState; }, 2.0));
        ASSERT_FALSE(fight->enabled()) << "the fight runs only in the fight mode";
        // The dialogue's fight input on a passenger ready to fight.
        crowd->ActivateFightState(&p);
        ASSERT_TRUE(h->RunUntil([&] { return states->CurrentState() == States::FightState; }, 1.0));
        h->Step();
        ASSERT_TRUE(fight->enabled());
        ASSERT_EQ(fight->ActivePassenger(), &p);
    }
};

// The kick at a stop: the scammer nearest the open door is kicked towards it, lies as a
// ragdoll, leaves the bus and pays the throw-out reward into the bag.
TEST_F(KickGrabFightTest, KickedScammerFliesOutOfTheOpenDoorAndPays) {
    Load();
    Passenger* p = JustInside(120.0, 1.6f);
    ASSERT_NE(p, nullptr);
    p->SetPaymentType(Passengers::PaymentTypes::None);
    ASSERT_TRUE(p->IsScammer());
    bool kickedOut = false;
    p->OnScammerKickedOut.AddFor(p, [&](Passenger*) { kickedOut = true; });
    const int bagBefore = money->TotalAmount();

    StandBehind(*p, NearestDoor(p->transform().position()), 0.9f);
    h->Step();
    ASSERT_TRUE(conductor->Kick());
    ASSERT_TRUE(h->RunUntil([&] { return RagdollOn(*p); }, 1.5)) << "the foot knocks the passenger over";
    EXPECT_TRUE(h->RunUntil([&] { return !p->IsInBus(); }, 4.0)) << "the kick sends it out of the door";
    EXPECT_TRUE(kickedOut);
    EXPECT_EQ(money->TotalAmount(), bagBefore + 10);
}

// The kick while the bus drives: the doors are shut, so the passenger is knocked over inside,
// stays aboard and nothing is paid; the kick's window closes and it can kick again.
TEST_F(KickGrabFightTest, KickWhileDrivingKnocksOverInsideAndPaysNothing) {
    Load();
    // A quiet bus: a broken window knocks riders over too, and would move the bag.
    h->bus()->enableBreakableWindows = false;
    Passenger* p = Aboard(120.0);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(h->RunUntil([&] { return !h->bus()->AnyDoorOpen() && p->IsInBus() && h->report().departures.size() > 0; }, 120.0));
    h->StepFrames(60);
    ASSERT_FALSE(h->bus()->AnyDoorOpen());
    p->SetPaymentType(Passengers::PaymentTypes::None);
    const int bagBefore = money->TotalAmount();
    StandBehind(*p, DoorPosition(), 0.9f);
    h->Step();
    ASSERT_TRUE(conductor->Kick());
    ASSERT_TRUE(h->RunUntil([&] { return RagdollOn(*p); }, 1.5));
    h->RunUntil([] { return false; }, 3.0);
    EXPECT_TRUE(p->IsInBus());
    EXPECT_EQ(money->TotalAmount(), bagBefore);
    EXPECT_FALSE(leg->IsAttacking()) << "the hit window closed";
}

// The grab: a knocked-over passenger is held by its hips or spine, follows the player to the
// open door and, let go there, falls out.
TEST_F(KickGrabFightTest, GrabbedPassengerCarriedToTheDoorAndReleasedFallsOut) {
    Load();
    Passenger* p = Aboard(120.0);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(h->RunUntil([&] { return h->bus()->AnyDoorOpen() && p->IsInBus(); }, 120.0));
    // Knocked over away from the door, so only the carry takes it out.
    StandBehind(*p, Player().position(), 0.f);
    auto* ai = p->aiController.get();
    ai->HandleGettingHit(Vector3(0.f, 20.f, 0.f), 6.f, engine::ForceMode::Impulse);
    ASSERT_TRUE(RagdollOn(*p));
    h->StepFrames(20);
    ASSERT_TRUE(p->IsInBus());

    conductor->LookAt(p->ragdollController->RagdollBones()[0]->transform().position());
    h->Step();
    ASSERT_TRUE(conductor->Grab(p));
    ASSERT_TRUE(grab->isGrabbing);
    ASSERT_NE(grab->grabbedBone.get(), nullptr);
    const std::string bone = grab->grabbedBone->gameObject().name();
    EXPECT_TRUE(bone.find("Hips") != std::string::npos || bone.find("Spine") != std::string::npos) << bone;
    EXPECT_TRUE(p->IsKnockedOut());

    // Walk to the door and hold it out: the held bone follows the grab point in front of the view.
    const Vector3 door = NearestDoor(Player().position());
    Vector3 outward = door - h->bus()->transform().position();
    outward.y = 0.f;
    outward = glm::normalize(outward);
    const Vector3 stand = door - outward * 0.3f;
    float followed = 0.f;
    for (int i = 0; i < 240 && p->IsInBus(); ++i) {
        engine::Transform& player = Player();
        Vector3 to = stand - player.position();
        to.y = 0.f;
        const float d = glm::length(to);
        if (d > 0.05f) {
            const Vector3 step = to / d * std::min(d, 3.f * h->frameTime());
            const Vector3 local = player.parent()->InverseTransformPoint(player.position() + step);
            player.SetLocalPosition(Vector3(local.x, player.localPosition().y, local.z));
        }
        player.SetRotation(engine::Quat::LookRotation(d > 0.3f ? Vector3(to.x, 0.f, to.z) : outward));
        conductor->LookAt(d > 0.3f ? door + Vector3(0.f, 0.6f, 0.f) : door + outward * 1.5f + Vector3(0.f, 0.4f, 0.f));
        h->Step();
        if (grab->isGrabbing && grab->grabbedBone)
            followed = std::max(followed, glm::length(grab->grabbedBone->transform().position() - grab->grabLocation->position()));
    }
    EXPECT_LT(followed, 1.2f) << "the bone keeps up with the grab point";
    const Vector3 held = grab->grabbedBone ? grab->grabbedBone->transform().position() : Vector3(0.f);
    if (grab->isGrabbing) {
        conductor->LookAt(held);
        h->Step();
        conductor->Grab(p);
    }
    EXPECT_FALSE(grab->isGrabbing);
    EXPECT_TRUE(h->RunUntil([&] { return !p->IsInBus(); }, 4.0)) << "let go at the door, it falls out";
    EXPECT_FALSE(p->IsKnockedOut()) << "letting go clears the grab's mark";
}

// Grabbing a passenger still flying from a hit holds it in the air; once it gets up (its
// knockout time over) the grab lets go, so no bone stays pinned on a standing body.
TEST_F(KickGrabFightTest, GrabbingARagdollInFlightHoldsItUntilItStandsUp) {
    Load();
    Passenger* p = Aboard(120.0);
    ASSERT_NE(p, nullptr);
    engine::Ref<Passenger> alive(p);
    StandInTheAisle();
    p->aiController->HandleGettingHit(Vector3(0.f, 120.f, 0.f), 1.f, engine::ForceMode::Impulse);
    h->StepFrames(3);
    ASSERT_TRUE(p->aiController->IsFlying());
    ASSERT_TRUE(conductor->Grab(p));
    ASSERT_TRUE(grab->isGrabbing);
    engine::Ref<Passengers::RagdollBone> bone(grab->grabbedBone.get());
    h->StepFrames(30);
    EXPECT_TRUE(grab->isGrabbing);
    EXPECT_TRUE(RagdollOn(*p));
    EXPECT_EQ(bone->LocationToCopy(), grab->grabLocation.get());
    EXPECT_LT(glm::length(bone->transform().position() - grab->grabLocation->position()), 0.6f) << "held in the air";
    const bool stood = h->RunUntil([&] { return !alive || !RagdollOn(*p); }, 30.0);
    ASSERT_TRUE(alive) << "held inside the bus, it stays aboard";
    if (stood) {
        EXPECT_FALSE(grab->isGrabbing) << "standing up lets go";
        EXPECT_EQ(bone->LocationToCopy(), nullptr);
        EXPECT_FALSE(p->IsKnockedOut());
    } else {
        EXPECT_TRUE(grab->isGrabbing) << "still down, still held";
    }
}

// A passenger already thrown out flies on outside until it is removed: the grab does not take
// it back, and a held passenger that is removed is let go rather than held for ever.
TEST_F(KickGrabFightTest, AThrownOutRagdollCannotBeGrabbedAndARemovedOneIsLetGo) {
    Load();
    Passenger* p = Aboard(120.0);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(h->RunUntil([&] { return h->bus()->AnyDoorOpen() && p->IsInBus(); }, 120.0));
    p->aiController->HandleGettingHit(Vector3(0.f, 10.f, 0.f), 5.f, engine::ForceMode::Impulse);
    p->GetKickedOutOfBus();
    ASSERT_FALSE(p->IsInBus());
    ASSERT_TRUE(RagdollOn(*p));
    ASSERT_TRUE(conductor->Grab(p));
    EXPECT_FALSE(grab->isGrabbing);
    EXPECT_FALSE(p->IsKnockedOut());

    Passenger* q = Aboard(60.0);
    ASSERT_NE(q, nullptr);
    q->aiController->HandleGettingHit(Vector3(0.f, 10.f, 0.f), 5.f, engine::ForceMode::Impulse);
    h->StepFrames(2);
    ASSERT_TRUE(conductor->Grab(q));
    ASSERT_TRUE(grab->isGrabbing);
    crowd->RemovePassenger(q, false);
    h->StepFrames(2);
    EXPECT_FALSE(grab->isGrabbing);
    EXPECT_EQ(grab->grabbedBone.get(), nullptr);
}

// Pressing grab while holding one passenger lets it go and clears its marks, even when the
// press aims at another ragdoll, which that press does not grab.
TEST_F(KickGrabFightTest, GrabPressWhileHoldingLetsGoWhoeverIsAimedAt) {
    Load();
    Passenger* a = Aboard(120.0);
    ASSERT_NE(a, nullptr);
    StandInTheAisle();
    a->aiController->HandleGettingHit(Vector3(0.f, 10.f, 0.f), 8.f, engine::ForceMode::Impulse);
    h->StepFrames(2);
    ASSERT_TRUE(conductor->Grab(a));
    ASSERT_TRUE(grab->isGrabbing);
    Passenger* b = nullptr;
    h->RunUntil(
        [&] {
            for (Passenger* p : crowd->AllPassengers())
                if (p != a && p->IsInBus()) b = p;
            return b != nullptr;
        },
        60.0);
    ASSERT_NE(b, nullptr);
    b->aiController->HandleGettingHit(Vector3(0.f, 10.f, 0.f), 8.f, engine::ForceMode::Impulse);
    h->Step();
    ASSERT_TRUE(conductor->Grab(b));
    EXPECT_FALSE(grab->isGrabbing);
    EXPECT_FALSE(a->IsKnockedOut());
    EXPECT_FALSE(a->BoneHasBeenInteracted());
    EXPECT_FALSE(b->IsKnockedOut()) << "the releasing press grabs nobody";
}

// What the test saw of the markers: each one's last place, so a pressed marker's accuracy
// can be worked out as the controller does.
struct MarkerWatch {
    std::map<Player::FightActionUI*, Vector3> last;
    void Note(const Player::FightController& fight) {
        last.clear();
        for (Player::FightActionUI* m : fight.Markers()) last[m] = m->transform().position();
    }
};

// Won: every marker in the zone is met with its press; each landed blow takes from the
// passenger's health what the fight level's values give for the press's accuracy and the combo.
// The passenger is knocked out, the player is back in the regular mode with the fight off and
// no marker left, and the shift goes on to the next stop.
TEST_F(KickGrabFightTest, FightFromTheDialogueRunsToAWinWithBlowsFromTheFightValues) {
    Load();
    Passenger* p = Aboard(120.0);
    ASSERT_NE(p, nullptr);
    StartFightFromDialogue(*p);
    Passengers::PassengerFight* pf = p->fightController.get();
    ASSERT_NE(pf, nullptr);
    EXPECT_TRUE(pf->InFight());
    const Utils::FightLevelStrategy* level = fight->FightLevelStrategy();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(fight->Health(), level->maxHealth);
    engine::GameObject* hitZone = nullptr;
    for (engine::UITrigger* t : world.FindObjectsOfType<engine::UITrigger>(true))
        if (t->gameObject().name() == "HitZone") hitZone = &t->gameObject();
    ASSERT_NE(hitZone, nullptr);

    MarkerWatch watch;
    int blowsChecked = 0;
    float expectedDamage = -1.f;
    int healthAtPress = pf->Health();
    Player::FightActionType lastKind = Player::FightActionType::Default;
    const size_t stopsBefore = h->report().stops.size();
    const bool won = h->RunUntil(
        [&] {
            const Player::FightActionType kind = fight->animationsController->CurrentFightActionType();
            const bool punch = kind == Player::FightActionType::PunchLeft || kind == Player::FightActionType::PunchRight;
            if (punch && lastKind == Player::FightActionType::Default) {
                const auto now = fight->Markers();
                for (const auto& [m, pos] : watch.last) {
                    if (std::find(now.begin(), now.end(), m) != now.end()) continue;
                    const Vector3 z = hitZone->transform().position();
                    const float d = std::hypot(z.x - pos.x, z.y - pos.y);
                    const float t = std::clamp((d - m->minDistanceToButton) / (m->maxDistanceToButton - m->minDistanceToButton), 0.f, 1.f);
                    const float accuracy = 1.f - t;
                    float damage = level->minChargedDamage + accuracy * (level->maxChargedDamage - level->minChargedDamage);
                    if (accuracy >= m->idealHitMinAccuracy) damage *= level->idealHitMultiplier;
                    damage *= std::pow(level->comboMultiplier, static_cast<float>(fight->ComboCounter()));
                    EXPECT_NEAR(fight->CurrentDamage(), damage, 1e-3f) << "accuracy " << accuracy << " combo " << fight->ComboCounter();
                    expectedDamage = damage;
                    healthAtPress = pf->Health();
                }
            }
            if (expectedDamage >= 0.f && pf->Health() != healthAtPress) {
                EXPECT_EQ(healthAtPress - pf->Health(), static_cast<int>(expectedDamage));
                ++blowsChecked;
                expectedDamage = -1.f;
            }
            lastKind = kind;
            conductor->FightStep(true);
            watch.Note(*fight);
            return pf->LostFight();
        },
        90.0);
    EXPECT_GT(blowsChecked, 0);
    ASSERT_TRUE(won) << "the passenger's health ran out";
    EXPECT_TRUE(p->IsKnockedOut());
    EXPECT_TRUE(h->RunUntil([&] { return states->CurrentState() == States::RegularState; }, 2.0));
    EXPECT_FALSE(fight->enabled());
    EXPECT_TRUE(fight->Markers().empty());
    EXPECT_GT(fight->Health(), 0);
    EXPECT_TRUE(h->RunUntil([&] { return h->report().stops.size() > stopsBefore; }, 120.0)) << "the shift goes on";
}

// Lost: pressing nothing, every block pair ends in a passenger punch that lands; at 0 health
// the player is stunned with the fight off and the overlay pulsing, then back in the regular
// mode; the passenger has won and may not be fought again.
TEST_F(KickGrabFightTest, FightWithoutPressingIsLostThenStunnedThenRegular) {
    Load();
    Passenger* p = Aboard(120.0);
    ASSERT_NE(p, nullptr);
    StartFightFromDialogue(*p);
    const int start = fight->Health();
    int lowest = start;
    bool sawStunned = false;
    float brightestOverlay = 0.f;
    const bool stunned = h->RunUntil(
        [&] {
            lowest = std::min(lowest, fight->Health());
            if (states->CurrentState() == States::StunnedState) sawStunned = true;
            return sawStunned;
        },
        120.0);
    ASSERT_TRUE(stunned) << "health " << start << " -> " << lowest;
    EXPECT_LE(fight->Health(), 0);
    EXPECT_FALSE(fight->enabled()) << "the fight is off while stunned";
    EXPECT_TRUE(p->HasWonFight());
    EXPECT_FALSE(p->fightController->InFight());
    h->RunUntil(
        [&] {
            brightestOverlay = std::max(brightestOverlay, fight->damagedImage->color.a);
            return states->CurrentState() != States::StunnedState;
        },
        fight->lostStunTime + 1.0);
    EXPECT_GT(brightestOverlay, fight->stunnedMinOpacity) << "the stun overlay pulsed";
    EXPECT_EQ(states->CurrentState(), States::RegularState);
    EXPECT_FLOAT_EQ(fight->damagedImage->color.a, 0.f);
    const size_t stopsBefore = h->report().stops.size();
    EXPECT_TRUE(h->RunUntil([&] { return h->report().stops.size() > stopsBefore; }, 120.0)) << "the shift goes on";
}

// Leaving by the on-screen cancel ends the fight one frame later: the regular mode, the
// passenger's fighting stage stopped, no marker left.
TEST_F(KickGrabFightTest, CancelLeavesTheFightOneFrameLater) {
    Load();
    Passenger* p = Aboard(120.0);
    ASSERT_NE(p, nullptr);
    StartFightFromDialogue(*p);
    h->RunUntil([&] { return !fight->Markers().empty(); }, 3.0);
    conductor->HoldFightCancel(true);
    h->Step();
    h->Step();
    conductor->HoldFightCancel(false);
    h->Step();
    EXPECT_EQ(states->CurrentState(), States::RegularState);
    EXPECT_FALSE(fight->enabled());
    EXPECT_FALSE(p->fightController->InFight());
    EXPECT_TRUE(fight->Markers().empty());
    EXPECT_FALSE(fight->fightingUI->activeSelf());
}

// The opponent removed mid-fight (thrown out, taken off the list): the fight ends at once in
// the regular mode instead of running on with nobody.
TEST_F(KickGrabFightTest, FightWhosePassengerIsDestroyedEndsInTheRegularMode) {
    Load();
    Passenger* p = Aboard(120.0);
    ASSERT_NE(p, nullptr);
    StartFightFromDialogue(*p);
    h->RunUntil([&] { return !fight->Markers().empty(); }, 3.0);
    crowd->RemovePassenger(p, false);
    h->StepFrames(3);
    EXPECT_EQ(states->CurrentState(), States::RegularState);
    EXPECT_FALSE(fight->enabled());
    EXPECT_TRUE(fight->Markers().empty());
    h->StepFrames(60);
}

}  // namespace
