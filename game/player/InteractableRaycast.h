#pragma once
// The player's aim. Each frame in the regular mode it casts a ray from the view camera along its
// forward, finds the interactable under the crosshair, shows its icon, the interact and kick
// buttons and its price, runs hold-to-use objects (key E held for their hold time, then the use
// and the price taken from the bag) and answers the HUD's interact button (a click, which needs
// the price in the bag but takes nothing).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "engine/input/InputActionReference.h"
#include "game/frame/IInteractableRaycast.h"
#include "game/frame/IMoneyManager.h"

namespace engine {
class Animator;
class AudioSource;
class Camera;
class GameObject;
class Image;
class Label;
}  // namespace engine
namespace Frame {
class IInteractable;
}
namespace Bus {
class BusUnit;
}
namespace Passengers {
class Passenger;
}

namespace Player {

class GrabManager;

/// One row of the icon table: the icon of one kind of interactable.
struct TypeSprite {
    /// The kind: the run-time type of the interactable component.
    std::type_index ObjectType = typeid(void);
    /// The icon's sprite name ("GrabIcon" marks the ragdoll bones).
    std::string InteractSprite;
    bool EnableOutline = false;
    /// The row stands for the kind and every kind derived from it.
    bool UseBaseType = false;
    bool UseAdditionalInteractKey = false;
    /// Whether an interactable is of the row's kind or derived from it (set by Of).
    std::function<bool(const Frame::IInteractable&)> IsOfBaseType;

    /// The row of kind T.
    template <class T>
    static TypeSprite Of(std::string sprite, bool useBaseType = false) {
        TypeSprite row;
        row.ObjectType = typeid(T);
        row.InteractSprite = std::move(sprite);
        row.UseBaseType = useBaseType;
        row.IsOfBaseType = [](const Frame::IInteractable& i) { return dynamic_cast<const T*>(&i) != nullptr; };
        return row;
    }
};

class InteractableRaycast : public engine::Component, public IInteractableRaycast {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("moneyManagerSocket", moneyManagerSocket);
        r.Need("mainCamera", mainCamera);
        r.Need("crosshair", crosshair);
        r.Need("interactImage", interactImage);
        r.Need("interactProgress", interactProgress);
        r.Need("interactCostTMP", interactCostTMP);
    }

    /// For the price check and the charge after a hold use.
    std::shared_ptr<MoneyManagerSocket> moneyManagerSocket;
    /// Ray length in world units.
    int maxDistance = 3;

private:
    engine::Ref<engine::GameObject> raycastedObj;
    engine::Ref<Frame::IInteractable> interactableObject;

public:
    /// Origin and direction of the ray.
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Image> crosshair;
    /// Layers the ray can hit.
    int interactableLayer = 0;

private:
    bool isCrosshairActive = false;
    float currentObjTime = 0.f;

public:
    /// The icon table.
    std::vector<TypeSprite> typesData;

private:
    std::map<std::type_index, std::string> typesSprites;
    /// Rows keyed by a base kind, checked when the aimed kind has no row of its own.
    std::vector<TypeSprite> baseTypeRows;
    std::map<std::type_index, bool> typesOutlines;
    std::map<std::type_index, bool> typesUseAdditionalKey;
    std::optional<std::type_index> currentType;

public:
    /// The icon of the aimed kind.
    engine::Ref<engine::Image> interactImage;
    /// The hold progress ring (its fill amount).
    engine::Ref<engine::Image> interactProgress;
    /// The price label and its animator ("NotEnoughMoney").
    engine::Ref<engine::Label> interactCostTMP;
    engine::Ref<engine::Animator> interactionCostLabelAnimator;
    /// Played when the bag holds less than the price.
    engine::Ref<engine::AudioSource> notEnoughMoneySound;

    /// The main interaction (the left mouse button while the mouse turns the view): the same
    /// as the HUD's interact button.
    engine::InputActionReference interactAction;
    /// The bus whose blocked doors keep the grab button hidden; optional.
    engine::Ref<Bus::BusUnit> busUnit;
    /// The ragdolled passenger the grab button acts on; cleared when it is thrown out.
    engine::Ref<Passengers::Passenger> passenger1;
    void ForgetGrabTarget() override { passenger1.reset(); }
    /// The grab service; optional.
    engine::Ref<GrabManager> grabManager;

private:
    bool crosshairAndInteractImageDisabled = false;

public:
    /// What the ray hits now, if it is an interactable.
    Frame::IInteractable* InteractableObject() const { return interactableObject.get(); }
    bool IsCrosshairActive() const { return isCrosshairActive; }
    /// Seconds the hold key has been held on the current hold object.
    float CurrentObjTime() const { return currentObjTime; }
    /// The hiding mode that F1 toggles.
    bool CrosshairAndInteractImageDisabled() const { return crosshairAndInteractImageDisabled; }

    /// The HUD's interact button: uses a click object when the bag holds its price.
    void Interact();
    /// The HUD's grab button: grabs or lets go of the ragdolled passenger under the aim.
    void GrabButtonClicked();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void ActivateCrosshair();
    const std::string* SpriteFor(const Frame::IInteractable& target) const;
    void UpdateGrabButton();
    bool DoorsBlocked() const;
    bool HoldHeld() const;
    void DeactivateCrosshair(bool reset);
    void HoldStep(Frame::IInteractable& target);
    void SetFill(float v);
    IMoneyManager* Money() const;
};

}  // namespace Player
