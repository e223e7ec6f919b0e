/*
 * Carries a device from the chooser to the bus and into the save file. Awake builds the device
 * list from the routes; ghosts and stored layouts are matched to it by id, so it has to run before
 * LoadData. In the hub SpawnPuttableGhost makes a ghost, Update moves and tints it, and then
 * HandleMainInteraction turns it into a placed device or CancelPuttingAction destroys it. Place
 * ties the removal of a hub device to the map, the counters and the save. In a route scene
 * LoadData creates ride versions and SaveData leaves the stored layout alone.
 */
#include "game/hub/PuttablesManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/bus/Route.h"
#include "game/frame/GameData.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StateController.h"
#include "game/hub/PuttableItem.h"
#include "game/hub/PuttableUI.h"

namespace Hub {

void PuttablesManager::Awake() {
    if (puttablesManagerSocket) puttablesManagerSocket->Instance = engine::Ref<IPuttablesManager>(this);
    _upgradesAmount = _decorationsAmount = 0;
    UpdateUpgradeAmountTMP();
    // The regular lists go in first and the Suburbs night list last, so devices found just in the
    // night list stand at the end of the device list.
    for (const auto& route : routes)
        if (route && (route->routeType == Routes::RouteType::Suburbs || route->routeType == Routes::RouteType::Countryside))
            AddRoutePuttables(route->PuttableDatas());
    for (const auto& route : routes)
        if (route && route->routeType == Routes::RouteType::Suburbs) AddRoutePuttables(route->NightPuttableDatas());
}

void PuttablesManager::AddRoutePuttables(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        auto data = engine::Assets::Load<PuttableData>(path);
        if (!data) continue;
        // Two lists may name the same device. It is kept once, because DataOf returns the first
        // entry with an id.
        if (!DataOf(data->id)) _puttableDatas.push_back(data);
        _unlockedPuttables[data->id] = false;
    }
}

void PuttablesManager::Start() {
    if (!isHub) return;
    auto rayOn = [this](bool on) {
        if (auto* ray = interactableRaycast.get()) ray->SetEnabled(on);
    };
    // A spawn turns the ray off; a put or a cancel turns it on again. Replacing a ghost raises
    // just the spawn event, so the ray stays off across the change.
    _onGhostSpawned.AddFor(this, [rayOn] { rayOn(false); });
    _onGhostDestroyed.AddFor(this, [rayOn] { rayOn(true); });
    _onGhostPut.AddFor(this, [rayOn] { rayOn(true); });
}

void PuttablesManager::OnDestroy() {
    // Clears the socket only when it still points here, so another manager that has registered
    // meanwhile keeps its place.
    if (puttablesManagerSocket && puttablesManagerSocket->Instance.get() == this) puttablesManagerSocket->Instance.reset();
}

engine::Camera* PuttablesManager::Cam() const {
    if (auto* c = cameraOverride.get()) return c;
    return engine::Camera::main();
}

// Without a live hub service this answers false, so aiming and putting go on.
bool PuttablesManager::HubObjectInUse() const {
    const IHubManager* hub = engine::LiveInstance(hubManagerSocket);
    return hub && hub->IsHubObjectStateActive();
}

// Linear search that gives nullptr for an id no route listed. LoadData uses this to skip stored
// devices that have no data.
std::shared_ptr<const PuttableData> PuttablesManager::DataOf(const std::string& id) const {
    for (const auto& d : _puttableDatas)
        if (d->id == id) return d;
    return nullptr;
}

PuttableUI* PuttablesManager::SlotOf(const std::string& id) const {
    for (const auto& ref : _puttableUIs)
        if (PuttableUI* ui = ref.get(); ui && ui->DataId() == id) return ui;
    return nullptr;
}

engine::Transform* PuttablesManager::PlacedDevice(const std::string& id) const {
    auto it = _putPuttablesTransforms.find(id);
    return it == _putPuttablesTransforms.end() ? nullptr : it->second.get();
}

void PuttablesManager::AddPuttableUI(PuttableUI* ui) {
    if (!ui) return;
    _puttableUIs.emplace_back(ui);
    ui->OnPointerEnter.AddFor(this, [this](std::shared_ptr<const PuttableData> d) { HandlePuttableUIPointerEnter(d); });
    ui->OnPointerExit.AddFor(this, [this](std::shared_ptr<const PuttableData> d) { HandlePuttableUIPointerExit(d); });
}

void PuttablesManager::ChangeChoosePuttablePanel(bool isNight) {
    if (auto* image = choosePuttablePanelImage.get()) image->sprite = isNight ? puttablesNightPanel : puttablesPanel;
    if (auto* night = choosePuttableNightRoutes.get()) night->SetActive(isNight);
    if (auto* day = choosePuttableRegularRoutes.get()) day->SetActive(!isNight);
}

