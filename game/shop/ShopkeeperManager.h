/*
 * Holds the scene's seller settings, the record of the current seller and the calls other code
 * makes through IShopkeeperManager. Settings are public fields that interface getters read back,
 * so the seller's AI can work from the interface alone. The private fields carry what must last
 * between frames: the seller, whether its panel is wanted, the alert and the pulse handles. Awake
 * has to run before a seller is spawned, since it saves the materials that the visit replaces and
 * publishes the socket.
 */
#pragma once
// The travelling-seller service of a route scene: it creates the seller with the goods it will
// offer, switches the player into and out of the shop, keeps the price multiplier and the
// one-time purchases, and runs the seller's HUD (panel, remaining time, edge arrow).

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Routine.h"
#include "game/frame/IConsumablesManager.h"
#include "game/frame/IShopkeeperManager.h"

namespace engine {
class AudioSource;
class Camera;
class GameObject;
class Image;
class Label;
class Material;
class RectTransform;
class Transform;
}  // namespace engine
namespace Bus {
class RouteController;
}
namespace Frame {
class StateController;
}

namespace Shopkeepers {

class Shopkeeper;
class ShopkeeperAI;

class ShopkeeperManager : public engine::Component, public IShopkeeperManager {
public:
    // The HUD and sound references are not listed because the methods test them before use, so a
    // scene may leave them empty.
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("routeController", routeController);
        r.Need("stateController", stateController);
        r.Need("shadowBus", shadowBus);
    }

    engine::Prefab shopkeeperPrefab;
    std::shared_ptr<ShopkeeperManagerSocket> shopkeeperManagerSocket;
    std::shared_ptr<Shop::Consumables::ConsumablesManagerSocket> consumablesManagerSocket;
    engine::Ref<Bus::RouteController> routeController;
    engine::Ref<Frame::StateController> stateController;
    float busStopTime = 10.f;
    // Exactly -1 means no limit: the countdown routines end at once and the time label stays off.
    // Another negative value is not treated that way; with -5 the counting loop is skipped and the
    // seller is removed as soon as its countdown starts.
    float shopkeeperStayTime = 60.f;
    // Used only when the caller of SpawnShopkeeper gives no position.
    std::vector<engine::Ref<engine::Transform>> shopkeeperSpawnLocations;
    // Candidates for the seller's place on the bus. The AI takes the nearest in a straight line
    // and skips empty entries.
    std::vector<engine::Ref<engine::Transform>> shopkeeperTargetLocations;
    float busStandOnYPos = 0.f;
    // Passed to the seller's AI at spawn, which needs it to turn places on the real bus into agent
    // destinations.
    engine::Ref<engine::GameObject> shadowBus;
    engine::Ref<engine::Image> thresholdImage;
    engine::Ref<engine::Image> thresholdBar;
    // Worn by the threshold image and bar from a seller's spawn to its removal.
    std::shared_ptr<engine::Material> spriteGrayscaleMaterial;

private:
    // Despite its name it is set as soon as the seller is spawned, before boarding, and it is
    // emptied in RemoveShopkeeper. While it is set, SpawnShopkeeper returns null.
    engine::Ref<Shopkeeper> _shopkeeperInBus;

public:
    int sellableItemsSlots = 3;
    // Owns the factories that the seller refers to by raw pointer, so entries should not be
    // removed while a seller exists. Empty entries are skipped.
    std::vector<std::shared_ptr<SellableItemsFactory>> sellableItemFactories;
    engine::Ref<engine::GameObject> shopkeeperUI;
    engine::Ref<engine::RectTransform> shopkeeperArrowRectTransform;
    float shopkeeperArrowSensitivity = 1.f;
    engine::Ref<engine::GameObject> shopkeeperArrowHeadIcon;
    engine::Color shopkeeperArrowHeadAlertColor{1.f, 0.25f, 0.2f, 1.f};
    float shopkeeperArrowMinScale = 0.6f;
    float shopkeeperArrowMaxScale = 1.2f;

private:
    // Raised by UpdateShopkeeperTime in the last third of the stay. LateUpdate reads it to decide
    // whether the arrow head also pulses in colour.
    bool _shopkeeperArrowColorAlert = false;

public:
    float arrowHeadAlertTargetScale = 1.3f;
    float arrowHeadAlertTickDuration = 0.6f;

private:
    // Gives the arrow's horizontal scale its sign: -1 mirrors it at the right edge, 1 leaves it as
    // drawn at the left.
    float _shopkeeperArrowPosMultiplier = 1.f;

public:
    // The object that is switched on and off, while timeTMP below receives the text.
    engine::Ref<engine::GameObject> timeLabel;
    engine::Ref<engine::Label> timeTMP;

private:
    // Whether the panel is wanted, which can differ from whether it is active: during a dialogue
    // this stays true while the panel is off.
    bool _uiShown = false;

public:
    // This class only stores the value and returns it through PriceMultiplier(); it applies it to
    // no price itself.
    float priceMultiplier = 1.f;

private:
    // These flags are written through SetPurchasedFlag, so that the flag and the consumables
    // manager change together. Writing one directly would skip the obtain or unobtain call.
    bool _xrayGlassesPurchased = false;
    bool _inspectorHammerPurchased = false;
    bool _ticketsGrenadePurchased = false;
    bool _perfumePurchase = false;
    bool _mopPurchased = false;
    bool _wipePurchased = false;
    bool _quantumTapePurchased = false;

public:
    // Chooses which of a factory's two optional settings counts, so the same kind can be optional
    // in one mode and mandatory in the other.
    bool isEndless = false;
    bool isTutorial = false;
    engine::Ref<engine::AudioSource> enterBusJingle;

