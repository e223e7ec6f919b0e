/*
 * Checks the impact limit, the hum's pitch and a ragdoll bone's choice of impact sound by stepping
 * an engine world and reading how often each clip was played. The sources get named clips of a
 * chosen length, so sounds can be told apart and made to end before or after a time step. Each
 * test sets the pitches, limit and sources first, steps one frame so that start-up runs, and only
 * then plays.
 */
#include "game/passengers/PassengerSounds.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "game/passengers/RagdollBone.h"

namespace Passengers {
namespace {

using namespace engine;

// The clip name is also the child's name and the key given to CountPlayed; the length decides how
// long an impact keeps its slot.
AudioSource* Source(GameObject* on, const char* clip, float length) {
    auto* s = GameObject::Create(clip, &on->transform())->AddComponent<AudioSource>();
    s->SetClip(AudioClip::Create(clip, length));
    return s;
}

// At most the limit of bone impacts sound at once; a slot frees after the clip's length.
TEST(PassengerSounds, ImpactSoundsAreLimited) {
    World world;
    GameObject* go = GameObject::Create("Passenger");
    auto* sounds = go->AddComponent<PassengerSounds>();
    sounds->hitWeakSound = Source(go, "hitWeak", 0.5f);
    sounds->hitStrongSound = Source(go, "hitStrong", 1.f);
    sounds->playingHitSoundsLimit = 2;
    world.StepFrames(1);
    AudioSystem& audio = AudioSystem::Of();
    sounds->PlayRagdollBoneHitWeakSound();
    sounds->PlayRagdollBoneHitStrongSound();
    // Both slots are taken by now, so this call is dropped and hitWeak stays at one play.
    sounds->PlayRagdollBoneHitWeakSound();
    EXPECT_EQ(audio.CountPlayed("hitWeak"), 1);
    EXPECT_EQ(audio.CountPlayed("hitStrong"), 1);
    EXPECT_EQ(sounds->PlayingHitSounds(), 2);
    world.StepSeconds(0.6f);  // the weak one is over, the strong one still plays
    EXPECT_EQ(sounds->PlayingHitSounds(), 1);
    // One slot is free: the first call takes it and the second is dropped, which makes hitWeak 2
    // and not 3.
    sounds->PlayRagdollBoneHitWeakSound();
    sounds->PlayRagdollBoneHitWeakSound();
    EXPECT_EQ(audio.CountPlayed("hitWeak"), 2);
}

TEST(PassengerSounds, EachPassengerHumsAtItsOwnPitchLowerInAFight) {
    World world;
    GameObject* go = GameObject::Create("Passenger");
    auto* sounds = go->AddComponent<PassengerSounds>();
    AudioSource* hmm = Source(go, "hmm", 0.5f);
    sounds->hmmSound = hmm;
    sounds->hmmMinPitch = 1.2f;
    sounds->hmmMaxPitch = 1.4f;
    world.StepFrames(1);
    const float pitch = sounds->HmmPitch();
    EXPECT_GE(pitch, 1.2f);
    EXPECT_LE(pitch, 1.4f);
    // The source carries the calm pitch from start-up on, before any hum has been played.
    EXPECT_FLOAT_EQ(hmm->pitch(), pitch);
    sounds->PlayHmmSound(true);
    EXPECT_FLOAT_EQ(hmm->pitch(), pitch - 0.1f);
    // Coming back to the stored pitch shows that the fight's 0.1 is not taken off again with every
    // call.
    sounds->PlayHmmSound(false);
    EXPECT_FLOAT_EQ(hmm->pitch(), pitch);
}

}  // namespace
}  // namespace Passengers

namespace Passengers {
namespace {

// A bone's impact sound by the contact's speed; nothing below 2, off the sound layers, while
// forbidden, or within a second of the last one.
TEST(PassengerSounds, BoneImpactSoundsBySpeedWithACooldown) {
    World world;
    GameObject* go = GameObject::Create("Passenger");
    auto* sounds = go->AddComponent<PassengerSounds>();
    sounds->hitWeakSound = Source(go, "hitWeak", 0.1f);
    sounds->hitMediumSound = Source(go, "hitMedium", 0.1f);
    sounds->hitStrongSound = Source(go, "hitStrong", 0.1f);
    // High enough that the limit cannot swallow a hit and pass for a wrong choice by speed.
    sounds->playingHitSoundsLimit = 10;
    auto* bone = GameObject::Create("Hips", &go->transform())->AddComponent<RagdollBone>();
    bone->SetCollisionSoundMask(LayerMask::Layer(12));
    GameObject* floor = GameObject::Create("Floor");
    floor->SetLayer(12);
    GameObject* wall = GameObject::Create("Wall");
    wall->SetLayer(3);
    world.StepFrames(1);
    AudioSystem& audio = AudioSystem::Of();

    auto hit = [&](GameObject* other, float speed) {
        Collision c;
        c.gameObject = other;
        // The speed is the length of this vector, not its sign or axis: falling at -10 counts as
        // 10, and the last hits below come in along x.
        c.relativeVelocity = Vector3(0.f, -speed, 0.f);
        bone->OnCollisionEnter(c);
        world.StepSeconds(1.05f);  // past the cooldown
    };
    // The counts are running totals over the table. 1.9 adds nothing, 2 adds a weak one, 5.5 and
    // 9.9 a medium one each, and 10 a strong one, so 2 and 10 already belong to the louder side.
    const struct {
        float speed;
        int weak, medium, strong;
    } cases[] = {{1.9f, 0, 0, 0}, {2.f, 1, 0, 0}, {5.5f, 1, 1, 0}, {9.9f, 1, 2, 0}, {10.f, 1, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        hit(floor, c.speed);
        EXPECT_EQ(audio.CountPlayed("hitWeak"), c.weak);
        EXPECT_EQ(audio.CountPlayed("hitMedium"), c.medium);
        EXPECT_EQ(audio.CountPlayed("hitStrong"), c.strong);
    }
    hit(wall, 20.f);
    EXPECT_EQ(audio.CountPlayed("hitStrong"), 1) << "the wall is not a sound layer";
    bone->SetForbidHitSounds(true);
    hit(floor, 20.f);
    EXPECT_EQ(audio.CountPlayed("hitStrong"), 1) << "forbidden while standing up";
    bone->SetForbidHitSounds(false);
    Collision c;
    c.gameObject = floor;
    c.relativeVelocity = Vector3(20.f, 0.f, 0.f);
    // Called directly because the helper would step past the cooldown between the two.
    bone->OnCollisionEnter(c);
    bone->OnCollisionEnter(c);
    EXPECT_EQ(audio.CountPlayed("hitStrong"), 2) << "a second impact within 1 s plays nothing";
}

}  // namespace
}  // namespace Passengers
