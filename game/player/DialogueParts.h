#pragma once
// What the dialogue's files share (DialogueController.cpp and its cash, card, travel-pass and
// ticket files): the sounds, the HUD, a passenger's hand collider and two small setters. Only
// those files include it.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "game/frame/SoundController.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerHand.h"
#include "game/player/UIManager.h"

namespace Player::DialogueParts {

inline Utils::soundController* Sounds() { return Utils::soundController::Instance.get(); }

inline void Click() {
    if (auto* s = Sounds()) s->PlayClickButton();
}

inline UIManager* Hud() { return UIManager::instance.get(); }

inline void HandCollider(Passengers::Passenger* p, bool on) {
    if (!p) return;
    if (Passengers::PassengerHand* hand = p->GetPassengerHand()) {
        if (on) hand->TurnOnCollider();
        else hand->TurnOffCollider();
    }
}

inline void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}

inline void Write(const engine::Ref<engine::Label>& l, int value) {
    if (auto* label = l.get()) label->SetText(std::to_string(value));
}

}  // namespace Player::DialogueParts
