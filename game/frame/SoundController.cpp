/*
 * Routes the sound requests of the game to one effects source and switches the mute flags of that
 * source and the music source. The Play methods pick a clip field and end in PlaySFX, which alone
 * decides whether anything is heard. The mute, resume and toggle methods end in SetMute and keep
 * no state of their own: the flag on each source is the only record. Awake has to run before
 * callers can find the object through Instance.
 */
#include "game/frame/SoundController.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace Utils {

using namespace engine;

const std::vector<soundController::ClipSlot>& soundController::ClipSlots() {
    using S = soundController;
    // Built on the first call and shared afterwards. A slot holds a pointer to member, not a clip,
    // so one table serves any instance: s->*(slot.clip) reaches the field of s. A new clip field
    // needs a row here to be reachable by name.
    static const std::vector<ClipSlot> slots = {
        {"bgMusic", &S::bgMusic},
        {"cardWipe", &S::cardWipe},
        {"cashWipe", &S::cashWipe},
        {"hitFemale", &S::hitFemale},
        {"hitFemale2", &S::hitFemale2},
        {"hitFemale3", &S::hitFemale3},
        {"manBabble1", &S::manBabble1},
        {"manBabble2", &S::manBabble2},
        {"manBabble3", &S::manBabble3},
        {"manBabble4", &S::manBabble4},
        {"manFalling", &S::manFalling},
        {"peopleHit", &S::peopleHit},
        {"peopleHit1", &S::peopleHit1},
        {"peopleHit2", &S::peopleHit2},
        {"pos", &S::pos},
        {"takeCoin", &S::takeCoin},
        {"womanBabble1", &S::womanBabble1},
        {"womanBabble2", &S::womanBabble2},
        {"womanBabble3", &S::womanBabble3},
        {"womanBabble4", &S::womanBabble4},
        {"takeCash", &S::takeCash},
        {"giveTicket", &S::giveTicket},
        {"checkTravelPass", &S::checkTravelPass},
        {"manFallingNPC", &S::manFallingNPC},
        {"womanFalling", &S::womanFalling},
        {"controllerBabble", &S::controllerBabble},
        {"noScammer", &S::noScammer},
        {"clickButton", &S::clickButton},
        {"ting", &S::ting},
        {"spendMoney", &S::spendMoney},
        {"addMoney", &S::addMoney},
        {"foundScammer", &S::foundScammer},
        {"doneCa", &S::doneCa},
        {"closeDoors", &S::closeDoors},
        {"openDoors", &S::openDoors},
        {"disappointed", &S::disappointed},
    };
    return slots;
}

std::shared_ptr<AudioMixer> soundController::Mixer() { return AudioMixer::Load(kMixerAsset); }

std::shared_ptr<AudioMixerGroup> soundController::EffectsGroup() { return Mixer()->FindGroup("SFX"); }

std::shared_ptr<AudioMixerGroup> soundController::MusicGroup() { return Mixer()->FindGroup("Music"); }

void soundController::Awake() {
    if (Instance && Instance.get() != this) {
        // A copy from a later scene: the first instance stays the one everybody reaches.
        Destroy(&gameObject());
        return;
    }
    // Reached when Instance is empty or already this object, so a new object can take over once
    // the earlier one is gone.
    Instance = this;
    DontDestroyOnLoad(&gameObject());
}

void soundController::PlaySFX(const AudioClipPtr& clip) {
    AudioSource* source = sfx.get();
    // Mute is tested at the moment of the request: a sound asked for while muted is dropped, not
    // held back for later.
    if (!clip || !source || source->mute) return;
    // The clip also becomes the source's current clip, while the one-shot gets a voice of its own,
    // so sounds already running go on.
    source->SetClip(clip);
    source->PlayOneShot(clip);
}

void soundController::PlayManBabble(int index) {
    // Indices start at 1 here and match the number in the field name; the hit sounds below start
    // at 0.
    switch (index) {
        case 1: PlaySFX(manBabble1); break;
        case 2: PlaySFX(manBabble2); break;
        case 3: PlaySFX(manBabble3); break;
        case 4: PlaySFX(manBabble4); break;
        default: break;
    }
}

void soundController::PlayWomanBabble(int index) {
    switch (index) {
        case 1: PlaySFX(womanBabble1); break;
        case 2: PlaySFX(womanBabble2); break;
        case 3: PlaySFX(womanBabble3); break;
        case 4: PlaySFX(womanBabble4); break;
        default: break;
    }
}

void soundController::PlayHitFemale(int index) {
    // The index is one less than the number in the field name: 1 plays hitFemale2 and 2 plays
    // hitFemale3.
    switch (index) {
        case 0: PlaySFX(hitFemale); break;
        case 1: PlaySFX(hitFemale2); break;
        case 2: PlaySFX(hitFemale3); break;
        default: break;
    }
}

void soundController::PlayPeopleHit(int index) {
    // Here the index equals the number in the field name, and 0 stands for the field without a
    // number.
    switch (index) {
        case 0: PlaySFX(peopleHit); break;
        case 1: PlaySFX(peopleHit1); break;
        case 2: PlaySFX(peopleHit2); break;
        default: break;
    }
}

void soundController::SetMute(const Ref<AudioSource>& source, bool mute) {
    if (AudioSource* s = source.get()) s->mute = mute;
}

bool soundController::IsMuted(const Ref<AudioSource>& source) {
    AudioSource* s = source.get();
    // A missing source reads as not muted.
    return s && s->mute;
}

void soundController::MuteAll() {
    MuteSFX();
    MuteMusic();
}

void soundController::ResumeAll() {
    ResumeSFX();
    ResumeMusic();
}

void soundController::ToggleSFX() { SetMute(sfx, !IsMuted(sfx)); }

void soundController::ToggleBGM() { SetMute(backGround, !IsMuted(backGround)); }

void soundController::ToggleAll() {
    // With only the music muted the first call mutes the effects too, and the next one unmutes
    // both.
    if (IsMuted(sfx) && IsMuted(backGround)) ResumeAll();
    else MuteAll();
}

}  // namespace Utils
