/*
 * Checks sound output from WAV bytes to device buffers. Bytes built here are decoded into
 * ClipSamples, and tests then publish a list of voices and render buffers, reading gain, position
 * and timing off the sample values. A published list replaces the one before it, and a voice's id
 * ties it to the voice already playing, so most tests alternate Publish and Render. Two more tests
 * run the same path from an AudioSource through a stepped World, and with publishing and rendering
 * on separate threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioPlayback.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

constexpr int kRate = 1000;  // output frames a second: a frame is a millisecond

// Builds a WAV in memory with a 44-byte header: 12 bytes of RIFF and WAVE, 24 of format chunk, 8
// of data chunk head, then the samples. The malformed cases below rely on these offsets.
std::vector<unsigned char> Wav(int format, int channels, int rate, int bits, const std::vector<unsigned char>& data) {
    std::vector<unsigned char> b;
    // WAV numbers are little-endian, so the lowest byte goes first: put(16, 4) appends 16, 0, 0,
    // 0.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus the
    // data.
    put(static_cast<std::uint32_t>(36 + data.size()), 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(static_cast<std::uint32_t>(format), 2);
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(rate), 4);
    // Bytes a second, then bytes a frame: 8000 Hz stereo at 8 bits gives 16000 and 2.
    put(static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    put(static_cast<std::uint32_t>(channels * bits / 8), 2);
    put(static_cast<std::uint32_t>(bits), 2);
    tag("data");
    put(static_cast<std::uint32_t>(data.size()), 4);
    for (unsigned char c : data) b.push_back(c);
    return b;
}

TEST(ClipSamplesTest, ReadsPcmAndFloatWavsAndNamesWhatIsWrongWithOthers) {
    std::string error;
    // 16 bit: 0x4000 is a half, 0xC000 minus a half.
    auto s16 = ClipSamples::ReadWav(Wav(1, 1, 22050, 16, {0x00, 0x40, 0x00, 0xC0}), error);
    ASSERT_TRUE(s16) << error;
    EXPECT_EQ(s16->rate, 22050);
    ASSERT_EQ(s16->data.size(), 2u);
    EXPECT_FLOAT_EQ(s16->data[0], 0.5f);
    EXPECT_FLOAT_EQ(s16->data[1], -0.5f);
    // Stereo frames are averaged into one.
    auto stereo = ClipSamples::ReadWav(Wav(1, 2, 8000, 8, {192, 128, 64, 64}), error);
    ASSERT_TRUE(stereo) << error;
    ASSERT_EQ(stereo->data.size(), 2u);
    // 8-bit WAV samples are unsigned with 128 as silence: 192 is 0.5 and 128 is 0, which average
    // to 0.25. Both 64s are -0.5, so that frame stays at -0.5.
    EXPECT_FLOAT_EQ(stereo->data[0], 0.25f);
    EXPECT_FLOAT_EQ(stereo->data[1], -0.5f);
    float f = 0.75f;
    std::vector<unsigned char> fl(4);
    std::memcpy(fl.data(), &f, 4);
    // Format 3 is IEEE float, so the four bytes of 0.75 must come back unscaled.
    auto floats = ClipSamples::ReadWav(Wav(3, 1, 48000, 32, fl), error);
    ASSERT_TRUE(floats) << error;
    EXPECT_FLOAT_EQ(floats->data.at(0), 0.75f);
    EXPECT_NEAR(floats->seconds(), 1.0 / 48000, 1e-9);

    struct Bad {
        std::vector<unsigned char> bytes;
        const char* says;
    };
    std::vector<unsigned char> noData = Wav(1, 1, 8000, 16, {});
    // 36 bytes keep the RIFF head (12) and the format chunk (24) and nothing after them.
    noData.resize(36);  // the data chunk cut off
    std::vector<unsigned char> overrun = Wav(1, 1, 8000, 16, {1, 2});
    // Byte 40 is the low byte of the data size, so the chunk claims 255 bytes where 2 follow.
    overrun[40] = 0xff;  // the data chunk claims more than the file holds
    const Bad bad[] = {
        {{'R', 'I', 'F', 'F'}, "not a RIFF WAVE"},
        {Wav(2, 1, 8000, 4, {0}), "not PCM"},
        {Wav(1, 0, 8000, 16, {}), "0 channels"},
        {noData, "no data chunk"},
        {overrun, "past the end"},
    };
    for (const Bad& b : bad) {
        // Emptied so that a message left by the case before can't satisfy the search.
        error.clear();
        EXPECT_FALSE(ClipSamples::ReadWav(b.bytes, error)) << b.says;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

// The playback at 1000 frames a second over clips of constant level, so what comes out is
// the gain that was applied.
struct PlaybackTest : testing::Test {
    AudioPlayback playback{kRate};
    std::vector<PlaybackVoice> snapshot;

    // A clip of one repeated value. At the default rate a sample lasts one output frame, so
    // Level(0.5f, 30) sounds for 30 frames.
    static std::shared_ptr<const ClipSamples> Level(float level, int samples, int rate = kRate) {
        auto s = std::make_shared<ClipSamples>();
        s->rate = rate;
        s->data.assign(static_cast<std::size_t>(samples), level);
        return s;
    }
    void Publish(std::vector<PlaybackVoice> voices) {
        snapshot = std::move(voices);
        playback.Publish(snapshot);
    }
    // One buffer of `frames` frames, mono, as the device would take it (headroom taken out).
    std::vector<float> Render(int frames) {
        // 99 is far above any level used here, so a frame that Render leaves unwritten shows up in
        // the checks.
        std::vector<float> out(static_cast<std::size_t>(frames), 99.f);
        playback.Render(out.data(), frames, 1);
        for (float& s : out) s /= AudioPlayback::kHeadroom;
        return out;
    }
    // The fields not set keep their defaults; tests change loop, held, pitch, position and seeks
    // on the result. Publishing the same id again updates the playing voice, while a new id starts
    // another.
    static PlaybackVoice Voice(std::uint64_t id, std::shared_ptr<const ClipSamples> s, float gain = 1.f) {
        PlaybackVoice v;
        v.id = id;
        v.samples = std::move(s);
        v.gain = gain;
        return v;
    }
};

TEST_F(PlaybackTest, VoicesAddUpAtTheirGainsAndRenderWritesEveryChannel) {
    // 0.4 at gain 0.5 plus 0.2 at gain 1 is 0.4. The first buffer has that level from its first
    // frame: a new voice does not ramp up.
    Publish({Voice(1, Level(0.4f, 1000), 0.5f), Voice(2, Level(0.2f, 1000), 1.f)});
    std::vector<float> stereo(20, 99.f);
    // Ten frames of two channels fill all 20 floats.
    playback.Render(stereo.data(), 10, 2);
    for (float s : stereo) EXPECT_NEAR(s, 0.4f * AudioPlayback::kHeadroom, 1e-6f);
    EXPECT_TRUE(Render(0).empty());
}

TEST_F(PlaybackTest, AOneShotPlaysOnceToItsEndEvenWhileTheModelStillListsIt) {
    Publish({Voice(1, Level(0.5f, 30))});
    // One sample a frame: frames 0 to 29 sound and frame 30 is the first silent one.
    std::vector<float> out = Render(50);
    EXPECT_NEAR(out[29], 0.5f, 1e-6f);
    EXPECT_EQ(out[30], 0.f);
    // The model's next frame still has it (its clock is a frame behind): it does not start again.
    Publish({Voice(1, Level(0.5f, 30))});
    for (float s : Render(50)) EXPECT_EQ(s, 0.f);
}

TEST_F(PlaybackTest, AVoiceTheModelDropsFadesOutOverOneBuffer) {
    auto loop = Voice(1, Level(1.f, 100));
    loop.loop = true;
    Publish({loop});
    // 250 frames are two and a half rounds of the 100-sample clip.
    std::vector<float> out = Render(250);
    EXPECT_FLOAT_EQ(out[249], 1.f) << "a loop goes round";
    Publish({});
    out = Render(10);
    // The fade steps down by a tenth each frame and has already taken one step at the first: 0.9
    // at frame 0, 0 at frame 9.
    EXPECT_NEAR(out[0], 0.9f, 1e-5f);
    EXPECT_NEAR(out[9], 0.f, 1e-6f);
    for (float s : Render(10)) EXPECT_EQ(s, 0.f);
}

TEST_F(PlaybackTest, GainChangesRampOverABufferAndMuteSilencesAPlayingVoice) {
    auto loop = Voice(1, Level(1.f, 100));
    loop.loop = true;
    Publish({loop});
    // Gets the voice playing at gain 1, so the next publish is a change to a sounding voice and
    // ramps.
    Render(10);
    loop.gain = 0.f;  // muted: it goes on unheard
    Publish({loop});
    std::vector<float> out = Render(4);
    // The ramp is as long as the buffer: over 4 frames the gain goes 0.75, 0.5, 0.25, 0.
    EXPECT_NEAR(out[0], 0.75f, 1e-6f);
    EXPECT_NEAR(out[3], 0.f, 1e-6f);
    for (float s : Render(10)) EXPECT_EQ(s, 0.f);
    loop.gain = 1.f;
    Publish({loop});
    out = Render(10);
    EXPECT_FLOAT_EQ(out[9], 1.f) << "unmuted, it is heard again";
}

TEST_F(PlaybackTest, AHeldVoiceKeepsItsPlaceAndPitchAndSeeksMoveIt) {
    // A ramp clip: sample i is i/1000, so the level tells where the voice is.
    auto ramp = std::make_shared<ClipSamples>();
    ramp->rate = kRate;
    for (int i = 0; i < 1000; ++i) ramp->data.push_back(static_cast<float>(i) / 1000.f);
    auto v = Voice(1, ramp);
    Publish({v});
    // Plays samples 0 to 99, so the voice stands at sample 100 when it is held.
    Render(100);
    v.held = true;
    Publish({v});
    // A hold is silent from its first frame, without a fade, and 300 frames of it do not move the
    // position.
    for (float s : Render(300)) EXPECT_EQ(s, 0.f);
    v.held = false;
    Publish({v});
    std::vector<float> out = Render(10);
    EXPECT_NEAR(out[9] / 1.f, 0.109f, 1e-4f) << "it goes on from 0.1 s";

    v.pitch = 2.f;
    Publish({v});
    out = Render(10);
    // The voice stands at sample 110; frame 9 is 9 * 2 samples further, at 128.
    EXPECT_NEAR(out[9], 0.110f + 0.018f, 1e-4f) << "two samples a frame";

    v.pitch = 1.f;
    v.position = 0.5;
    // The changed count is what makes the playback take up position. The publishes above carried
    // position 0 while the voice was past sample 100, and it played on from where it was.
    ++v.seeks;
    Publish({v});
    out = Render(1);
    EXPECT_NEAR(out[0], 0.5f, 1e-4f);
    // A clip at half the output's rate plays half a sample a frame.
    Publish({Voice(2, ramp)});
    Render(1);
    auto slow = std::make_shared<ClipSamples>(*ramp);
    slow->rate = kRate / 2;
    Publish({Voice(3, slow)});
    // Voice 2 is no longer listed and has faded out by the last of the 11 frames, so out[10] is
    // voice 3 alone: 10 frames at half a sample each reach sample 5, which is 0.005.
    out = Render(11);
    EXPECT_NEAR(out[10], 0.005f, 1e-5f);
}

// The audio system hands the sounding voices over each frame: gains from the mixer and the
// listener, loops, pauses.
TEST(AudioSystemPlaybackTest, TheVoicesOfEachFrameReachThePlaybackWithTheirHeardGain) {
    World world;
    // The process id keeps runs at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("busfare_playback_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "data/audio");
    std::filesystem::create_directories(dir / "audio");
    std::ofstream(dir / "data/audio/clips.json") << R"({"clips": [{"name": "hum", "length": 1}]})";
    {
        std::vector<unsigned char> pcm;
        for (int i = 0; i < kRate; ++i) {  // a half, all through
            pcm.push_back(0x00);
            pcm.push_back(0x40);
        }
        auto bytes = Wav(1, 1, kRate, 16, pcm);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the clip is asked for.
        std::ofstream(dir / "audio/hum.wav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                       static_cast<std::streamsize>(bytes.size()));
    }
    Assets::SetRoot(dir);
    auto playback = std::make_shared<AudioPlayback>(kRate);
    AudioSystem::Of().SetPlayback(playback);

    auto mixer = AudioMixer::Create("Main");
    mixer->AddGroup("Master");
    ASSERT_TRUE(mixer->Expose("masterVolume", "Master"));
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->outputAudioMixerGroup = mixer->FindGroup("Master");
    source->SetClip(AudioClips::Get("hum"));
    source->loop = true;
    source->Play();
    // One world step hands the voices over, then five frames are rendered. The last is read
    // because a gain change ramps over the buffer and has arrived only there.
    auto heard = [&] {
        world.Step(1 / 60.f);
        std::vector<float> out(5);
        playback->Render(out.data(), 5, 1);
        return out[4] / AudioPlayback::kHeadroom;
    };
    EXPECT_NEAR(heard(), 0.5f, 1e-4f);
    // The clip's level of 0.5 times a group gain of 0.5 is 0.25.
    mixer->SetFloat("masterVolume", AudioMixer::LinearToDb(0.5f));
    EXPECT_NEAR(heard(), 0.25f, 1e-4f);
    source->Pause();
    EXPECT_EQ(heard(), 0.f);
    source->UnPause();
    EXPECT_NEAR(heard(), 0.25f, 1e-4f);
    source->mute = true;
    EXPECT_EQ(heard(), 0.f);
    source->mute = false;
    Destroy(&source->gameObject());
    world.Step(1 / 60.f);
    // The voice is gone from the published list, and its fade ends on the frame that is read.
    EXPECT_EQ(heard(), 0.f);

    // Detaches the playback and the asset root before the folder is deleted, so later tests start
    // without them.
    AudioSystem::Of().SetPlayback(nullptr);
    Assets::SetRoot({});
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// The game thread publishes while the device's thread renders, as they do in play: the
// device only ever hears gains that were published, and both go on without waiting.
TEST(AudioPlaybackThreads, PublishingWhileRenderingHandsOverWholeSnapshots) {
    AudioPlayback playback(kRate);
    auto level = std::make_shared<ClipSamples>();
    level->rate = kRate;
    level->data.assign(1000, 1.f);
    std::atomic<bool> done{false};
    std::atomic<int> buffers{0};
    std::thread device([&] {
        std::vector<float> out(64);
        while (!done.load()) {
            playback.Render(out.data(), 64, 1);
            // The level is 1 and the gains run from 0 to 0.9, and a ramp between two of them stays
            // within that range. A louder sample would mean a gain that was not published.
            for (float s : out) ASSERT_LE(s, 0.9f * AudioPlayback::kHeadroom + 1e-5f);
            buffers.fetch_add(1);
        }
    });
    std::vector<PlaybackVoice> snapshot;
    // Goes on until there have been 2000 publishes and 50 buffers, so a device thread that starts
    // late still overlaps with the publishing.
    for (int frame = 0; frame < 2000 || buffers.load() < 50; ++frame) {
        snapshot.clear();
        PlaybackVoice v;
        // The same id each time makes this one voice with a changing gain, not a new voice each
        // frame.
        v.id = 1;
        v.samples = level;
        v.gain = static_cast<float>(frame % 10) / 10.f;
        v.loop = true;
        snapshot.push_back(v);
        playback.Publish(snapshot);
        if (frame % 50 == 0) std::this_thread::yield();
    }
    // Set before the join: the device loop ends only when it sees this.
    done = true;
    device.join();
    EXPECT_GE(buffers.load(), 50);
}

}  // namespace
