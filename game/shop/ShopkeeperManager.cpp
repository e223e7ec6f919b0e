/*
 * Runs a seller's visit from spawn to removal and keeps the player state, the held countdowns and
 * the HUD in step with it. SpawnShopkeeper picks the factories, wires the events and stores the
 * seller in _shopkeeperInBus, on which the closing, removal and arrow code depend.
 * ActivateShopState and ActivateRegularState open and close the shop, and the events they raise
 * hold and release both the bus's stop wait and the seller's stay. LateUpdate keeps the edge arrow
 * pointed at the seller until RemoveShopkeeper detaches the AI's listeners, destroys the object
 * and resets the HUD.
 */
#include "game/shop/ShopkeeperManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/geom/Renderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/bus/BusStop.h"
#include "game/bus/RouteController.h"
#include "game/frame/StateController.h"
#include "game/frame/StaticUtils.h"
#include "game/shop/SellableItemsFactory.h"
#include "game/shop/Shopkeeper.h"
#include "game/shop/ShopkeeperAI.h"

namespace Shopkeepers {

using engine::Vector3;
using Frame::States;
using Handing::Shop::SellableItems::SellableItemsFactory;

bool IShopkeeperManager::ShopkeeperInInteraction() const {
    const Shopkeeper* s = ShopkeeperInBus().get();
    return s && s->InInteraction();
}

void IShopkeeperManager::RaiseItemTakeEvent(const Frame::EventArgs* e, Handing::Shop::SellableItems::SellableItem*) {
    // The cast yields null when e is null or is not a SellableEventArgs, and the event is still
    // raised with that null.
    OnSellableItemTake.Raise(this, dynamic_cast<const Handing::Shop::SellableItems::SellableEventArgs*>(e));
}

engine::Routine IShopkeeperManager::PlayAlertImageAnimation() {
    co_await engine::NextFrame{};
}

void ShopkeeperManager::Awake() {
    // Published in Awake so that code reaching the manager through the socket can find it before
    // Start runs.
    if (shopkeeperManagerSocket) shopkeeperManagerSocket->Instance = static_cast<IShopkeeperManager*>(this);
    _mainCam = engine::Camera::main();
    if (auto* head = shopkeeperArrowHeadIcon.get()) _arrowHeadImage = head->GetComponent<engine::Image>();
    // The original materials are kept because SetThresholdMaterial overwrites them and needs them
    // to undo the grayscale.
    if (auto* img = thresholdImage.get()) _thresholdImageMaterial = img->material;
    if (auto* bar = thresholdBar.get()) _thresholdBarMaterial = bar->material;
}

void ShopkeeperManager::Start() {
    if (!_mainCam) _mainCam = engine::Camera::main();
    if (auto* sc = stateController.get()) {
        sc->OnRegularState.Add(this, &ShopkeeperManager::HandleRegularState);
        sc->OnDialogueState.Add(this, &ShopkeeperManager::HandleOtherState);
        sc->OnFightState.Add(this, &ShopkeeperManager::HandleOtherState);
        sc->OnShopState.Add(this, &ShopkeeperManager::HandleOtherState);
        sc->OnStunnedState.Add(this, &ShopkeeperManager::HandleOtherState);
    }
    // While the shop is open the bus's stop time is held.
    if (auto* route = routeController.get()) {
        OnShopActivate.Add(route, &Bus::RouteController::PauseStopWait);
        OnShopDeactivate.Add(route, &Bus::RouteController::ResumeStopWait);
    }
}

void ShopkeeperManager::OnDestroy() {
    // Cleared only while it still points here, so a manager that registered later is not dropped
    // when this one ends.
    if (engine::LiveInstance(shopkeeperManagerSocket) == static_cast<IShopkeeperManager*>(this))
        shopkeeperManagerSocket->Instance.reset();
}

// A state left by another path than ActivateRegularState (the shift's end, a catch) still
// closes the seller's side, so the stop and stay countdowns run again.
void ShopkeeperManager::CloseSellerSide() {
    Shopkeeper* s = _shopkeeperInBus.get();
    if (!s || !s->InInteraction()) return;
    s->DeactivateInteraction();
    OnShopDeactivate.Raise();
}

void ShopkeeperManager::HandleRegularState() {
    CloseSellerSide();
    // _uiShown tells whether a seller's panel is wanted, so coming back from a dialogue does not
    // bring up the panel when no seller is there.
    if (_uiShown)
        if (auto* ui = shopkeeperUI.get()) ui->SetActive(true);
}

void ShopkeeperManager::HandleOtherState() {
    // This handler also serves the shop state, where closing would end the interaction that is
    // just being opened. In the other states, such as a fight that starts while the shop is open,
    // the seller's side is closed.
    if (auto* sc = stateController.get(); sc && sc->CurrentState() != States::ShopState) CloseSellerSide();
    if (_uiShown)
        if (auto* ui = shopkeeperUI.get()) ui->SetActive(false);
}

void ShopkeeperManager::ShowUI() {
    _uiShown = true;
    auto* sc = stateController.get();
    // For a seller spawned during a dialogue or a fight the panel stays off for now.
    // HandleRegularState turns it on later because _uiShown is already set.
    if (auto* ui = shopkeeperUI.get()) ui->SetActive(!sc || sc->CurrentState() == States::RegularState);
}

void ShopkeeperManager::SetThresholdMaterial(std::shared_ptr<engine::Material> m) {
    // A null m means restore: each image gets back the material it had in Awake.
    if (auto* img = thresholdImage.get()) img->material = m ? m : _thresholdImageMaterial;
    if (auto* bar = thresholdBar.get()) bar->material = m ? m : _thresholdBarMaterial;
}

bool ShopkeeperManager::IsOptional(const SellableItemsFactory& f) const {
    return isEndless ? f.IsOptionalToSellInEndless() : f.IsOptionalToSell();
}

std::vector<std::shared_ptr<SellableItemsFactory>> ShopkeeperManager::DetermineFactories() const {
    std::vector<std::shared_ptr<SellableItemsFactory>> pool;
    std::vector<std::shared_ptr<SellableItemsFactory>> offers;
    for (const auto& f : sellableItemFactories) {
        if (!f) continue;
        // Optional kinds drop out at their maximum level or once a one-time good is bought.
        // Mandatory kinds drop out only in the second case.
        if (IsOptional(*f)) {
            if (!f->IsMaxLevel() && !f->IsOneAndPurchased()) pool.push_back(f);
        } else if (!f->IsOneAndPurchased()) {
            offers.push_back(f);
        }
    }
    // Mandatory offers are not capped: with 3 slots and 4 of them, all 4 stay and nothing is
    // drawn. With 1 of them, two optional factories are drawn, or fewer if the pool runs out.
    while (static_cast<int>(offers.size()) < sellableItemsSlots && !pool.empty()) {
        const int i = engine::Random::Range(0, static_cast<int>(pool.size()));
        offers.push_back(pool[static_cast<std::size_t>(i)]);
        // Erasing the drawn entry keeps it from being picked again for the same seller.
        pool.erase(pool.begin() + i);
    }
    return offers;
}

// The search follows list order, so the first factory of a type wins if several are listed. The
// returned pointer stays owned by sellableItemFactories.
SellableItemsFactory* ShopkeeperManager::FactoryOf(int type) const {
    for (const auto& f : sellableItemFactories)
        if (f && static_cast<int>(f->ItemType()) == type) return f.get();
    return nullptr;
}

const SellableItemsFactory* ShopkeeperManager::GetAvailableOptionalFactory() const {
    std::vector<const SellableItemsFactory*> candidates;
    const Shopkeeper* s = _shopkeeperInBus.get();
    for (const auto& f : sellableItemFactories) {
        if (!f || !IsOptional(*f) || f->IsMaxLevel() || f->IsOneAndPurchased()) continue;
        // The comparison is by factory, not by item, so a kind whose good was just sold still
        // counts as on the counter while the seller lists its factory.
        bool onCounter = false;
        if (s)
            for (const SellableItemsFactory* own : s->SellableItemsFactories()) onCounter = onCounter || own == f.get();
        if (!onCounter) candidates.push_back(f.get());
    }
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

// While a seller exists no second one is made: its removal would otherwise take the new one.
engine::GameObject* ShopkeeperManager::SpawnShopkeeper(std::optional<Vector3> spawnPos, Bus::Stops::BusStop* startBusStop) {
    if (_shopkeeperInBus) return nullptr;
    // A position given by the caller wins. Otherwise a random spawn location is used, and if the
    // list or the chosen entry is empty the seller appears at the origin.
    if (!spawnPos && !shopkeeperSpawnLocations.empty()) {
        const int i = engine::Random::Range(0, static_cast<int>(shopkeeperSpawnLocations.size()));
        if (auto* t = shopkeeperSpawnLocations[static_cast<std::size_t>(i)].get()) spawnPos = t->position();
    }
    ShowUI();
    SetThresholdMaterial(spriteGrayscaleMaterial);
    engine::GameObject* go = engine::Instantiate(shopkeeperPrefab, spawnPos.value_or(Vector3(0.f)), engine::Quat::identity);
    Shopkeeper* seller = go ? go->GetComponent<Shopkeeper>() : nullptr;
    if (!seller) {
        engine::Debug::LogError("ShopkeeperManager: the seller template has no Shopkeeper");
        if (go) engine::Destroy(go);
        // The panel and the gray material were switched on before the template was instantiated,
        // so this failure path has to undo both.
        HideUI();
        SetThresholdMaterial(nullptr);
        return nullptr;
    }
    ShopkeeperAI* ai = seller->aiController.get();
    seller->OnEnteredBus.Add(this, &ShopkeeperManager::HandleEnteredBus);
    std::vector<SellableItemsFactory*> offers;
    // The raw pointers outlive the temporary vector because sellableItemFactories owns the same
    // factories.
    for (const auto& f : DetermineFactories()) offers.push_back(f.get());
    seller->SetSellableItemsFactories(offers);
    seller->SpawnSellableItems();
    if (ai) {
        // It walks from its stop to the bus on its own agent.
        if (engine::NavMeshAgent* own = ai->OwnAgent()) own->SetEnabled(true);
        ai->SetShadowBus(shadowBus.get());
        // These two pair with the Remove calls in RemoveShopkeeper. While they are attached,
        // opening the shop holds this seller's stay.
        OnShopActivate.Add(ai, &ShopkeeperAI::PauseWaitCoroutine);
        OnShopDeactivate.Add(ai, &ShopkeeperAI::ResumeWaitCoroutine);
    }
    if (startBusStop) {
        Vector3 forward = startBusStop->transform().forward();
        // Flattening keeps the seller upright at a tilted stop. If almost nothing is left of the
        // vector the rotation is skipped, since a zero vector has no direction to normalise.
        forward.y = 0.f;
        if (glm::length(forward) > 1e-5f) go->transform().SetRotation(engine::Quat::LookRotation(glm::normalize(forward)));
    }
    // Stored last, so while SpawnSellableItems runs the manager still reports no seller and
    // GetAvailableOptionalFactory excludes nothing.
    _shopkeeperInBus = seller;
    return go;
}

void ShopkeeperManager::HandleEnteredBus() {
    StartCoroutine(PlayJingle());
}

engine::Routine ShopkeeperManager::PlayJingle() {
    co_await engine::WaitForSeconds(1.f);
    if (auto* jingle = enterBusJingle.get()) jingle->Play();
}

void ShopkeeperManager::ActivateShopState(Shopkeeper* shopkeeper) {
    if (!shopkeeper) return;
    if (auto* sc = stateController.get()) sc->ChangeState(States::ShopState, shopkeeper);
    OnShopActivate.Raise();
}

void ShopkeeperManager::ActivateRegularState() {
    Shopkeeper* s = _shopkeeperInBus.get();
    // With no open shop this does nothing, which lets the expired stay call it without checking
    // first.
    if (!s || !s->InInteraction()) return;
    // The interaction is ended before the state change because HandleRegularState runs
    // CloseSellerSide, which would raise OnShopDeactivate as well for a seller still in
    // interaction.
    s->DeactivateInteraction();
    if (auto* sc = stateController.get()) sc->ChangeState(States::RegularState, nullptr);
    OnShopDeactivate.Raise();
}

void ShopkeeperManager::RemoveShopkeeper() {
    // Done before the seller check, so the HUD is hidden even when there is nobody to remove.
    HideUI();
    Shopkeeper* s = _shopkeeperInBus.get();
    if (!s) return;
    if (ShopkeeperAI* ai = s->aiController.get()) {
        // Detached before the object is destroyed, so later shop events no longer call into this
        // AI.
        OnShopActivate.Remove(ai, &ShopkeeperAI::PauseWaitCoroutine);
        OnShopDeactivate.Remove(ai, &ShopkeeperAI::ResumeWaitCoroutine);
    }
    engine::Destroy(&s->gameObject());
    // Clearing the reference is what allows the next SpawnShopkeeper to succeed. The resets after
    // it keep the next visit from starting with the gray threshold or the alert.
    _shopkeeperInBus.reset();
    SetThresholdMaterial(nullptr);
    _shopkeeperArrowColorAlert = false;
    if (auto* img = _arrowHeadImage.get()) img->color = engine::Color(1.f, 1.f, 1.f, 1.f);
    OnShopkeeperRemoved.Raise();
}

void ShopkeeperManager::HideUI() {
    _uiShown = false;
    if (auto* ui = shopkeeperUI.get()) ui->SetActive(false);
    if (auto* label = timeLabel.get()) label->SetActive(false);
}

void ShopkeeperManager::ActivateShopkeeperTimeUI() {
    // Without a time limit UpdateTimer ends at once and reports nothing, so the label would have
    // no value to show.
    if (shopkeeperStayTime == -1.f) return;
    if (auto* label = timeLabel.get()) label->SetActive(true);
}

void ShopkeeperManager::UpdateShopkeeperTime(float time) {
    if (auto* label = timeTMP.get()) label->SetText(engine::ToString(time));
    // With the default stay of 60 the limit is 20, so the alert starts when 19 is reported. It
    // then holds until the seller is removed.
    if (time < shopkeeperStayTime / 3.f) _shopkeeperArrowColorAlert = true;
}

void ShopkeeperManager::SetPurchasedFlag(bool& flag, bool value, void (Shop::Consumables::IConsumablesManager::*obtain)(),
                                         void (Shop::Consumables::IConsumablesManager::*unobtain)()) {
    // The flag is stored even when no consumables manager is live, in which case neither call is
    // made. An unchanged value is not filtered out: setting true twice calls obtain twice.
    flag = value;
    auto* consumables = engine::LiveInstance(consumablesManagerSocket);
    if (!consumables) return;
    (consumables->*(value ? obtain : unobtain))();
}

using Consumables = Shop::Consumables::IConsumablesManager;
// From here on each setter binds one flag to its matching obtain and unobtain calls, so a further
// one-time good needs all three.
void ShopkeeperManager::SetXrayGlassesPurchased(bool v) {
    SetPurchasedFlag(_xrayGlassesPurchased, v, &Consumables::ObtainXrayGlasses, &Consumables::UnobtainXrayGlasses);
}
void ShopkeeperManager::SetInspectorHammerPurchased(bool v) {
    SetPurchasedFlag(_inspectorHammerPurchased, v, &Consumables::ObtainInspectorHammer, &Consumables::UnobtainInspectorHammer);
}
void ShopkeeperManager::SetTicketsGrenadePurchased(bool v) {
    SetPurchasedFlag(_ticketsGrenadePurchased, v, &Consumables::ObtainTicketsGrenade, &Consumables::UnobtainTicketsGrenade);
}
void ShopkeeperManager::SetPerfumePurchased(bool v) {
    SetPurchasedFlag(_perfumePurchase, v, &Consumables::ObtainPerfume, &Consumables::UnobtainPerfume);
}
void ShopkeeperManager::SetMopPurchased(bool v) {
    SetPurchasedFlag(_mopPurchased, v, &Consumables::ObtainMop, &Consumables::UnobtainMop);
}
void ShopkeeperManager::SetWipePurchased(bool v) {
    SetPurchasedFlag(_wipePurchased, v, &Consumables::ObtainWipe, &Consumables::UnobtainWipe);
}
void ShopkeeperManager::SetQuantumTapePurchased(bool v) {
    SetPurchasedFlag(_quantumTapePurchased, v, &Consumables::ObtainQuantumTape, &Consumables::UnobtainQuantumTape);
}

// ---- edge arrow ---------------------------------------------------------------------------

void ShopkeeperManager::StopScalePulse() {
    if (_scalePulse) StopCoroutine(_scalePulse);
    // The handle is emptied as well, because LateUpdate starts a pulse only when it holds none.
    _scalePulse = {};
}

void ShopkeeperManager::StopColorPulse() {
    if (_colorPulse) StopCoroutine(_colorPulse);
    _colorPulse = {};
}

void ShopkeeperManager::LateUpdate() {
    Shopkeeper* s = _shopkeeperInBus.get();
    if (!s) {
        StopScalePulse();
        return;
    }
    engine::RectTransform* arrow = shopkeeperArrowRectTransform.get();
    engine::GameObject* head = shopkeeperArrowHeadIcon.get();
    engine::Renderer* body = s->MeshRenderer();
    // A missing renderer counts as off screen, so the arrow then stays up even while the seller is
    // in view.
    if (body && engine::Camera::IsVisibleToAnyCamera(body->bounds())) {
        if (arrow) arrow->gameObject().SetActive(false);
        StopScalePulse();
        if (_shopkeeperArrowColorAlert) StopColorPulse();
        // A pulse stopped midway can leave the head at an in-between size, so the size is set back
        // to 1.
        if (head) head->transform().SetLocalScale(Vector3(1.f));
        return;
    }
    engine::Camera* cam = _mainCam.get();
    if (!cam) cam = engine::Camera::main();
    if (!cam || !arrow) return;
    arrow->gameObject().SetActive(true);
    const Vector3 f = cam->transform().forward();
    const Vector3 camPos = cam->transform().position();
    const Vector3 d = s->transform().position() - camPos;
    // Stays 0 when the seller is practically at the camera and no direction can be formed. The
    // left-edge branch then applies.
    float a = 0.f;
    if (glm::length(d) > 1e-5f) {
        // Rounding can push the dot product slightly past 1, for which acos would return NaN.
        const float c = std::clamp(glm::dot(glm::normalize(f), glm::normalize(d)), -1.f, 1.f);
        a = glm::degrees(std::acos(c));
        // acos gives an angle without a side, and the cross product adds it: looking along +z at a
        // seller towards +x gives a positive y, so a stays 90 and the arrow goes to the right
        // edge.
        if (glm::cross(f, d).y < 0.f) a = -a;
    }
    if (a > 0.f) {
        arrow->SetAnchors({1.f, 0.5f}, {1.f, 0.5f});
        _shopkeeperArrowPosMultiplier = -1.f;
        if (head) head->transform().SetLocalRotation(engine::Quat::Euler(0.f, 180.f, 0.f));
    } else {
        arrow->SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
        _shopkeeperArrowPosMultiplier = 1.f;
        if (head) head->transform().SetLocalRotation(engine::Quat::identity);
    }
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    const float centerY = s->CenterPoint() ? s->CenterPoint()->position().y : s->transform().position().y;
    // The seller's height is rounded up to tenths and compared with a point one unit ahead of the
    // camera. A height of 1.23 becomes 1.3; against 1.0 with a sensitivity of 1000 the offset is
    // 300. The screen height cancels out below and matters only for the clamp, which on a
    // 1080-high screen limits the offset to 540 either way.
    float v = (std::ceil(10.f * centerY) * 0.1f - (camPos.y + f.y)) * shopkeeperArrowSensitivity / h;
    v = std::clamp(v, -0.5f, 0.5f);
    arrow->SetAnchoredPosition({0.f, v * h});
    // The arrow grows as the seller gets further behind the camera: up to 60 degrees t is 0, at
    // 120 it is 0.5 and at 180 it is 1. With the default scales that gives 0.6, 0.9 and 1.2.
    const float t = std::clamp((std::abs(a) - 60.f) / 120.f, 0.f, 1.f);
    const float scale = shopkeeperArrowMinScale + t * (shopkeeperArrowMaxScale - shopkeeperArrowMinScale);
    arrow->transform().SetLocalScale(Vector3(_shopkeeperArrowPosMultiplier * scale, scale, 0.f));
    // LateUpdate comes here every frame the seller is off screen, so the handle test keeps a
    // second pulse from starting on top of the first.
    if (!_scalePulse) _scalePulse = StartCoroutine(ScalePulse());
    if (_shopkeeperArrowColorAlert && !_colorPulse) _colorPulse = StartCoroutine(ColorPulse());
}

engine::Routine ShopkeeperManager::ScalePulse() {
    while (true) {
        engine::GameObject* head = shopkeeperArrowHeadIcon.get();
        // The head is looked up again on each round, so the loop ends once it is hidden or gone.
        if (!head || !head->activeInHierarchy()) co_return;
        engine::Ref<engine::Transform> t = &head->transform();
        // Each direction gets half a tick: with the defaults, 0.3 seconds up to 1.3 and 0.3
        // seconds back to 1.
        co_await Utils::StaticUtils::ChangeScale(t, Vector3(arrowHeadAlertTargetScale), arrowHeadAlertTickDuration / 2.f);
        co_await Utils::StaticUtils::ChangeScale(t, Vector3(1.f), arrowHeadAlertTickDuration / 2.f);
    }
}

engine::Routine ShopkeeperManager::ColorPulse() {
    while (true) {
        engine::GameObject* head = shopkeeperArrowHeadIcon.get();
        if (!head || !head->activeInHierarchy() || !_arrowHeadImage) co_return;
        // One tick goes to the alert colour and back to white, the same white that
        // RemoveShopkeeper restores.
        co_await Utils::StaticUtils::ChangeImageColor(_arrowHeadImage, shopkeeperArrowHeadAlertColor,
                                                      arrowHeadAlertTickDuration / 2.f);
        co_await Utils::StaticUtils::ChangeImageColor(_arrowHeadImage, engine::Color(1.f, 1.f, 1.f, 1.f),
                                                      arrowHeadAlertTickDuration / 2.f);
    }
}

}  // namespace Shopkeepers