void PuttablesManager::HandlePuttableUIPointerEnter(std::shared_ptr<const PuttableData> data) {
    if (!data) return;
    auto* strings = engine::LiveInstance(localizationManagerSocket);
    auto localize = [strings](const engine::Ref<engine::LocalizeStringEvent>& label, const std::string& key) {
        // With no string service the label gets an empty reference, so it does not keep the text
        // of the device shown before.
        if (auto* l = label.get()) l->SetStringReference(strings ? strings->GetPuttableItemsString(key) : engine::LocalizedString{});
    };
    if (auto* panel = choosePuttablePreviewPanel.get()) panel->SetActive(true);
    if (auto* bg = choosePuttablePreviewImageLabelBackground.get())
        bg->sprite = data->isUpgrade ? upgradeLabelBackground : decorationLabelBackground;
    if (auto* image = choosePuttablePreviewImage.get()) image->sprite = data->puttableIcon;
    localize(choosePuttablePreviewNameLocalizeEvent, data->puttableNameTag);
    localize(choosePuttablePreviewDescriptionLocalizeEvent, data->puttableDescriptionTag);
    if (auto* type = choosePuttablePreviewTypeImage.get()) type->sprite = data->isUpgrade ? upgradeIcon : decorationIcon;
    localize(choosePuttablePreviewTypeLocalizeEvent, data->isUpgrade ? upgradeTag : decorationTag);
}

void PuttablesManager::HandlePuttableUIPointerExit(std::shared_ptr<const PuttableData>) {
    if (auto* panel = choosePuttablePreviewPanel.get()) panel->SetActive(false);
    // The contents are emptied as well as hidden, so the next device starts from a blank preview.
    for (auto* image : {choosePuttablePreviewImage.get(), choosePuttablePreviewTypeImage.get()})
        if (image) image->sprite.clear();
    for (auto* label : {choosePuttablePreviewNameLocalizeEvent.get(), choosePuttablePreviewDescriptionLocalizeEvent.get(),
                        choosePuttablePreviewTypeLocalizeEvent.get()})
        if (label) label->SetStringReference(engine::LocalizedString{});
}

void PuttablesManager::ActivateDecoratingState() {
    if (auto* s = stateController.get()) s->ChangeState(Frame::States::DecoratingState);
}
void PuttablesManager::ActivateRegularState() {
    if (auto* s = stateController.get()) s->ChangeState(Frame::States::RegularState);
}

// Opens the slots and leaves _unlockedPuttables as it is, so SaveData does not store this unlock.
// A slot whose id is not in the device list is passed over.
void PuttablesManager::UnlockAllPuttablesTemp() {
    for (const auto& ref : _puttableUIs)
        if (PuttableUI* ui = ref.get(); ui && DataOf(ui->DataId())) ui->UnlockPuttable();
}

// Sets the flag and leaves the slot alone; the slot opens at the next LoadData. An unknown id is
// ignored, so it adds no entry that SaveData would write.
void PuttablesManager::UnlockPuttable(const std::string& puttableId) {
    auto it = _unlockedPuttables.find(puttableId);
    if (it != _unlockedPuttables.end()) it->second = true;
}

bool PuttablesManager::IsPuttableUnlocked(const std::string& puttableId) const {
    auto it = _unlockedPuttables.find(puttableId);
    return it != _unlockedPuttables.end() && it->second;
}

void PuttablesManager::UpdateUpgradeAmountTMP() {
    if (auto* label = upgradesAmountTMP.get())
        label->SetText(engine::Format("{0}/{1}", _upgradesAmount, upgradesLimit));
}

// Fades the counter to red and back to white, 0.25 s each way, half a second in all. The label and
// the image fade together, and the wait follows the image.
engine::Routine PuttablesManager::PlayTooManyUpgradesAnimation() {
    const engine::Color red(1.f, 0.f, 0.f, 1.f), white(1.f, 1.f, 1.f, 1.f);
    for (const engine::Color& to : {red, white}) {
        if (auto* label = upgradesAmountTMP.get()) engine::Tweens::ColorTo(label, to, 0.25f);
        if (auto* image = upgradesAmountImage.get()) {
            engine::Tween fade = engine::Tweens::ColorTo(image, to, 0.25f);
            co_await engine::WaitUntil([fade] { return !fade.IsActive(); });
        } else {
            // With no image to wait for, the same time is waited by the clock. Otherwise the white
            // fade would start on the label at once and the red would not show.
            co_await engine::WaitForSeconds(0.25f);
        }
    }
}

