#pragma once
// The game's interface and event sounds, played as overlapping one-shots on one effects source,
// and the mute switches of the effects and the background music. One instance lives for the
// whole run: the first one made survives scene loads and any later copy removes itself. Callers
// reach it through `Instance` and skip the call when there is none.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
}

namespace Utils {

class soundController : public engine::Component {
public:
    /// The live instance (empty before the first one is made and after it is destroyed).
    static inline engine::Ref<soundController> Instance;

    /// The effects source.
    engine::Ref<engine::AudioSource> sfx;
    /// The background-music source (set up in the scene; nothing here plays it).
    engine::Ref<engine::AudioSource> backGround;

    engine::AudioClipPtr bgMusic;
    engine::AudioClipPtr cardWipe, cashWipe;
    engine::AudioClipPtr hitFemale, hitFemale2, hitFemale3;
    engine::AudioClipPtr manBabble1, manBabble2, manBabble3, manBabble4;
    engine::AudioClipPtr manFalling;
    engine::AudioClipPtr peopleHit, peopleHit1, peopleHit2;
    engine::AudioClipPtr pos;
    engine::AudioClipPtr takeCoin;
    engine::AudioClipPtr womanBabble1, womanBabble2, womanBabble3, womanBabble4;
    engine::AudioClipPtr takeCash, giveTicket, checkTravelPass, manFallingNPC, womanFalling, controllerBabble,
        noScammer, clickButton, ting, spendMoney, addMoney, foundScammer, doneCa, closeDoors, openDoors,
        disappointed;

    /// One clip slot by its field name, so scene builders and checks can fill and read them.
    struct ClipSlot {
        std::string_view name;
        engine::AudioClipPtr soundController::*clip;
    };
    /// All 36 clip slots in declaration order.
    static const std::vector<ClipSlot>& ClipSlots();

    /// The game's mixer (data/audio/mixer.json): the options set its "masterVolume", "musicVolume"
    /// and "sfxVolume"; every source of the game is heard through its "Music" or "SFX" group.
    static constexpr std::string_view kMixerAsset = "audio/mixer";
    static std::shared_ptr<engine::AudioMixer> Mixer();
    static std::shared_ptr<engine::AudioMixerGroup> EffectsGroup();
    static std::shared_ptr<engine::AudioMixerGroup> MusicGroup();

    /// Keeps the first instance across scene loads; a later copy destroys its own object.
    void Awake() override;

    /// Plays `clip` once on the effects source over whatever it plays; nothing without a clip or
    /// source, or while the effects are muted.
    void PlaySFX(const engine::AudioClipPtr& clip);

    void PlayClickButton() { PlaySFX(clickButton); }
    void PlaySpendMoney() { PlaySFX(spendMoney); }
    void PlayTakeCash() { PlaySFX(takeCash); }
    void PlayCashWipe() { PlaySFX(cashWipe); }
    void PlayGiveTicket() { PlaySFX(giveTicket); }
    void PlayManFallingNPC() { PlaySFX(manFallingNPC); }
    void PlayWomanFalling() { PlaySFX(womanFalling); }
    void PlayControllerBabble() { PlaySFX(controllerBabble); }
    void PlayTing() { PlaySFX(ting); }
    void PlayAddMoney() { PlaySFX(addMoney); }
    void PlayOpenDoors() { PlaySFX(openDoors); }
    void PlayCloseDoors() { PlaySFX(closeDoors); }
    void PlayFoundScammer() { PlaySFX(foundScammer); }
    /// The jingle at the end of a shift.
    void PlayChangeShift() { PlaySFX(doneCa); }
    void PlayDisappoint() { PlaySFX(disappointed); }
    void PlayManFalling() { PlaySFX(manFalling); }
    void PlayCheckTravelPass() { PlaySFX(checkTravelPass); }
    void PlayPOS() { PlaySFX(pos); }
    void PlayTakeCoin() { PlaySFX(takeCoin); }
    void PlayCardWipe() { PlaySFX(cardWipe); }
    void PlayNoScammer() { PlaySFX(noScammer); }

    /// Babble variant 1 to 4; any other index plays nothing.
    void PlayManBabble(int index);
    /// Babble variant 1 to 4; any other index plays nothing.
    void PlayWomanBabble(int index);
    /// Cry variant 0 to 2; any other index plays nothing.
    void PlayHitFemale(int index);
    /// Cry variant 0 to 2; any other index plays nothing.
    void PlayPeopleHit(int index);

    void MuteSFX() { SetMute(sfx, true); }
    void ResumeSFX() { SetMute(sfx, false); }
    void MuteMusic() { SetMute(backGround, true); }
    void ResumeMusic() { SetMute(backGround, false); }
    void MuteAll();
    void ResumeAll();
    void ToggleSFX();
    void ToggleBGM();
    /// Unmutes both when both are muted, otherwise mutes both.
    void ToggleAll();

private:
    static void SetMute(const engine::Ref<engine::AudioSource>& source, bool mute);
    static bool IsMuted(const engine::Ref<engine::AudioSource>& source);
};

}  // namespace Utils
