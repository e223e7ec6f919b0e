/*
 * Passes the pass's stored fields to OnTaken as one argument object, either straight from Start or
 * from a coroutine that waits for the pause flag to clear.
 */
#include "game/passengers/TravelPassUnit.h"

#include "game/frame/PauseMenu.h"
#include "game/passengers/TravelPassEventArgs.h"

namespace Passengers {

void TravelPassUnit::TriggerTakeAction() {
    // The arguments live on the stack, so the pointer given to OnTaken is valid only during that
    // call.
    const TravelPassEventArgs e(_fullName, _dateOfBirth, _avatarPhoto, _expireDate, _sex, _ageGroup, _passengerType);
    OnTaken(&e);
}

void TravelPassUnit::Start() {
    if (!Menus::PauseMenu::IsPaused)
        TriggerTakeAction();
    else
        StartCoroutine(TakeWhenUnpaused());
}

engine::Routine TravelPassUnit::TakeWhenUnpaused() {
    co_await engine::WaitUntil([] { return !Menus::PauseMenu::IsPaused; });
    TriggerTakeAction();
}

}  // namespace Passengers
