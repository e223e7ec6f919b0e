/*
 * Checks the audio model without a sound card, by stepping a World and reading the source's
 * voices, times, audible volume and start records. Playing calls add voices, and the steps move
 * them by frame time, so the expected ends follow from clip length and pitch. The last tests write
 * small JSON files to a temporary folder, load clips and mixers from them, and compare both the
 * values and the logged messages. They put the asset root back before checking.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// The world comes first because members are built in order and the speaker is created in it. The
// two clips differ in length so that their ends can be told apart.
struct AudioTest : testing::Test {
    World world;
    GameObject* go = GameObject::Create("speaker");
    AudioSource* source = go->AddComponent<AudioSource>();
    AudioClipPtr oneSecond = AudioClip::Create("ding", 1.f);
    AudioClipPtr music = AudioClip::Create("music", 2.f);
};

TEST_F(AudioTest, OneShotEndsAfterItsLengthOverPitch) {
    struct Case {
        float pitch;
        int framesToEnd;  // at 60 frames a second
    };
    // The frames are 60 * length / pitch: a 1 s clip takes 60, 30 and 120.
    for (Case k : {Case{1.f, 60}, Case{2.f, 30}, Case{0.5f, 120}}) {
        source->Stop();
        source->SetPitch(k.pitch);
        source->PlayOneShot(oneSecond, 0.5f);
        // Stops one frame short to show that the voice does not end early; the next step must end
        // it.
        world.StepFrames(k.framesToEnd - 1);
        EXPECT_EQ(source->playingOneShots(), 1) << k.pitch;
        world.StepFrames(1);
        EXPECT_EQ(source->playingOneShots(), 0) << k.pitch;
    }
}

TEST_F(AudioTest, OneShotsOverlapAndDoNotTouchTheClip) {
    source->SetClip(music);
    source->Play();
    source->PlayOneShot(oneSecond);
    source->PlayOneShot(oneSecond, 0.3f);
    EXPECT_EQ(source->voices().size(), 3u);
    EXPECT_TRUE(source->isPlaying());
    // One-shots are added at the back, so the last voice is the one with scale 0.3.
    EXPECT_FLOAT_EQ(source->voices().back().volumeScale, 0.3f);
    // Both one-shots end at 1 s, while the 2 s music has half its length left.
    world.StepSeconds(1.f);
    EXPECT_EQ(source->playingOneShots(), 0);
    EXPECT_TRUE(source->isPlaying());
    world.StepSeconds(1.f);
    EXPECT_FALSE(source->isPlaying());
    // Counts starts, so voices that have ended still count.
    EXPECT_EQ(AudioSystem::Of().CountPlayed("ding"), 2);
}

TEST_F(AudioTest, StopPauseAndUnpause) {
    source->SetClip(music);
    source->Play();
    source->PlayOneShot(oneSecond);
    world.StepSeconds(0.5f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Longer than either sound has left, so both would be over if the pause did not hold them.
    world.StepSeconds(3.f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
    EXPECT_EQ(source->playingOneShots(), 1);
    source->Stop();
    EXPECT_TRUE(source->voices().empty());
    EXPECT_FLOAT_EQ(source->time(), 0.f);
}

TEST_F(AudioTest, SoundRunsOnRealTimeAndTheListenerPauseHoldsAllButExemptSources) {
    auto* menu = GameObject::Create("menu")->AddComponent<AudioSource>();
    menu->ignoreListenerPause = true;
    source->PlayOneShot(oneSecond);
    menu->PlayOneShot(oneSecond);
    Time::timeScale = 0.f;
    world.StepSeconds(0.5f);
    EXPECT_NEAR(source->voices().at(0).position, 0.5, 1e-4);  // time scale 0 changes nothing
    AudioListener::SetPause(true);
    // The menu source reaches 1.2 s and ends; the other is held at 0.5 s.
    world.StepSeconds(0.7f);
    EXPECT_EQ(source->playingOneShots(), 1);
    EXPECT_EQ(menu->playingOneShots(), 0);
    AudioListener::SetPause(false);
    // The held one-shot needs just the half second it had left.
    world.StepSeconds(0.5f);
    EXPECT_EQ(source->playingOneShots(), 0);
}

TEST_F(AudioTest, LoopingClipWrapsAndItsTimeCanBeMoved) {
    source->SetClip(music);
    source->loop = true;
    source->Play();
    // 2.5 s into a 2 s loop is one full round and 0.5 s.
    world.StepSeconds(2.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    source->SetTime(1.75f);
    EXPECT_FLOAT_EQ(source->time(), 1.75f);
    source->loop = false;
    // From 1.75 s the clip has 0.25 s left, and with looping off it now ends instead of wrapping.
    world.StepSeconds(0.25f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, MutedAndDisabledSources) {
    source->mute = true;
    source->PlayOneShot(oneSecond);
    ASSERT_EQ(AudioSystem::Of().record().size(), 1u);
    EXPECT_TRUE(AudioSystem::Of().record().back().muted);
    // The record takes the audible volume at the start, and mute makes that exactly 0.
    EXPECT_EQ(AudioSystem::Of().record().back().volume, 0.f);
    EXPECT_EQ(source->playingOneShots(), 1);  // it goes on, unheard

    source->SetEnabled(false);  // disabling stops everything
    EXPECT_TRUE(source->voices().empty());
    LogCapture log;
    // A disabled source refuses to play: it logs a warning and adds no voice.
    source->Play();
    EXPECT_TRUE(source->voices().empty());
    EXPECT_TRUE(log.Contains("disabled audio source", LogLevel::Warning));
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabled) {
    auto* g = GameObject::Create("loop");
    // Made inactive before the component is added, so the clip and playOnAwake can be set before
    // the source is enabled for the first time.
    g->SetActive(false);
    auto* s = g->AddComponent<AudioSource>();
    s->SetClip(music);
    s->loop = true;
    s->playOnAwake = true;
    EXPECT_FALSE(s->isPlaying());
    g->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, SoundAtAPointOutlivesItsCallerAndRemovesItselfWhenDone) {
    go->transform().SetPosition({1, 2, 3});
    AudioSource* at = AudioSource::PlayClipAtPoint(oneSecond, go->transform().position(), 0.8f);
    // Turns false once the source is destroyed, which the raw pointer can't show.
    Ref<AudioSource> ref(at);
    Destroy(go);
    world.Step(1 / 60.f);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->transform().position(), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(ref->audibleVolume(), 0.8f);
    // With the step before, this makes 59 frames, just short of the 1 s clip's end.
    world.StepSeconds(58 / 60.f);
    EXPECT_TRUE(ref);
    // The clip ends on the 60th frame, and the one after leaves time for the object to be removed.
    world.StepSeconds(2 / 60.f);
    EXPECT_FALSE(ref);
}

TEST_F(AudioTest, MixerGroupsScaleWhatIsHeardInDecibels) {
    auto mixer = AudioMixer::Create("Main");
    mixer->AddGroup("Master");
    auto sfx = mixer->AddGroup("SFX", "Master");
    mixer->AddGroup("Music", "Master");
    ASSERT_TRUE(mixer->Expose("masterVolume", "Master"));
    ASSERT_TRUE(mixer->Expose("sfxVolume", "SFX"));
    source->outputAudioMixerGroup = sfx;
    source->SetVolume(0.8f);

    // The options menu writes 20 log10(v), clamped to [-80, 0].
    ASSERT_TRUE(mixer->SetFloat("masterVolume", AudioMixer::LinearToDb(0.5f)));
    float db = 0;
    ASSERT_TRUE(mixer->GetFloat("masterVolume", db));
    EXPECT_NEAR(db, -6.0206f, 1e-3f);
    EXPECT_NEAR(source->audibleVolume(), 0.4f, 1e-5f);
    mixer->SetFloat("sfxVolume", -80.f);
    // -80 dB counts as silence: the plain formula would give 0.0001, but the gain must be exactly
    // 0.
    EXPECT_EQ(source->audibleVolume(), 0.f);
    mixer->SetFloat("sfxVolume", -200.f);
    mixer->GetFloat("sfxVolume", db);
    EXPECT_EQ(db, -80.f);
    // Takes back the value set on SFX, so only the Master's half is left and 0.4 returns.
    EXPECT_TRUE(mixer->ClearFloat("sfxVolume"));
    EXPECT_NEAR(source->audibleVolume(), 0.4f, 1e-5f);

    // A value no call here would write, to show that a failed GetFloat leaves its output alone.
    db = 7.f;
    EXPECT_FALSE(mixer->SetFloat("nope", 0.f));
    EXPECT_FALSE(mixer->GetFloat("nope", db));
    EXPECT_EQ(db, 7.f);
    // 0.0001 is exactly -80 dB. The logarithm of 0 is minus infinity, which must come out at the
    // same floor.
    EXPECT_EQ(AudioMixer::LinearToDb(0.0001f), -80.f);
    EXPECT_EQ(AudioMixer::LinearToDb(0.f), -80.f);
    // The search text is part of a path from the parent down: it fits Master/SFX but not
    // Master/Music.
    EXPECT_EQ(mixer->FindMatchingGroups("Master/S").size(), 1u);
    AudioListener::SetVolume(0.5f);
    EXPECT_NEAR(source->audibleVolume(), 0.2f, 1e-5f);
}

TEST(AudioAssetsTest, ClipListAndMixerLoadFromAssets) {
    World world;
    auto dir = std::filesystem::temp_directory_path() / "busfare_audio_assets";
    std::filesystem::create_directories(dir / "data/audio");
    std::ofstream(dir / "data/audio/clips.json") << R"({"clips": [{"name": "ting", "length": 0.4},
                                                                   {"name": "doneCa", "length": 2.5}]})";
    // The second exposed name points at a group that does not exist; it must be reported without
    // spoiling the first.
    std::ofstream(dir / "data/audio/mixer.json") << R"({"name": "Main",
        "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master", "volume": -3}],
        "exposed": [{"name": "musicVolume", "group": "Music"}, {"name": "bad", "group": "Nowhere"}]})";
    Assets::SetRoot(dir);
    LogCapture log;
    AudioClipPtr ting = AudioClips::Get("ting");
    AudioClipPtr missing = AudioClips::Get("nothing");
    auto mixer = AudioMixer::Load("audio/mixer");
    // The files are gone before the checks, so the second Get and Load below can only be answered
    // from what is already loaded.
    Assets::SetRoot({});
    std::filesystem::remove_all(dir);

    ASSERT_TRUE(ting);
    EXPECT_FLOAT_EQ(ting->length, 0.4f);
    EXPECT_EQ(ting, AudioClips::Get("ting"));  // one shared clip
    EXPECT_FALSE(missing);
    EXPECT_TRUE(log.Contains("'nothing'", LogLevel::Error));
    EXPECT_TRUE(log.Contains("unknown group Nowhere", LogLevel::Error));
    float db = 0;
    ASSERT_TRUE(mixer->GetFloat("musicVolume", db));
    EXPECT_EQ(db, -3.f);
    EXPECT_EQ(mixer, AudioMixer::Load("audio/mixer"));  // shared for the run
}

// A bad mixer field is named with the file and the field; the rest of the mixer still loads.
TEST(AudioAssetsTest, BadMixerFieldsAreReportedAndTheRestLoad) {
    // The group text to insert, the message it must cause with its level, and whether a Music
    // group exists afterwards.
    struct Case {
        const char* group;
        const char* field;
        LogLevel level;
        bool musicKept;
    };
    // A bad volume, or a parent that is not a string, costs only that field and the group stays.
    // An unknown parent, a missing name or a repeated name drops the group. Only the missing name
    // is a warning.
    const Case cases[] = {
        {R"({"name": "Music", "parent": "Master", "volume": 1e99})", "\"groups[1].volume\" is out of range",
         LogLevel::Error, true},
        {R"({"name": "Music", "parent": "Master", "volume": 21})", "\"groups[1].volume\" is out of range",
         LogLevel::Error, true},
        {R"({"name": "Music", "parent": "Master", "volume": "loud"})", "\"groups[1].volume\" is not a number",
         LogLevel::Error, true},
        {R"({"name": "Music", "parent": 3})", "\"groups[1].parent\" is not a string", LogLevel::Error, true},
        {R"({"name": "Music", "parent": "Nowhere"})", "\"groups[1].parent\" names unknown group Nowhere",
         LogLevel::Error, false},
        {R"({"parent": "Master"})", "\"groups[1].name\" is missing", LogLevel::Warning, false},
        {R"({"name": "Master"})", "\"groups[1].name\" is empty or repeats", LogLevel::Error, false},
    };
    for (const Case& c : cases) {
        // Adds the case's JSON to a failure message, as all cases share the same checks.
        SCOPED_TRACE(c.group);
        World world;
        auto dir = std::filesystem::temp_directory_path() / "busfare_audio_bad_mixer";
        std::filesystem::create_directories(dir / "data/audio");
        // The case's text becomes the second group, which is why the messages name groups[1].
        // Master, before it, carries -6 to show that valid entries survive.
        std::ofstream(dir / "data/audio/mixer.json")
            << std::string(R"({"name": "Main", "groups": [{"name": "Master", "volume": -6}, )") + c.group +
                   R"(], "exposed": [{"name": "masterVolume", "group": "Master"},
                                    {"name": "musicVolume", "group": "Music"}]})";
        Assets::SetRoot(dir);
        LogCapture log;
        auto mixer = AudioMixer::Load("audio/mixer");
        Assets::SetRoot({});
        std::filesystem::remove_all(dir);

        EXPECT_TRUE(log.Contains(std::string("data/audio/mixer.json: field ") + c.field, c.level)) << c.field;
        EXPECT_EQ(mixer->name(), "Main");
        float db = 0;
        ASSERT_TRUE(mixer->GetFloat("masterVolume", db));
        EXPECT_EQ(db, -6.f);
        EXPECT_EQ(mixer->FindGroup("Music") != nullptr, c.musicKept);
        if (c.musicKept) {
            ASSERT_TRUE(mixer->GetFloat("musicVolume", db));
            // 0 dB stands in for the rejected volume.
            EXPECT_EQ(db, 0.f);
        } else {
            // Without the group, the exposed parameter that refers to it is reported as well, so
            // one bad entry gives two messages.
            EXPECT_TRUE(log.Contains("data/audio/mixer.json: field \"exposed[1].group\" names unknown group Music",
                                     LogLevel::Error));
        }
    }
}

// A bad clip field is reported with the file and the field, as every data asset does; the
// other clips load. A number no int holds is a bad field, not a value.
TEST(AudioAssetsTest, BadClipFieldsAreReportedAndTheRestLoad) {
    World world;
    auto dir = std::filesystem::temp_directory_path() / "busfare_audio_bad_clips";
    std::filesystem::create_directories(dir / "data/audio");
    // Four entries: a frequency out of range, a negative length, no name, and a length too large
    // for a float. The index in each message is the place in this list.
    std::ofstream(dir / "data/audio/clips.json") << R"({"clips": [{"name": "ting", "length": 0.4, "frequency": 1e99},
        {"name": "hum", "length": -1, "channels": 2}, {"length": 1}, {"name": "ok", "length": 1e99}]})";
    Assets::SetRoot(dir);
    LogCapture log;
    AudioClipPtr ting = AudioClips::Get("ting");
    AudioClipPtr hum = AudioClips::Get("hum");
    AudioClipPtr ok = AudioClips::Get("ok");
    Assets::SetRoot({});
    std::filesystem::remove_all(dir);

    ASSERT_TRUE(ting);
    // The default replaces the rejected frequency, while the valid length of the same entry is
    // kept.
    EXPECT_EQ(ting->frequency, 44100);
    EXPECT_FLOAT_EQ(ting->length, 0.4f);
    ASSERT_TRUE(hum);
    // A rejected length becomes 0, but the clip still exists and keeps its 2 channels.
    EXPECT_EQ(hum->length, 0.f);
    EXPECT_EQ(hum->channels, 2);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->length, 0.f);
    // Entry 2 is checked separately below: without a name it can't be fetched, and its message is
    // a warning.
    for (const char* field : {"clips[0].frequency", "clips[1].length", "clips[3].length"})
        EXPECT_TRUE(log.Contains(std::string("data/audio/clips.json: field \"") + field + "\"", LogLevel::Error))
            << field;
    EXPECT_TRUE(log.Contains("field \"clips[2].name\" is missing", LogLevel::Warning));
}

}  // namespace