    // Both the bus's stop wait and the seller's stay hang on this pair, so each activation needs a
    // matching deactivation or they remain held.
    engine::Event<> OnShopActivate;
    engine::Event<> OnShopDeactivate;

    // ---- IShopkeeperManager -------------------------------------------------------------
    engine::Ref<Shopkeeper> ShopkeeperInBus() const override { return _shopkeeperInBus; }
    float BusStopTime() const override { return busStopTime; }
    float ShopkeeperStayTime() const override { return shopkeeperStayTime; }
    // Returns a copy, so a caller can walk the list without being affected by later changes to the
    // field.
    std::vector<engine::Ref<engine::Transform>> ShopkeeperTargetLocations() const override {
        return shopkeeperTargetLocations;
    }
    int SellableItemsSlots() const override { return sellableItemsSlots; }
    float BusStandOnYPos() const override { return busStandOnYPos; }
    float PriceMultiplier() const override { return priceMultiplier; }
    bool IsTutorial() const override { return isTutorial; }

    bool XrayGlassesPurchased() const override { return _xrayGlassesPurchased; }
    void SetXrayGlassesPurchased(bool v) override;
    bool InspectorHammerPurchased() const override { return _inspectorHammerPurchased; }
    void SetInspectorHammerPurchased(bool v) override;
    bool TicketsGrenadePurchased() const override { return _ticketsGrenadePurchased; }
    void SetTicketsGrenadePurchased(bool v) override;
    bool PerfumePurchased() const override { return _perfumePurchase; }
    void SetPerfumePurchased(bool v) override;
    bool MopPurchased() const override { return _mopPurchased; }
    void SetMopPurchased(bool v) override;
    bool WipePurchased() const override { return _wipePurchased; }
    void SetWipePurchased(bool v) override;
    bool QuantumTapePurchased() const override { return _quantumTapePurchased; }
    void SetQuantumTapePurchased(bool v) override;

    engine::GameObject* SpawnShopkeeper(std::optional<engine::Vector3> spawnPos, Bus::Stops::BusStop* startBusStop) override;
    const SellableItemsFactory* GetAvailableOptionalFactory() const override;
    void ActivateRegularState() override;
    void ActivateShopState(Shopkeeper* shopkeeper) override;
    void RemoveShopkeeper() override;
    void UpdateShopkeeperTime(float time) override;
    void ActivateShopkeeperTimeUI() override;
    void HideUI() override;

    /// The offers of one seller: every mandatory kind, then random optional ones up to the slots.
    std::vector<std::shared_ptr<SellableItemsFactory>> DetermineFactories() const;
    /// The factory of this scene that makes goods of `type`, or none.
    SellableItemsFactory* FactoryOf(int type) const;
    bool ShopkeeperArrowColorAlert() const { return _shopkeeperArrowColorAlert; }
    bool UIShown() const { return _uiShown; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    bool IsOptional(const SellableItemsFactory& f) const;
    void ShowUI();
    void SetThresholdMaterial(std::shared_ptr<engine::Material> m);
    void HandleRegularState();
    void HandleOtherState();
    void CloseSellerSide();
    engine::Routine PlayJingle();
    void HandleEnteredBus();
    engine::Routine ScalePulse();
    engine::Routine ColorPulse();
    void StopScalePulse();
    void StopColorPulse();
    void SetPurchasedFlag(bool& flag, bool value, void (Shop::Consumables::IConsumablesManager::*obtain)(),
                          void (Shop::Consumables::IConsumablesManager::*unobtain)());

    engine::Ref<engine::Camera> _mainCam;
    engine::Ref<engine::Image> _arrowHeadImage;
    // An empty handle is what lets LateUpdate start the pulse, so stopping one must also clear it.
    engine::Coroutine _scalePulse;
    engine::Coroutine _colorPulse;
    // The materials found in Awake, put back when SetThresholdMaterial is given null.
    std::shared_ptr<engine::Material> _thresholdImageMaterial;
    std::shared_ptr<engine::Material> _thresholdBarMaterial;
};

}  // namespace Shopkeepers
