/*
 * Declares the manager that stands between the code granting consumables, the player's input and
 * the HUD. The Obtain, Unobtain and Use calls come in through the IConsumablesManager interface
 * and change the ownership flags and the list. Input calls then act on the entry at the active
 * index, and the icons are redrawn from that same list. A flag and the list entry are kept side by
 * side, so a change to one usually needs the other.
 */
#pragma once
// The consumables the player bought from the seller: the carousel on the HUD (active icon in
// the middle, previous and next beside it), switching and starting them, and the x-ray
// glasses' tint with its cooldown. Nothing is saved: each scene starts with none.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/IConsumablesManager.h"
#include "game/frame/IPassengersManager.h"
#include "game/shop/SellableItem.h"

namespace engine {
class AudioSource;
class GameObject;
class Image;
class Label;
class Material;
}  // namespace engine
namespace Frame {
class StateController;
}
namespace Player {
class HandsAnimations;
}

namespace Shop::Consumables {

class ConsumablesManager : public engine::Component, public IConsumablesManager {
public:
    using SellableItemType = Handing::Shop::SellableItems::SellableItemType;

    // Awake publishes this object here, and users such as the grenade and the hammer fetch it from
    // here instead of holding a direct reference.
    std::shared_ptr<ConsumablesManagerSocket> consumablesManagerSocket;
    std::shared_ptr<Passengers::PassengersManagerSocket> passengersManagerSocket;
    // May be left unset; the manager then behaves as if the game were in the regular state.
    engine::Ref<Frame::StateController> stateController;
    // Put on the glasses' icon while they recharge, in whichever slot it is shown.
    std::shared_ptr<engine::Material> grayscaleMaterial;
    // Plays out the hammer, grenade, perfume, mop and wipe; if unset, activating those does
    // nothing.
    engine::Ref<Player::HandsAnimations> handsAnimations;
    engine::Ref<engine::AudioSource> scrollSound;
    std::string xrayGlassesIcon;

private:
    bool hasXrayGlasses = false;
    // Together with canXrayBeActivated this gives the phase of owned glasses: false and true is
    // ready, true and false is tinting, false and false is cooling down.
    bool xrayActive = false;
    bool canXrayBeActivated = false;

public:
    // Length of the tint in seconds.
    float xrayTime = 5.f;
    // Seconds from the end of the tint until the glasses are ready, so with the defaults one use
    // takes 15 s in all.
    float xrayCooldown = 10.f;

private:
    // Set only when the tint goes on; the end of the tint and the cooldown are both derived from
    // it.
    float xrayStartTime = 0.f;

public:
    std::string inspectorHammerIcon;

private:
    bool hasInspectorHammer = false;
    // Separate from hasInspectorHammer, which stays true after use.
    bool inspectorHammerUsed = false;

public:
    std::string ticketsGrenadeIcon;

private:
    bool hasTicketsGrenade = false;
    bool ticketsGrenadeUsed = false;

public:
    std::string perfumeIcon;

private:
    bool hasPerfume = false;

public:
    std::string mopIcon;

private:
    bool hasMop = false;

public:
    std::string wipeIcon;

private:
    bool hasWipe = false;
    bool hasQuantumTape = false;
    // In order of purchase, which is also the scrolling order; the quantum tape is never added.
    std::vector<SellableItemType> ownedConsumables;
    // Position in ownedConsumables, and 0 when fewer than two items are owned.
    int activeConsumableIndex = 0;

public:
    // Whole seconds of cooldown left, shown only while the glasses are the active item.
    engine::Ref<engine::Label> activeConsumableCooldownTMP;
    engine::Ref<engine::GameObject> consumablesControl;
    engine::Ref<engine::Image> activeConsumableImage;
    engine::Ref<engine::Image> previousConsumableImage;
    engine::Ref<engine::GameObject> previousConsumableArrow;
    engine::Ref<engine::Image> nextConsumableImage;
    engine::Ref<engine::GameObject> nextConsumableArrow;
    engine::Ref<engine::Label> scrollConsumablesTMP;

    // Meaningful only for a list that is not empty; the same holds for the next index.
    int PreviousConsumableIndex() const;
    int NextConsumableIndex() const;
    const std::vector<SellableItemType>& OwnedConsumables() const { return ownedConsumables; }
    int ActiveConsumableIndex() const { return activeConsumableIndex; }
    bool XrayActive() const { return xrayActive; }
    bool CanXrayBeActivated() const { return canXrayBeActivated; }
    // Part of the interface so that windows can ask for it without knowing this class.
    bool HasQuantumTape() const override { return hasQuantumTape; }
    bool InspectorHammerUsed() const { return inspectorHammerUsed; }
    bool TicketsGrenadeUsed() const { return ticketsGrenadeUsed; }
    /// The icon of a carousel kind (empty for the others).
    std::string GetConsumableIcon(SellableItemType type) const;

    // ---- IConsumablesManager ------------------------------------------------------------
    void ObtainXrayGlasses() override;
    void UnobtainXrayGlasses() override;
    void ObtainInspectorHammer() override;
    void UnobtainInspectorHammer() override;
    // Called on a hit and not when the swing starts, so a swing that misses leaves the hammer
    // available.
    void UseInspectorHammer() override;
    void ObtainTicketsGrenade() override;
    void UnobtainTicketsGrenade() override;
    void UseTicketsGrenade() override;
    void ObtainPerfume() override;
    void UnobtainPerfume() override;
    void ObtainMop() override;
    void UnobtainMop() override;
    void ObtainWipe() override;
    void UnobtainWipe() override;
    void ObtainQuantumTape() override;
    void UnobtainQuantumTape() override;

    // ---- input ---------------------------------------------------------------------------
    void ActivateConsumable();
    // Only the sign of direction matters, and a call moves by one item.
    void ScrollConsumables(float direction);
    void CancelConsumable();
    void XrayGlassesAction();
    void InspectorHammerAction();
    void TicketsGrenadeAction();
    void PerfumeAction();
    void MopAction();
    void WipeAction();
    void CancelMopAction();
    void CancelWipeAction();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    // Not asked by the individual action methods, which check only their own item's flags;
    // ActivateConsumable asks it for them.
    bool Usable() const;
    void Obtain(SellableItemType type);
    void Unobtain(SellableItemType type);
    // Has to follow any change to ownedConsumables or the active index, since it also keeps that
    // index in range.
    void UpdateConsumableIcons();
    void SetXray(bool on);
};

}  // namespace Shop::Consumables
