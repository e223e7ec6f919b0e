#include "game/passengers/PassengerSounds.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace Passengers {
namespace {

using namespace engine;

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
    sounds->PlayRagdollBoneHitWeakSound();
    EXPECT_EQ(audio.CountPlayed("hitWeak"), 1);
    EXPECT_EQ(audio.CountPlayed("hitStrong"), 1);
    EXPECT_EQ(sounds->PlayingHitSounds(), 2);
    world.StepSeconds(0.6f);  // the weak one is over, the strong one still plays
    EXPECT_EQ(sounds->PlayingHitSounds(), 1);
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
    EXPECT_FLOAT_EQ(hmm->pitch(), pitch);
    sounds->PlayHmmSound(true);
    EXPECT_FLOAT_EQ(hmm->pitch(), pitch - 0.1f);
    sounds->PlayHmmSound(false);
    EXPECT_FLOAT_EQ(hmm->pitch(), pitch);
}

}  // namespace
}  // namespace Passengers
