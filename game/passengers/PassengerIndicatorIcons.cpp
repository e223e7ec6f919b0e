/*
 * Gives the icons a material and a bounce when a flag is written, and decides each frame whether
 * they may be seen. Update hides the icons itself but leaves showing them to the EnableWhenSeen
 * component, which it switches back on once nothing keeps the passenger busy.
 */
#include "game/passengers/PassengerIndicatorIcons.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/geom/Renderer.h"
#include "game/frame/EnableWhenSeen.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerFight.h"

namespace Passengers {

using namespace engine;

namespace {

// An icon without an animator still gets its material, just no bounce.
void SetIcon(Renderer* icon, const std::shared_ptr<const Material>& mat) {
    if (!icon) return;
    icon->SetMaterial(mat);
    if (Animator* a = icon->gameObject().GetComponent<Animator>()) a->SetTrigger("Bounce");
}

}  // namespace

void PassengerIndicatorIcons::SetPaidIcon(bool isOn) { SetIcon(paidIconRenderer.get(), isOn ? yesPaidMat : noPaidMat); }

void PassengerIndicatorIcons::SetTicketIcon(bool isOn) {
    SetIcon(ticketIconRenderer.get(), isOn ? yesTicketMat : noTicketMat);
}

// Without a live manager or an active passenger there is no dialogue, and one with this passenger
// doesn't count.
bool PassengerIndicatorIcons::InDialogueWithOther() const {
    IPassengersManager* m = engine::LiveInstance(passengersManagerSocket);
    Passenger* active = m ? m->GetActivePassenger() : nullptr;
    return active && active != regularController.get();
}

void PassengerIndicatorIcons::Update() {
    Passenger* p = regularController.get();
    PassengerAI* ai = aiController.get();
    PassengerFight* fight = p ? p->fightController.get() : nullptr;
    const bool busy = InDialogueWithOther() || (ai && (ai->IsFlying() || ai->IsStandingUp())) ||
                      (fight && fight->InFight());
    Utils::EnableWhenSeen* seen = enableWhenSeen.get();
    if (!busy) {
        if (seen && !seen->enabled()) seen->SetEnabled(true);
        return;
    }
    // The component goes off first, so that it doesn't show the icons again while the passenger is
    // busy.
    if (seen) seen->SetEnabled(false);
    if (Renderer* r = paidIconRenderer.get()) r->gameObject().SetActive(false);
    if (Renderer* r = ticketIconRenderer.get()) r->gameObject().SetActive(false);
}

}  // namespace Passengers
