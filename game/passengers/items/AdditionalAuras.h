/*
 * Declares three items on a common aura base that differ in how they choose to switch and what
 * they sound like. The base offers hooks around switching, which the items override, and each
 * Update drives the decisions. The speaker uses fixed chances; the guitar and the baby keep
 * running chances next to their initial values and increments. Factories fill in the holder's
 * components where an item needs them.
 */
#pragma once
// The three noisy items and their factories: the speaker plays its clips in turn, the guitar is
// played in a playing pose, the baby weakens its holder and cries.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/passengers/PassengerAdditionalItemsFactory.h"
#include "game/passengers/items/AuraAdditionalItem.h"

namespace Passengers {
class PassengerAnimations;
class PassengerFight;
}  // namespace Passengers

namespace Passengers::AdditionalItems {

class AdditionalSpeaker : public AuraAdditionalItem {
public:
    std::vector<engine::AudioClipPtr> noisesClips;

private:
    // Clips not yet played in the current round; refilled from noisesClips when empty.
    std::vector<engine::AudioClipPtr> _remainingClips;

public:
    // Probability from 0 to 1, drawn once per decision cooldown while the speaker is off.
    float turnOnChance = 0.f;
    // Probability from 0 to 1, drawn after each clip; at 0 this draw never switches the speaker
    // off.
    float turnOffAfterNoiseChance = 0.f;

    void Update() override;

protected:
    void StartNoise() override;

private:
    engine::Routine PlayNoises();
};

class AdditionalGuitar : public AuraAdditionalItem {
public:
    // Local pose while playing, with the rotation in Euler degrees.
    engine::Vector3 playingPosition{0.f};
    engine::Vector3 playingRotation{0.f};

private:
    // Resting pose, valid from BeforeSwitchOn until BeforeSwitchOff puts it back.
    engine::Vector3 _basePos{0.f};
    engine::Vector3 _baseRot{0.f};

public:
    std::vector<engine::AudioClipPtr> noisesClips;
    engine::Ref<PassengerAnimations> passengerAnimationsController;

private:
    // Current chance, set in Start from initialTurnOnChance and handed to each draw together with
    // its increment.
    float _turnOnChance = 0.f;

public:
    float initialTurnOnChance = 0.f;
    float turnOnChanceIncrement = 0.f;

private:
    // Kept apart from the chance to switch on, so each direction has its own running value.
    float _turnOffChance = 0.f;

public:
    float initialTurnOffChance = 0.f;
    float turnOffChanceIncrement = 0.f;

    float TurnOnChance() const { return _turnOnChance; }
    void Start() override;
    void Update() override;

protected:
    void BeforeSwitchOn() override;
    void BeforeSwitchOff() override;
    void StartNoise() override;
};

class AdditionalBaby : public AuraAdditionalItem {
public:
    // Divides the holder's aggressiveness threshold; the default of 1 leaves it as it is.
    float aggressivenessDivisor = 1.f;
    // Multiplies the holder's maximum health, so a value below 1 lowers it and one above 1 raises
    // it.
    float healthMultiplier = 1.f;
    // Filled in by AdditionalBabyFactory; needed only for the initial effect.
    engine::Ref<PassengerFight> passengerFightController;

private:
    float _turnOnChance = 0.f;

public:
    float initialTurnOnChance = 0.f;
    float turnOnChanceIncrement = 0.f;

private:
    float _turnOffChance = 0.f;

public:
    float initialTurnOffChance = 0.f;
    float turnOffChanceIncrement = 0.f;

    void Awake() override;
    void Start() override;
    void ApplyInitialEffect() override;
    void Update() override;

protected:
    void StartNoise() override;
};

class AdditionalSpeakerFactory : public PassengerAdditionalItemsFactory {};
class AdditionalGuitarFactory : public PassengerAdditionalItemsFactory {
protected:
    void StoreHolderParts(PassengerAdditionalItem& item, Passenger& holder) const override;
};
class AdditionalBabyFactory : public PassengerAdditionalItemsFactory {
protected:
    void StoreHolderParts(PassengerAdditionalItem& item, Passenger& holder) const override;
};

}  // namespace Passengers::AdditionalItems
