/*
 * Checks when the bus sounds play, by stepping the world's time and looking at which source is
 * playing. The fixture gives every engine, chime and announcement source a clip of known length,
 * so the expected moments can be worked out from the delays. Most checks look shortly before and
 * shortly after the expected moment.
 */
#include "game/bus/BusSounds.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"

namespace {

engine::AudioSource* Source(const char* name, float length) {
    auto* s = engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
    s->SetClip(engine::AudioClip::Create(name, length));
    return s;
}

struct BusSoundsTest : testing::Test {
    engine::World world;
    Bus::BusSounds* sounds = nullptr;
    Bus::BusUnit* bus = nullptr;

    BusSoundsTest() {
        sounds = engine::GameObject::Create("Sounds")->AddComponent<Bus::BusSounds>();
        sounds->startRideSound = Source("startRide", 4.f);
        sounds->endRideSound = Source("endRide", 2.f);
        sounds->rideSound = Source("ride", 10.f);
        sounds->waitSound = Source("wait", 10.f);
        sounds->nextStopSound = Source("chime", 1.f);
        sounds->stopSound = Source("stop", 3.f);
        sounds->SetStopsAudios({engine::AudioClip::Create("stop0", 2.f), engine::AudioClip::Create("stop1", 2.f)});
        auto* busObject = engine::GameObject::Create("Bus");
        // The layer has to match the stop's busMask of 1 << 3, or OnTriggerEnter would ignore the
        // bus.
        busObject->SetLayer(3);
        bus = busObject->AddComponent<Bus::BusUnit>();
        bus->soundsController = sounds;
        world.Step(0.01f);
    }
    bool Announces(const char* clip) const { return sounds->stopSound->IsPlayingClip(clip); }
};

TEST_F(BusSoundsTest, EndOfRideStartsThreeSecondsAfterTheSpawnTrigger) {
    auto* stop = engine::GameObject::Create("Stop")->AddComponent<Bus::Stops::BusStop>();
    auto* trigger = stop->gameObject().AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    stop->spawnTrigger = trigger;
    stop->busMask = engine::LayerMask(1 << 3);
    auto* busCollider = bus->gameObject().AddComponent<engine::BoxCollider>();
    // Called directly, so the test needs no physics contact; the enabled spawn trigger makes the
    // stop call PrepareToStop with 3 seconds.
    stop->OnTriggerEnter(*busCollider);
    // The two checks fall at 2.9 s and 3.1 s, one on either side of the 3 s delay.
    world.StepSeconds(2.9f, 0.05f);
    EXPECT_FALSE(sounds->endRideSound->isPlaying());
    world.StepSeconds(0.2f, 0.05f);
    EXPECT_TRUE(sounds->endRideSound->isPlaying());
}

TEST_F(BusSoundsTest, MovingOffChimesAfterHalfASecondThenAnnouncesTheNextStop) {
    bus->Stop(false);
    // The first index is the next stop, the second the current one.
    bus->PlayStopAudios(1, 0);
    EXPECT_TRUE(Announces("stop0")) << "the current stop at once";
    sounds->stopSound->Stop();
    bus->StartMoving();
    world.StepSeconds(0.4f, 0.05f);
    EXPECT_FALSE(sounds->nextStopSound->isPlaying());
    world.StepSeconds(0.2f, 0.05f);
    EXPECT_TRUE(sounds->nextStopSound->isPlaying());
    EXPECT_FALSE(Announces("stop1"));
    // The chime starts at 0.5 s and lasts 1 s, so the announcement is due at 1.5 s; this step ends
    // at 1.6 s.
    world.StepSeconds(1.f, 0.05f);
    EXPECT_TRUE(Announces("stop1"));
    // The announcement was for that move-off only.
    sounds->nextStopSound->Stop();
    bus->Stop(false);
    bus->StartMoving();
    // A chime would have started at 0.5 s and, being 1 s long, would still be heard here.
    world.StepSeconds(1.f, 0.05f);
    EXPECT_FALSE(sounds->nextStopSound->isPlaying());
}

TEST_F(BusSoundsTest, StopIndexOutsideTheAnnouncementsPlaysNothing) {
    // Two announcements are set, so 0 and 1 are valid and 2 is the first index past the end.
    for (int index : {-1, 2, 5}) {
        sounds->PlayStopAudio(index);
        EXPECT_FALSE(sounds->stopSound->isPlaying()) << index;
    }
}

TEST_F(BusSoundsTest, StartOfRideFadesTheRideSoundInBeforeItsClipEnds) {
    sounds->StartCoroutine(sounds->StartRide());
    EXPECT_TRUE(sounds->startRideSound->isPlaying());
    // The wait is 4 - 1.5 = 2.5 s, so the ride sound is still silent at 2.4 s and plays at 2.6 s.
    world.StepSeconds(2.4f, 0.05f);
    EXPECT_FALSE(sounds->rideSound->isPlaying());
    world.StepSeconds(0.2f, 0.05f);
    EXPECT_TRUE(sounds->rideSound->isPlaying()) << "4 s clip: the ride sound comes in after 2.5 s";
}

}  // namespace
