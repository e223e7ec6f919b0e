#pragma once
// The placeable-device service: in the hub it turns a chosen device into a ghost that follows
// the aim, puts it on the bus where it may stand, counts upgrades against a limit and keeps the
// layout in the save file; in a route scene it creates each placed device's ride version on the
// bus; everywhere it keeps the unlocked flags.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/frame/IDataPersistance.h"
#include "game/frame/IDataPersistanceManager.h"
#include "game/frame/IHubManager.h"
#include "game/frame/ILocalizationManager.h"
#include "game/frame/IPuttablesManager.h"
#include "game/hub/PuttableData.h"

namespace engine {
class AudioSource;
class Camera;
class GameObject;
class Image;
class Label;
class LocalizeStringEvent;
class Transform;
}  // namespace engine
namespace Frame {
class StateController;
}
namespace Routes {
class Route;
}

namespace Hub {

class PuttableItem;
class PuttableUI;

class PuttablesManager : public engine::Component,
                         public IPuttablesManager,
                         public DataPersistance::IDataPersistance {
public:
    std::shared_ptr<PuttablesManagerSocket> puttablesManagerSocket;
    std::shared_ptr<DataPersistance::DataPersistanceManagerSocket> dataPersistanceManagerSocket;
    std::shared_ptr<HubManagerSocket> hubManagerSocket;
    std::shared_ptr<Localization::LocalizationManagerSocket> localizationManagerSocket;
    engine::Ref<Frame::StateController> stateController;
    /// The interaction ray, off while a ghost exists.
    engine::Ref<engine::Component> interactableRaycast;
    engine::Ref<engine::AudioSource> tooManyUpgradesSound;
    bool isHub = false;
    bool isTutorial = false;
    engine::Ref<engine::GameObject> busObject;
    std::vector<std::shared_ptr<const Routes::Route>> routes;
    int upgradesLimit = 3;
    engine::Ref<engine::Image> upgradesAmountImage;
    engine::Ref<engine::Label> upgradesAmountTMP;
    // The chooser's panel with its day and night rows.
    engine::Ref<engine::Image> choosePuttablePanelImage;
    std::string puttablesPanel, puttablesNightPanel;
    engine::Ref<engine::GameObject> choosePuttableRegularRoutes;
    engine::Ref<engine::GameObject> choosePuttableNightRoutes;
    // The preview of the slot under the pointer.
    engine::Ref<engine::GameObject> choosePuttablePreviewPanel;
    engine::Ref<engine::Image> choosePuttablePreviewImage;
    engine::Ref<engine::Image> choosePuttablePreviewImageLabelBackground;
    std::string decorationLabelBackground, upgradeLabelBackground;
    engine::Ref<engine::Image> choosePuttablePreviewTypeImage;
    std::string decorationIcon, upgradeIcon;
    engine::Ref<engine::LocalizeStringEvent> choosePuttablePreviewNameLocalizeEvent;
    engine::Ref<engine::LocalizeStringEvent> choosePuttablePreviewDescriptionLocalizeEvent;
    engine::Ref<engine::LocalizeStringEvent> choosePuttablePreviewTypeLocalizeEvent;
    std::string decorationTag = "Decoration", upgradeTag = "Upgrade";
    /// A camera other than the main one (tests, a scene's own); the main one when unset.
    engine::Ref<engine::Camera> cameraOverride;

    // IPuttablesManager
    engine::Event<>& OnPuttableGhostSpawned() override { return _onGhostSpawned; }
    engine::Event<>& OnPuttableGhostDestroyed() override { return _onGhostDestroyed; }
    engine::Event<>& OnPuttableGhostPut() override { return _onGhostPut; }
    engine::Event<>& OnUnableToPutPuttable() override { return _onUnableToPut; }
    engine::Event<>& OnPuttableRemoved() override { return _onRemoved; }
    void ActivateDecoratingState() override;
    void ActivateRegularState() override;
    void SpawnPuttableGhost(const std::string& puttablePrefab, PuttableUI* puttableUI, bool isOnFloor,
                            bool ignoreCornersWhenPutting) override;
    void UnlockAllPuttablesTemp() override;
    void UnlockPuttable(const std::string& puttableId) override;
    bool IsPuttableUnlocked(const std::string& puttableId) const override;

    void LoadData(const DataPersistance::GameData& data) override;
    void SaveData(DataPersistance::GameData& data) override;

    /// Registers, fills the device list from the routes' grade lists and sets every flag false
    /// (before any load, whatever the creation order).
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void HandleMainInteraction();
    void CancelPuttingAction();
    void ActivateDecoratingStateAction();
    /// The night rows or the day rows, with the panel's picture to match.
    void ChangeChoosePuttablePanel(bool isNight);
    void HandlePuttableUIPointerEnter(std::shared_ptr<const PuttableData> data);
    void HandlePuttableUIPointerExit(std::shared_ptr<const PuttableData> data);
    /// Adds a chooser slot (the rows make theirs through it).
    void AddPuttableUI(PuttableUI* ui);
    void UpdateUpgradeAmountTMP();
    engine::Routine PlayTooManyUpgradesAnimation();
    /// The put test of the ghost where it is now.
    bool CanPuttableBePut() const;

    PuttableItem* Ghost() const { return _puttableGhostInstance.get(); }
    int UpgradesAmount() const { return _upgradesAmount; }
    int DecorationsAmount() const { return _decorationsAmount; }
    const std::vector<std::shared_ptr<const PuttableData>>& PuttableDatas() const { return _puttableDatas; }
    /// The placed device (hub or ride version) under an id, or none.
    engine::Transform* PlacedDevice(const std::string& id) const;

private:
    engine::Camera* Cam() const;
    bool HubObjectInUse() const;
    std::shared_ptr<const PuttableData> DataOf(const std::string& id) const;
    PuttableUI* SlotOf(const std::string& id) const;
    void AddRoutePuttables(const std::vector<std::string>& paths);
    void FollowAim();
    void Place(const std::string& id, PuttableItem* item, bool isUpgrade);
    void SaveNow();

    engine::Event<> _onGhostSpawned, _onGhostDestroyed, _onGhostPut, _onUnableToPut, _onRemoved;
    std::vector<std::shared_ptr<const PuttableData>> _puttableDatas;
    std::map<std::string, bool> _unlockedPuttables;
    std::vector<engine::Ref<PuttableUI>> _puttableUIs;
    std::map<std::string, engine::Ref<engine::Transform>> _putPuttablesTransforms;
    engine::Ref<PuttableItem> _puttableGhostInstance;
    engine::Ref<PuttableUI> _activePuttableUI;
    bool _isAgainstSurface = false;
    int _upgradesAmount = 0;
    int _decorationsAmount = 0;
};

}  // namespace Hub