void PuttablesManager::SpawnPuttableGhost(const std::string& puttablePrefab, PuttableUI* puttableUI, bool isOnFloor,
                                          bool ignoreCornersWhenPutting) {
    engine::Camera* cam = Cam();
    if (!puttableUI || !cam) return;
    auto data = DataOf(puttableUI->DataId());
    if (!data) return;
    // Checked before the old ghost is touched, so a refusal leaves a current ghost in hand and
    // raises no spawn event. With a limit of 3 the third upgrade may still be taken (2 stand) and
    // the fourth is refused; decorations are not limited.
    if (data->isUpgrade && _upgradesAmount >= upgradesLimit) {
        StartCoroutine(PlayTooManyUpgradesAnimation());
        if (auto* sound = tooManyUpgradesSound.get()) sound->Play();
        return;
    }
    // A replaced ghost goes quietly: the ray stays off for the new one.
    if (PuttableItem* old = _puttableGhostInstance.get()) engine::Destroy(&old->gameObject());
    _puttableGhostInstance.reset();
    const engine::Transform& camT = cam->transform();
    auto* ghost = engine::Instantiate<PuttableItem>(engine::Prefabs::Get(puttablePrefab),
                                                    camT.position() + camT.forward() * 3.f, engine::Quat::identity);
    if (!ghost) {
        engine::Debug::LogError("no placeable-device template \"" + puttablePrefab + "\"");
        return;
    }
    _puttableGhostInstance = ghost;
    // ghostDistance belongs to the instance and can be read only once it exists, so the ghost is
    // created at 3 units and then moved to its own distance.
    ghost->transform().SetPosition(camT.position() + camT.forward() * ghost->ghostDistance);
    ActivateRegularState();
    _activePuttableUI = puttableUI;
    ghost->SetPuttableUI(puttableUI);
    // The caller's two values replace the ones the template carries, and FollowAim and
    // CanPuttableBePut read them from the ghost.
    ghost->SetIsOnFloor(isOnFloor);
    ghost->SetIgnoreCornersWhenPutting(ignoreCornersWhenPutting);
    _onGhostSpawned();
}

void PuttablesManager::Update() {
    if (!isHub) return;
    FollowAim();
}

void PuttablesManager::FollowAim() {
    PuttableItem* ghost = _puttableGhostInstance.get();
    engine::Camera* cam = Cam();
    if (!ghost || !cam || HubObjectInUse()) return;
    // Over the interface the ghost keeps its last pose, tint and surface flag.
    if (auto* events = engine::EventSystem::current(); events && events->IsPointerOverGameObject()) return;
    const engine::Transform& camT = cam->transform();
    engine::Transform& g = ghost->transform();
    // The pose is rebuilt from the camera on each pass, so the surface turn further down does not
    // add up from frame to frame.
    g.SetPosition(camT.position() + camT.forward() * ghost->ghostDistance);
    g.SetRotation(engine::Quat::LookRotation(camT.position() - g.position()));
    engine::RaycastHit hit;
    // Both masks go into one ray, so a blocking object in front of a surface is hit first. The
    // layer test below then refuses it, just as it refuses a miss within ghostDistance.
    const int mask = ghost->puttableLayerMask.value | ghost->puttableBlockingLayersMask.value;
    const bool hitSomething = engine::Physics::Raycast(camT.position(), camT.forward(), hit, ghost->ghostDistance, mask);
    if (!hitSomething || !hit.collider || !ghost->puttableLayerMask.Contains(hit.collider->gameObject().layer())) {
        ghost->SetUnableToPutMaterial();
        _isAgainstSurface = false;
        return;
    }
    // Lifted 0.1 off the surface along its normal. The probes in CanPuttableBePut reach 0.15, so
    // their length has to stay greater than this gap.
    g.SetPosition(hit.point + hit.normal * 0.1f);
    // A floor device turns its up axis to the surface normal, a wall device its forward axis.
    const engine::Vector3 axis = ghost->isOnFloor ? g.up() : g.forward();
    g.SetRotation(engine::Quat::FromToRotation(axis, hit.normal) * g.rotation());
    // Turned upright when it would hang upside down. The hit normals carry a little noise, so an
    // exact comparison with world up would flip floor devices on a flat floor.
    if (glm::dot(g.up(), engine::Vec3::up) < 0.f)
        g.SetRotation(g.rotation() * engine::Quat::AngleAxis(180.f, engine::Vec3::forward));
    _isAgainstSurface = true;
    if (CanPuttableBePut())
        ghost->SetAbleToPutMaterial();
    else
        ghost->SetUnableToPutMaterial();
}

