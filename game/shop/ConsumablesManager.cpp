/*
 * Keeps the list of owned consumables and turns input into actions on the active one. Obtaining,
 * using or losing an item edits the list and then refreshes the icons, which also brings the
 * active index back into range. Activation hands most items over to the hands' animations, while
 * the x-ray glasses are run here: SetXray switches the tint and Update times its end and the
 * cooldown. Other code reaches the manager through a shared socket that is filled in Awake and
 * emptied in OnDestroy.
 */
#include "game/shop/ConsumablesManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/bus/BreakableWindow.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StateController.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerMaterial.h"
#include "game/player/HandsAnimations.h"

namespace Shop::Consumables {

using Type = Handing::Shop::SellableItems::SellableItemType;

void ConsumablesManager::Awake() {
    if (consumablesManagerSocket) consumablesManagerSocket->Instance = static_cast<IConsumablesManager*>(this);
    // With nothing owned yet, this hides the carousel from the start.
    UpdateConsumableIcons();
}

void ConsumablesManager::OnDestroy() {
    // The socket is cleared only if it still points here, so that a manager registered since then
    // is not wiped out by the end of this one.
    if (engine::LiveInstance(consumablesManagerSocket) == static_cast<IConsumablesManager*>(this))
        consumablesManagerSocket->Instance.reset();
}

// Wraps round at the start: with three items, index 0 gives 2. Callers must make sure the list is
// not empty, as it would give -1 here.
int ConsumablesManager::PreviousConsumableIndex() const {
    const int n = static_cast<int>(ownedConsumables.size());
    return activeConsumableIndex == 0 ? n - 1 : activeConsumableIndex - 1;
}

// Wraps round at the end: with three items, index 2 gives 0. With two items this and the previous
// index are the same, so both side icons show the same item.
int ConsumablesManager::NextConsumableIndex() const {
    const int n = static_cast<int>(ownedConsumables.size());
    return activeConsumableIndex == n - 1 ? 0 : activeConsumableIndex + 1;
}

std::string ConsumablesManager::GetConsumableIcon(Type type) const {
    switch (type) {
        case Type::XrayGlasses: return xrayGlassesIcon;
        case Type::InspectorHammer: return inspectorHammerIcon;
        case Type::TicketsGrenade: return ticketsGrenadeIcon;
        case Type::Perfume: return perfumeIcon;
        case Type::Mop: return mopIcon;
        case Type::Wipe: return wipeIcon;
        default: return {};
    }
}

// Adds to the end without looking for duplicates, so the active index still points at the same
// item.
void ConsumablesManager::Obtain(Type type) {
    ownedConsumables.push_back(type);
    UpdateConsumableIcons();
}

// Removes only the first entry of the type. A type that is not in the list is no error, which lets
// an item be taken away after its use has already removed it.
void ConsumablesManager::Unobtain(Type type) {
    auto it = std::find(ownedConsumables.begin(), ownedConsumables.end(), type);
    if (it != ownedConsumables.end()) ownedConsumables.erase(it);
    UpdateConsumableIcons();
}

void ConsumablesManager::ObtainXrayGlasses() {
    hasXrayGlasses = true;
    // New glasses are ready at once, with no cooldown to wait for.
    canXrayBeActivated = true;
    Obtain(Type::XrayGlasses);
}
void ConsumablesManager::UnobtainXrayGlasses() {
    hasXrayGlasses = false;
    canXrayBeActivated = false;
    Unobtain(Type::XrayGlasses);
}
void ConsumablesManager::ObtainInspectorHammer() {
    hasInspectorHammer = true;
    Obtain(Type::InspectorHammer);
}
void ConsumablesManager::UnobtainInspectorHammer() {
    hasInspectorHammer = false;
    Unobtain(Type::InspectorHammer);
}
// Leaves hasInspectorHammer set; the used flag is what makes InspectorHammerAction refuse from now
// on.
void ConsumablesManager::UseInspectorHammer() {
    inspectorHammerUsed = true;
    Unobtain(Type::InspectorHammer);
}
void ConsumablesManager::ObtainTicketsGrenade() {
    hasTicketsGrenade = true;
    Obtain(Type::TicketsGrenade);
}
void ConsumablesManager::UnobtainTicketsGrenade() {
    hasTicketsGrenade = false;
    Unobtain(Type::TicketsGrenade);
}
// Called as the grenade object is enabled, so the icon is gone before the grenade has left the
// hand.
void ConsumablesManager::UseTicketsGrenade() {
    ticketsGrenadeUsed = true;
    Unobtain(Type::TicketsGrenade);
}
void ConsumablesManager::ObtainPerfume() {
    hasPerfume = true;
    Obtain(Type::Perfume);
}
void ConsumablesManager::UnobtainPerfume() {
    hasPerfume = false;
    Unobtain(Type::Perfume);
}
void ConsumablesManager::ObtainMop() {
    hasMop = true;
    Obtain(Type::Mop);
}
void ConsumablesManager::UnobtainMop() {
    hasMop = false;
    Unobtain(Type::Mop);
}
void ConsumablesManager::ObtainWipe() {
    hasWipe = true;
    Obtain(Type::Wipe);
}
void ConsumablesManager::UnobtainWipe() {
    hasWipe = false;
    Unobtain(Type::Wipe);
}

// Windows built later read the flag when they start.
void ConsumablesManager::ObtainQuantumTape() {
    // The tape is a passive item: it gets no place in the list and no icon, and works through the
    // flag and the windows alone.
    hasQuantumTape = true;
    for (auto* w : engine::FindObjectsOfType<Bus::Windows::BreakableWindow>(true)) w->UnsetIsHold();
}
void ConsumablesManager::UnobtainQuantumTape() {
    hasQuantumTape = false;
    for (auto* w : engine::FindObjectsOfType<Bus::Windows::BreakableWindow>(true)) w->SetIsHold();
}

// Gate for starting and scrolling: the component is enabled, the game is not paused and something
// is owned. A missing state controller counts as the regular state.
bool ConsumablesManager::Usable() const {
    if (!enabled() || Menus::PauseMenu::IsPaused || ownedConsumables.empty()) return false;
    const Frame::StateController* sc = stateController.get();
    return !sc || sc->CurrentState() == Frame::States::RegularState;
}

void ConsumablesManager::ActivateConsumable() {
    if (!Usable()) return;
    // Puts the mop and the wipe away first, so that neither stays out while another item starts.
    CancelConsumable();
    // The index is valid here because Usable rules out an empty list and UpdateConsumableIcons
    // clamps the index after each change to the list.
    switch (ownedConsumables[static_cast<std::size_t>(activeConsumableIndex)]) {
        case Type::XrayGlasses: XrayGlassesAction(); break;
        case Type::InspectorHammer: InspectorHammerAction(); break;
        case Type::TicketsGrenade: TicketsGrenadeAction(); break;
        case Type::Perfume: PerfumeAction(); break;
        case Type::Mop: MopAction(); break;
        case Type::Wipe: WipeAction(); break;
        default: break;
    }
}

void ConsumablesManager::XrayGlassesAction() {
    // canXrayBeActivated is false both during the tint and during the cooldown, so a second press
    // cannot restart the timer.
    if (hasXrayGlasses && canXrayBeActivated) SetXray(true);
}
void ConsumablesManager::InspectorHammerAction() {
    if (hasInspectorHammer && !inspectorHammerUsed)
        if (auto* hands = handsAnimations.get()) hands->InspectorHammer();
}
void ConsumablesManager::TicketsGrenadeAction() {
    if (hasTicketsGrenade && !ticketsGrenadeUsed)
        if (auto* hands = handsAnimations.get()) hands->TicketsGrenade();
}
void ConsumablesManager::PerfumeAction() {
    if (hasPerfume)
        if (auto* hands = handsAnimations.get()) hands->Perfume();
}
void ConsumablesManager::MopAction() {
    if (hasMop)
        if (auto* hands = handsAnimations.get()) hands->Mop(true);
}
void ConsumablesManager::WipeAction() {
    if (hasWipe)
        if (auto* hands = handsAnimations.get()) hands->Wipe(true);
}
void ConsumablesManager::CancelMopAction() {
    if (auto* hands = handsAnimations.get()) hands->Mop(false);
}
void ConsumablesManager::CancelWipeAction() {
    if (auto* hands = handsAnimations.get()) hands->Wipe(false);
}

// Unlike Usable, this does not ask for the regular state, so a mop or wipe in use can still be
// stopped in other states.
void ConsumablesManager::CancelConsumable() {
    if (!enabled() || Menus::PauseMenu::IsPaused || ownedConsumables.empty()) return;
    CancelMopAction();
    CancelWipeAction();
}

void ConsumablesManager::ScrollConsumables(float direction) {
    if (!Usable() || ownedConsumables.size() < 2) return;
    CancelConsumable();
    if (auto* s = scrollSound.get()) s->Play();
    // A positive direction goes to the previous item; zero or a negative one goes to the next.
    activeConsumableIndex = direction > 0.f ? PreviousConsumableIndex() : NextConsumableIndex();
    UpdateConsumableIcons();
}

void ConsumablesManager::UpdateConsumableIcons() {
    const int n = static_cast<int>(ownedConsumables.size());
    // Must run before any icon is looked up, since a removal can leave the index past the end.
    // With three items and the last one active, removing one leaves n = 2 and the index moves from
    // 2 to 1.
    if (n < 2) activeConsumableIndex = 0;
    else if (activeConsumableIndex >= n) activeConsumableIndex = n - 1;
    if (auto* control = consumablesControl.get()) control->SetActive(n > 0);
    if (n > 0)
        if (auto* img = activeConsumableImage.get())
            img->sprite = GetConsumableIcon(ownedConsumables[static_cast<std::size_t>(activeConsumableIndex)]);
    const bool several = n > 1;
    if (auto* l = scrollConsumablesTMP.get()) l->gameObject().SetActive(several);
    if (auto* img = previousConsumableImage.get()) img->gameObject().SetActive(several);
    if (auto* img = nextConsumableImage.get()) img->gameObject().SetActive(several);
    if (auto* a = previousConsumableArrow.get()) a->SetActive(several);
    if (auto* a = nextConsumableArrow.get()) a->SetActive(several);
    // Leaving here for fewer than two items keeps the wrapped indices below from being used on an
    // empty list.
    if (!several) return;
    if (auto* img = previousConsumableImage.get())
        img->sprite = GetConsumableIcon(ownedConsumables[static_cast<std::size_t>(PreviousConsumableIndex())]);
    if (auto* img = nextConsumableImage.get())
        img->sprite = GetConsumableIcon(ownedConsumables[static_cast<std::size_t>(NextConsumableIndex())]);
}

// Passengers who board while the tint is on stay untinted; the one being served is left alone.
void ConsumablesManager::SetXray(bool on) {
    auto* passengers = engine::LiveInstance(passengersManagerSocket);
    if (passengers)
        for (engine::GameObject* go : passengers->PassengersInBus()) {
            auto* p = go ? go->GetComponent<Passengers::Passenger>() : nullptr;
            if (!p) continue;
            Passengers::PassengerMaterial* m = p->materialController.get();
            if (!m) continue;
            // Switching off covers passengers in an interaction too, so one tinted earlier does
            // not keep the tint because service has begun since.
            if (!on) m->UnsetXrayMaterial(true);
            else if (!p->InInteraction()) m->SetXrayMaterial();
        }
    // The state and the timer change even when no passengers manager is found, so the glasses are
    // still spent and have to recharge.
    xrayActive = on;
    if (on) {
        canXrayBeActivated = false;
        xrayStartTime = engine::Time::time;
    }
}

// Runs the glasses through tint, cooldown and ready. With the defaults and a start at t = 100, the
// tint ends just after 105 and the glasses are ready again just after 115.
void ConsumablesManager::Update() {
    if (!hasXrayGlasses) return;
    const float now = engine::Time::time;
    if (xrayActive) {
        if (now - xrayStartTime > xrayTime) SetXray(false);
        return;
    }
    if (canXrayBeActivated) return;
    // Counted from the planned end of the tint, start plus xrayTime, so no separate end time is
    // stored.
    const float sinceEnd = now - xrayStartTime - xrayTime;
    const int n = static_cast<int>(ownedConsumables.size());
    auto shows = [&](int i) { return n > 0 && ownedConsumables[static_cast<std::size_t>(i)] == Type::XrayGlasses; };
    if (sinceEnd > xrayCooldown) {
        canXrayBeActivated = true;
        for (engine::Image* img : {activeConsumableImage.get(), previousConsumableImage.get(), nextConsumableImage.get()})
            if (img && img->material == grayscaleMaterial) img->material = nullptr;
        if (auto* label = activeConsumableCooldownTMP.get()) label->gameObject().SetActive(false);
        return;
    }
    // Worked out anew in each frame of the cooldown, because scrolling or a change to the list can
    // move the glasses to another slot.
    const bool activeIsGlasses = n > 0 && shows(activeConsumableIndex);
    if (auto* img = activeConsumableImage.get()) img->material = activeIsGlasses ? grayscaleMaterial : nullptr;
    if (auto* label = activeConsumableCooldownTMP.get()) {
        label->gameObject().SetActive(activeIsGlasses);
        // Rounded up so that the label does not show 0 while time is left: 3.2 s into a cooldown
        // of 10 leaves 6.8, shown as 7.
        if (activeIsGlasses) label->SetText(engine::ToString(static_cast<int>(std::ceil(xrayCooldown - sinceEnd))));
    }
    if (n > 1) {
        if (auto* img = previousConsumableImage.get()) img->material = shows(PreviousConsumableIndex()) ? grayscaleMaterial : nullptr;
        if (auto* img = nextConsumableImage.get()) img->material = shows(NextConsumableIndex()) ? grayscaleMaterial : nullptr;
    }
}

}  // namespace Shop::Consumables
