/*
 * Exercises the sound controller in a real World, looking at the voices and mute flags of its
 * sources rather than at mocks. Make builds a controller with both sources and every clip, and
 * Sounding turns the voices of a source into clip names that can be compared. The tests cover the
 * clip table, the single instance across a scene load, the clip behind each operation, the index
 * limits and the mute switches. Each test gets a fresh World from the fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/frame/SoundController.h"

using namespace engine;
using Utils::soundController;

namespace {

// The id under which one test registers its second scene; registering, loading and unregistering
// must use the same value.
constexpr int kNextScene = 43;

struct SoundControllerTest : testing::Test {
    World world;

    // A sound object as the first scene holds it: two sources and every clip from the shipped list.
    soundController* Make(const char* name = "Sound") {
        BuildScope scope;
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<soundController>();
        s->sfx = GameObject::Create("Sfx", &go->transform())->AddComponent<AudioSource>();
        s->backGround = GameObject::Create("Music", &go->transform())->AddComponent<AudioSource>();
        // The slot name serves both as the key of the shipped clip and, through the member
        // pointer, as the way to the field to fill.
        for (const auto& slot : soundController::ClipSlots()) s->*(slot.clip) = AudioClips::Get(slot.name);
        return s;
    }
    static std::vector<std::string> Sounding(const AudioSource& source) {
        std::vector<std::string> names;
        // Names come out in the order of the voices, so comparisons with more than one sound
        // depend on that order.
        for (const auto& v : source.voices())
            if (v.clip) names.push_back(v.clip->name);
        return names;
    }
};

TEST_F(SoundControllerTest, EveryClipSlotHasAClipInTheShippedList) {
    // Guards the table against a forgotten or surplus row; a new clip field has to raise this
    // number along with the table.
    ASSERT_EQ(soundController::ClipSlots().size(), 36u);
    for (const auto& slot : soundController::ClipSlots()) {
        SCOPED_TRACE(std::string(slot.name));
        AudioClipPtr clip = AudioClips::Get(slot.name);
        // ASSERT rather than EXPECT, because the next check dereferences the clip.
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length, 0.f);
    }
}

TEST_F(SoundControllerTest, TheFirstInstanceSurvivesSceneLoadsAndALaterCopyRemovesItself) {
    EXPECT_FALSE(soundController::Instance);  // callers skip their sound then
    soundController* first = Make();
    EXPECT_EQ(soundController::Instance.get(), first);

    // The scene's builder makes a second controller, whose Awake finds Instance already taken by
    // the first.
    SceneManager::Register(kNextScene, "Next", [this] { Make("SoundCopy"); });
    world.LoadSceneNow(kNextScene);
    SceneManager::Unregister(kNextScene);
    // The step lets the requested destruction of the copy take effect before the checks search for
    // it.
    world.Step(1.f / 60.f);
    EXPECT_EQ(soundController::Instance.get(), first);
    EXPECT_EQ(world.Find("SoundCopy"), nullptr);
    EXPECT_EQ(FindObjectsOfType<soundController>().size(), 1u);

    // Playing through the first instance shows that its source and clips came through the scene
    // load as well, not just the controller.
    first->PlayTing();
    EXPECT_EQ(Sounding(*first->sfx), std::vector<std::string>{"ting"});
}

TEST_F(SoundControllerTest, EachNamedOperationPlaysItsClip) {
    soundController* s = Make();
    using Op = std::function<void()>;
    // For the indexed operations the table takes two variants each; the limits of their ranges
    // have a test of their own.
    const std::vector<std::pair<Op, const char*>> ops = {
        {[s] { s->PlayClickButton(); }, "clickButton"},
        {[s] { s->PlaySpendMoney(); }, "spendMoney"},
        {[s] { s->PlayTakeCash(); }, "takeCash"},
        {[s] { s->PlayCashWipe(); }, "cashWipe"},
        {[s] { s->PlayGiveTicket(); }, "giveTicket"},
        {[s] { s->PlayManFallingNPC(); }, "manFallingNPC"},
        {[s] { s->PlayWomanFalling(); }, "womanFalling"},
        {[s] { s->PlayControllerBabble(); }, "controllerBabble"},
        {[s] { s->PlayTing(); }, "ting"},
        {[s] { s->PlayAddMoney(); }, "addMoney"},
        {[s] { s->PlayOpenDoors(); }, "openDoors"},
        {[s] { s->PlayCloseDoors(); }, "closeDoors"},
        {[s] { s->PlayFoundScammer(); }, "foundScammer"},
        {[s] { s->PlayChangeShift(); }, "doneCa"},
        {[s] { s->PlayDisappoint(); }, "disappointed"},
        {[s] { s->PlayManFalling(); }, "manFalling"},
        {[s] { s->PlayCheckTravelPass(); }, "checkTravelPass"},
        {[s] { s->PlayPOS(); }, "pos"},
        {[s] { s->PlayTakeCoin(); }, "takeCoin"},
        {[s] { s->PlayCardWipe(); }, "cardWipe"},
        {[s] { s->PlayNoScammer(); }, "noScammer"},
        {[s] { s->PlayManBabble(1); }, "manBabble1"},
        {[s] { s->PlayManBabble(4); }, "manBabble4"},
        {[s] { s->PlayWomanBabble(2); }, "womanBabble2"},
        {[s] { s->PlayWomanBabble(3); }, "womanBabble3"},
        {[s] { s->PlayHitFemale(0); }, "hitFemale"},
        {[s] { s->PlayHitFemale(2); }, "hitFemale3"},
        {[s] { s->PlayPeopleHit(1); }, "peopleHit1"},
        {[s] { s->PlayPeopleHit(2); }, "peopleHit2"},
    };
    for (const auto& [op, clip] : ops) {
        SCOPED_TRACE(clip);
        // One-shots overlap, so without the stop the voices of earlier rows could still be listed
        // and the single-name comparison would fail.
        s->sfx->Stop();
        op();
        EXPECT_EQ(Sounding(*s->sfx), std::vector<std::string>{clip});
        EXPECT_EQ(s->sfx->clip()->name, clip);  // it becomes the source's current clip too
    }
}

TEST_F(SoundControllerTest, VariantIndicesOutsideTheirRangePlayNothing) {
    soundController* s = Make();
    // The values sit just outside each range: 0 and 5 around 1 to 4 for the babble, -1 and 3
    // around 0 to 2 for the cries.
    s->PlayManBabble(0);
    s->PlayManBabble(5);
    s->PlayWomanBabble(0);
    s->PlayWomanBabble(-1);
    s->PlayHitFemale(3);
    s->PlayHitFemale(-1);
    s->PlayPeopleHit(3);
    EXPECT_TRUE(s->sfx->voices().empty());
}

TEST_F(SoundControllerTest, MutedEffectsPlayNothingAndUnmutingReplaysNothing) {
    soundController* s = Make();
    s->MuteSFX();
    s->PlayClickButton();
    s->PlayManBabble(2);
    // PlaySFX is also called directly, since the mute check sits there and not in the named
    // operations.
    s->PlaySFX(s->ting);
    EXPECT_TRUE(s->sfx->voices().empty());
    s->ResumeSFX();
    EXPECT_TRUE(s->sfx->voices().empty());
    s->PlayClickButton();
    // Exactly one voice: the three requests made while muted have not been stored and added to
    // this one.
    EXPECT_EQ(s->sfx->playingOneShots(), 1);

    // Missing clip or source: nothing, and no crash.
    s->PlaySFX(nullptr);
    // Clearing the reference stands for a controller whose effects source is absent; the call only
    // has to return.
    s->sfx = nullptr;
    s->PlayTing();
}

TEST_F(SoundControllerTest, TwoEffectsOfOneFrameBothSound) {
    soundController* s = Make();
    s->PlayTakeCash();
    s->PlayTakeCoin();
    EXPECT_EQ(s->sfx->playingOneShots(), 2);
    // Both clips must last longer than this step, or the list below would come up short.
    world.Step(0.2f);
    EXPECT_EQ(Sounding(*s->sfx), (std::vector<std::string>{"takeCash", "takeCoin"}));
}

TEST_F(SoundControllerTest, MuteSwitchesActOnTheirSources) {
    soundController* s = Make();
    struct Case {
        const char* name;
        std::function<void()> act;
        bool sfxMuted, musicMuted;
    };
    // The rows run in order on one controller, and each starts from the flags the row before left.
    // ToggleSFX, for example, expects muted effects only because the preceding ToggleAll unmuted
    // both. Moving or inserting a row changes what later rows must expect.
    const std::vector<Case> steps = {
        {"MuteMusic", [s] { s->MuteMusic(); }, false, true},
        {"ToggleAll with only the music muted", [s] { s->ToggleAll(); }, true, true},
        {"ToggleAll with both muted", [s] { s->ToggleAll(); }, false, false},
        {"ToggleSFX", [s] { s->ToggleSFX(); }, true, false},
        {"ToggleBGM", [s] { s->ToggleBGM(); }, true, true},
        {"ResumeAll", [s] { s->ResumeAll(); }, false, false},
        {"MuteAll", [s] { s->MuteAll(); }, true, true},
        {"ResumeMusic", [s] { s->ResumeMusic(); }, true, false},
        {"ToggleAll with only the effects muted", [s] { s->ToggleAll(); }, true, true},
    };
    for (const Case& c : steps) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(s->sfx->mute, c.sfxMuted);
        EXPECT_EQ(s->backGround->mute, c.musicMuted);
    }
}

}  // namespace