// Tests nine points, a 3 by 3 grid over the box's face: each needs a surface close behind it and
// no other device near it. A ghost that ignores corners passes at once, even in mid-air; one
// without a box collider fails.
bool PuttablesManager::CanPuttableBePut() const {
    PuttableItem* ghost = _puttableGhostInstance.get();
    if (!ghost) return false;
    if (ghost->ignoreCornersWhenPutting) return true;
    auto* box = ghost->GetComponentInChildren<engine::BoxCollider>();
    if (!box) return false;
    const engine::Vector3 s = box->size();
    const engine::Transform& self = transform();
    const engine::Vector3 r = self.right();
    const engine::Vector3 sAxis = ghost->isOnFloor ? self.forward() : self.up();
    const float s2 = ghost->isOnFloor ? s.z : s.y;
    const engine::Transform& g = ghost->transform();
    const engine::Vector3 down = ghost->isOnFloor ? -g.up() : -g.forward();
    for (int a = -1; a <= 1; ++a)
        for (int b = -1; b <= 1; ++b) {
            // The steps -1, 0 and 1 give the near edge, the middle and the far edge. A box 0.4
            // wide with unscaled axes is probed at -0.2, 0 and 0.2.
            const engine::Vector3 local = r * (static_cast<float>(a) * s.x / 2.f) + sAxis * (static_cast<float>(b) * s2 / 2.f);
            const engine::Vector3 p = box->transform().TransformPoint(local);
            // From a box centred on the ghost's origin, 0.1 off the surface, the 0.15 ray reaches
            // the surface with 0.05 to spare. Past an edge it finds nothing and the put is
            // refused.
            if (!engine::Physics::Raycast(p, down, 0.15f, ghost->puttableLayerMask.value)) return false;
            // The ghost's own collider may lie within 0.1 of its probes, so colliders on the
            // ghost's own object do not count.
            for (engine::Collider* c : engine::Physics::OverlapSphere(p, 0.1f, ghost->puttableItemLayerMask.value))
                if (c && &c->gameObject() != &ghost->gameObject()) return false;
        }
    return true;
}

// Enters a hub device in the layout and hooks up what its removal undoes. It lowers the counter on
// removal but does not raise it here: both callers add the matching one themselves, and leaving
// that out would drive the count below zero.
void PuttablesManager::Place(const std::string& id, PuttableItem* item, bool isUpgrade) {
    _putPuttablesTransforms[id] = &item->transform();
    item->OnRemoved.AddFor(this, [this, id] {
        _putPuttablesTransforms.erase(id);
        _onRemoved();
    });
    item->OnRemoved.AddFor(this, [this, isUpgrade] {
        (isUpgrade ? _upgradesAmount : _decorationsAmount) -= 1;
        UpdateUpgradeAmountTMP();
    });
    // SaveData writes what the map holds, so this save relies on the erase above having run;
    // otherwise the removed device would be stored again.
    if (isHub) item->OnRemoved.AddFor(this, [this] { SaveNow(); });
}

void PuttablesManager::HandleMainInteraction() {
    PuttableItem* ghost = _puttableGhostInstance.get();
    if (Menus::PauseMenu::IsPaused || !isHub || HubObjectInUse() || !ghost) return;
    PuttableUI* slot = _activePuttableUI.get();
    // The surface flag is needed beside the put test, because a ghost that ignores corners passes
    // that test with nothing behind it. A refusal keeps the ghost, so the player can aim again.
    if (!(CanPuttableBePut() && _isAgainstSurface) || !slot) {
        _onUnableToPut();
        return;
    }
    auto data = DataOf(slot->DataId());
    if (!data) return;
    engine::Transform& g = ghost->transform();
    // A wall device's forward is the surface normal, so this halves its gap from 0.1 to 0.05.
    g.SetPosition(g.position() - g.forward() * 0.05f);
    Place(data->id, ghost, data->isUpgrade);
    // The world pose is kept while the parent changes, so the local pose SaveData stores is
    // relative to the bus.
    if (auto* bus = busObject.get()) g.SetParent(&bus->transform(), true);
    slot->BlockPuttable();
    _activePuttableUI.reset();
    // Usable from the next frame, so the press that puts the device does not take it off again in
    // the same frame.
    ghost->StartCoroutine(ghost->SetIsInteractable(0.f));
    ghost->SetDefaultMaterial();
    // The ghost itself becomes the placed device. Letting go of it here stops FollowAim from
    // moving it and CancelPuttingAction from destroying it.
    _puttableGhostInstance.reset();
    (data->isUpgrade ? _upgradesAmount : _decorationsAmount) += 1;
    UpdateUpgradeAmountTMP();
    _onGhostPut();
    // Saved last, when the device is in the map and already has its pose under the bus.
    SaveNow();
}

