/*
 * Lets the player hold a ragdolled passenger by giving one of its bones grabLocation as the
 * location to copy. ToggleGrab starts a hold or, when one is running, ends it whatever target it
 * is given; Update ends it if the passenger disappears. ReleasePassenger clears isGrabbing,
 * currentPassenger and grabbedBone together.
 */
#include "game/player/GrabManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/bus/BusUnit.h"
#include "game/frame/SoundController.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/passengers/RagdollBone.h"
#include "game/player/UIManager.h"

namespace Player {

void GrabManager::ToggleGrab(Passengers::Passenger* target) {
    if (Utils::soundController* s = Utils::soundController::Instance.get()) s->PlayClickButton();
    if (isGrabbing) {
        ReleasePassenger();
        return;
    }
    currentPassenger = target;
    Passengers::PassengerRagdollController* ragdoll = target ? target->ragdollController.get() : nullptr;
    if (ragdoll && ragdoll->RagdollEnabled() && target->IsInBus()) GrabPassenger(*target);
}

void GrabManager::Update() {
    if (isGrabbing && !currentPassenger) ReleasePassenger();
}

void GrabManager::GrabPassenger(Passengers::Passenger& passenger) {
    if (Passengers::PassengerFight* fight = passenger.fightController.get()) fight->SetIsKnockedOut();
    passenger.SetBoneHasBeenInteracted(true);
    Passengers::RagdollBone* bone = nullptr;
    if (Passengers::PassengerRagdollController* ragdoll = passenger.ragdollController.get())
        for (const engine::Ref<Passengers::RagdollBone>& b : ragdoll->RagdollBones()) {
            Passengers::RagdollBone* candidate = b.get();
            if (!candidate) continue;
            const std::string& name = candidate->gameObject().name();
            // The first match in the order of RagdollBones wins, and the search is case-sensitive:
            // with Spine1 listed ahead of Hips, Spine1 is taken.
            if (name.find("Hips") != std::string::npos || name.find("Spine") != std::string::npos) {
                bone = candidate;
                break;
            }
        }
    if (bone) {
        bone->SetLocationToCopy(grabLocation.get());
        grabbedBone = bone;
        isGrabbing = true;
    }
    // Blocked, broken or already open doors stay as they are.
    if (Bus::BusUnit* bus = busUnit.get()) bus->OpenDoors(false);
}

// Update also calls this with the passenger already destroyed, so each reference is checked before
// use. isGrabbing has to be cleared even then, or Update would call this again every frame.
void GrabManager::ReleasePassenger() {
    if (Passengers::RagdollBone* bone = grabbedBone.get()) bone->SetLocationToCopy(nullptr);
    if (Passengers::Passenger* p = currentPassenger.get()) {
        if (Passengers::PassengerFight* fight = p->fightController.get()) fight->UnsetIsKnockedOut();
        p->SetBoneHasBeenInteracted(false);
    }
    if (UIManager* hud = UIManager::instance.get()) hud->HideGrabButton();
    currentPassenger.reset();
    grabbedBone.reset();
    isGrabbing = false;
}

void GrabManager::Awake() {
    Frame::IGrabManager::instance = static_cast<Frame::IGrabManager*>(this);
}

void GrabManager::OnDestroy() {
    // The shared instance is cleared if it is still this manager, so a newer one that registered
    // itself in Awake stays in place.
    if (Frame::IGrabManager::instance.get() == static_cast<Frame::IGrabManager*>(this)) Frame::IGrabManager::instance.reset();
}

}  // namespace Player