void PuttablesManager::CancelPuttingAction() {
    if (!isActiveAndEnabled() || Menus::PauseMenu::IsPaused || !isHub || HubObjectInUse()) return;
    if (auto* events = engine::EventSystem::current(); events && events->IsPointerOverGameObject()) return;
    // The destroyed event is raised just when there was a ghost, so a repeated cancel stays
    // silent.
    if (PuttableItem* ghost = _puttableGhostInstance.get()) {
        engine::Destroy(&ghost->gameObject());
        _onGhostDestroyed();
    }
    _puttableGhostInstance.reset();
    _activePuttableUI.reset();
}

void PuttablesManager::ActivateDecoratingStateAction() {
    if (!isActiveAndEnabled() || Menus::PauseMenu::IsPaused || HubObjectInUse()) return;
    ActivateDecoratingState();
    CancelPuttingAction();
}

// The layout changed in the hub is kept at once: the routes book and the endless table leave
// the hub without saving.
void PuttablesManager::SaveNow() {
    if (!isHub) return;
    if (auto* saves = engine::LiveInstance(dataPersistanceManagerSocket)) saves->SaveGame();
}

// Takes the flags first, then creates the devices, then turns them. It adds to what already stands
// and to the counters, so it counts on an empty bus.
void PuttablesManager::LoadData(const DataPersistance::GameData& data) {
    if (isTutorial) return;
    for (const auto& [flagId, on] : data.PuttablesUnlocked) {
        // Awake has set the known flags to false, so a stored false brings nothing new. A slot
        // that starts unlocked stays open whatever is stored here.
        if (!on) continue;
        _unlockedPuttables[flagId] = true;
        if (PuttableUI* slot = SlotOf(flagId)) slot->UnlockPuttable();
    }
    engine::Transform* bus = busObject.get() ? &busObject.get()->transform() : nullptr;
    for (const auto& [id, position] : data.PuttablesPositions) {
        auto device = DataOf(id);
        if (!device) continue;
        if (!isHub) {
            engine::GameObject* ride = engine::Instantiate(engine::Prefabs::Get(device->inGamePrefab), bus);
            if (!ride) continue;
            ride->transform().SetLocalPosition(position);
            // Ride versions enter the map too, so the rotation pass below finds them. They get no
            // slot, counter or removal listeners.
            _putPuttablesTransforms[id] = &ride->transform();
            continue;
        }
        engine::GameObject* go = engine::Instantiate(engine::Prefabs::Get(device->puttablePrefab), bus);
        auto* item = go ? go->GetComponent<PuttableItem>() : nullptr;
        if (!item) continue;
        go->transform().SetLocalPosition(position);
        // The limit is not applied to a stored layout. Four stored upgrades with a limit of 3 all
        // stand, the counter shows 4/3, and new ones are refused until two are taken off.
        Place(id, item, device->isUpgrade);
        item->StartCoroutine(item->SetIsInteractable(0.5f));
        if (PuttableUI* slot = SlotOf(id)) {
            slot->BlockPuttable();
            // Through this link Interact frees the slot again when the device is taken off.
            item->SetPuttableUI(slot);
        }
        (device->isUpgrade ? _upgradesAmount : _decorationsAmount) += 1;
        UpdateUpgradeAmountTMP();
    }
    // Rotations are stored in a table of their own, so they are applied once the devices exist. An
    // id with no device is skipped.
    for (const auto& [id, rotation] : data.PuttablesRotations)
        if (engine::Transform* t = PlacedDevice(id)) t->SetLocalRotation(rotation);
}

void PuttablesManager::SaveData(DataPersistance::GameData& data) {
    if (isTutorial) return;
    for (const auto& [id, on] : _unlockedPuttables) data.PuttablesUnlocked[id] = on;
    // The flags are written in any scene but the tutorial; the layout is written in the hub alone,
    // so a ride cannot change it.
    if (!isHub) return;
    // Emptied first, so devices taken off since the last save, and stored ids without data, drop
    // out of the file.
    data.PuttablesPositions.Clear();
    data.PuttablesRotations.Clear();
    for (const auto& [id, ref] : _putPuttablesTransforms)
        if (engine::Transform* t = ref.get()) {
            data.PuttablesPositions[id] = t->localPosition();
            data.PuttablesRotations[id] = t->localRotation();
        }
}

}  // namespace Hub
