// Placing devices on the bus: the aim and put tests, the upgrade limit and its counter, the
// ghost's events, the unlocked flags, and the layout in the save file in the hub and on a ride.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/camera/Camera.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/bus/Route.h"
#include "engine/io/DataPath.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/frame/DataPersistanceManager.h"
#include "game/frame/FileDataHandler.h"
#include "game/frame/GameData.h"
#include "game/frame/IDataPersistanceManager.h"
#include "game/frame/LocalizationManager.h"
#include "game/hub/PuttableItem.h"
#include "game/hub/PuttableUI.h"
#include "game/hub/PuttablesManager.h"

using namespace engine;

namespace {

// Three separate layers: the aim may rest on the first, is stopped by the second, and devices are
// found near each other on the third.
constexpr int kSurface = 8, kBlocking = 9, kItems = 10;

// Stands in for the save service and counts the requests without touching a file.
struct CountingSaves : Component, DataPersistance::IDataPersistanceManager {
    int saves = 0;
    void NewGame() override {}
    void LoadGame() override {}
    void SaveGame() override { ++saves; }
};

GameObject* MakeDevice(const std::string& name, bool ignoreCorners) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(kItems);
    // A 0.4 cube puts the outer probes of CanPuttableBePut 0.2 from the centre, the number the
    // edge and neighbour tests build on.
    go->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
    auto* item = go->AddComponent<Hub::PuttableItem>();
    item->puttableLayerMask = LayerMask::Layer(kSurface);
    item->puttableBlockingLayersMask = LayerMask::Layer(kBlocking);
    item->puttableItemLayerMask = LayerMask::Layer(kItems);
    // Longer than the distance from AimAt's camera to its target, about 2.24, so the ray reaches
    // the table.
    item->ghostDistance = 5.f;
    item->ignoreCornersWhenPutting = ignoreCorners;
    return go;
}

// Builds a small world with a table to put devices on, a bus that becomes their parent, a camera
// and a manager. The manager stays inactive until Begin, so a test can set its fields before Awake
// reads them.
struct PuttablesTest : testing::Test {
    // The process id in the folder name keeps test programs running side by side out of each
    // other's files.
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("puttables_" + std::to_string(::getpid()));
    std::filesystem::path oldRoot = Assets::root();
    World world;
    std::shared_ptr<Hub::PuttablesManagerSocket> socket = std::make_shared<Hub::PuttablesManagerSocket>();
    GameObject* table = nullptr;
    GameObject* bus = nullptr;
    Camera* cam = nullptr;
    Label* counter = nullptr;
    Hub::PuttablesManager* manager = nullptr;
    std::vector<Hub::PuttableUI*> slots;  // u1..u4, deco, edge-free deco

    // Writes one device's data file and registers its hub and ride templates under the names given
    // in that file. The key decides the rest: key u1 gives TestPuttable_u1, TestRide_u1, icon_u1
    // and u1_Name.
    void Device(const std::string& key, bool upgrade, bool initiallyUnlocked = false) {
        std::ofstream(root / "data" / "devices" / (key + ".json"))
            << R"({"id": ")" << key << R"(", "puttableNameTag": ")" << key << R"(_Name", "puttableDescriptionTag": ")"
            << key << R"(_Description", "puttableIcon": "icon_)" << key << R"(", "puttablePrefab": "TestPuttable_)" << key << R"(", "inGamePrefab": "TestRide_)"
            << key << R"(", "isUpgrade": )" << (upgrade ? "true" : "false") << R"(, "initiallyUnlocked": )"
            << (initiallyUnlocked ? "true" : "false") << "}";
        const bool ignoreCorners = key == "free";
        Prefabs::Register("TestPuttable_" + key, [key, ignoreCorners] {
            GameObject* go = MakeDevice("hub " + key, ignoreCorners);
            go->GetComponent<Hub::PuttableItem>()->inGamePrefab = "TestRide_" + key;
            return go;
        });
        Prefabs::Register("TestRide_" + key, [key] { return GameObject::Create("ride " + key); });
    }

    PuttablesTest() {
        std::filesystem::create_directories(root / "data" / "devices");
        Assets::SetRoot(root);
        for (const char* k : {"u1", "u2", "u3", "u4"}) Device(k, true);
        Device("deco", false, true);
        Device("free", false);
        auto route = std::make_shared<Routes::Route>();
        // Awake takes the regular lists of Suburbs and Countryside routes, so this one route
        // supplies all six devices, one for each grade.
        route->routeType = Routes::RouteType::Suburbs;
        route->ePuttableData = "devices/u1";
        route->dPuttableData = "devices/u2";
        route->cPuttableData = "devices/u3";
        route->bPuttableData = "devices/u4";
        route->aPuttableData = "devices/deco";
        route->sPuttableData = "devices/free";

        table = GameObject::Create("table");
        table->SetLayer(kSurface);
        // Centred on the origin, so the top lies at y 0.05 and the edges at 1 and -1 in x and z.
        // The aim points in the tests use these numbers.
        table->AddComponent<BoxCollider>()->SetSize({2.f, 0.1f, 2.f});
        bus = GameObject::Create("bus");
        // Away from the origin, so a pose relative to the bus differs from the world pose.
        bus->transform().SetPosition({10.f, 0.f, 5.f});
        cam = GameObject::Create("camera")->AddComponent<Camera>();
        counter = GameObject::Create("counter")->AddComponent<Label>();

        GameObject* go = GameObject::Create("manager");
        go->SetActive(false);
        manager = go->AddComponent<Hub::PuttablesManager>();
        manager->puttablesManagerSocket = socket;
        manager->isHub = true;
        manager->busObject = bus;
        manager->routes = {route};
        manager->upgradesLimit = 3;
        manager->upgradesAmountTMP = counter;
        manager->cameraOverride = cam;
    }
    ~PuttablesTest() override {
        // The asset root is put back before the folder it points to is deleted.
        Assets::SetRoot(oldRoot);
        std::filesystem::remove_all(root);
    }

    // Activating the manager runs Awake, which fills the device list the slots are made from. The
    // slots are added before the first frame is stepped, so a load during that frame finds them.
    void Begin(bool hub = true) {
        manager->isHub = hub;
        manager->gameObject().SetActive(true);
        for (const auto& data : manager->PuttableDatas()) {
            auto* slot = GameObject::Create("slot " + data->id)->AddComponent<Hub::PuttableUI>();
            slot->SetPuttableData(data);
            manager->AddPuttableUI(slot);
            slots.push_back(slot);
        }
        world.StepFrames(1);
    }
    Hub::PuttableUI* Slot(const std::string& id) {
        for (auto* s : slots)
            if (s->DataId() == id) return s;
        return nullptr;
    }
    // The camera above the table looks at a point on its top.
    void AimAt(const Vector3& point) {
        // The eye is 2 above the point and 1 behind it, so the view slants down at the table. The
        // frame stepped afterwards lets Update bring the ghost there.
        const Vector3 eye = point + Vector3(0.f, 2.f, -1.f);
        cam->transform().SetPositionAndRotation(eye, Quat::LookRotation(point - eye));
        world.StepFrames(1);
    }
    void Spawn(const std::string& id) {
        // The corner rule is passed in here as well as set on the template, because the spawn
        // overwrites the template's value.
        manager->SpawnPuttableGhost("TestPuttable_" + id, Slot(id), true, id == "free");
        world.StepFrames(1);
    }
    // Runs the whole path from slot to placed device and reports whether the put event came
    // exactly once.
    bool PutAt(const std::string& id, const Vector3& point) {
        Spawn(id);
        AimAt(point);
        int put = 0;
        auto token = manager->OnPuttableGhostPut().Add([&put] { ++put; });
        manager->HandleMainInteraction();
        // The handler refers to a local counter, so it has to be taken off before this method
        // returns.
        manager->OnPuttableGhostPut().Remove(token);
        // These frames let the wait of one frame in SetIsInteractable end, so the device can be
        // used when this returns.
        world.StepFrames(2);
        return put == 1;
    }
};

// The slot and the flag are two separate states. The slot takes its start from initiallyUnlocked
// in the data, while the manager's flag starts false even for deco.
TEST_F(PuttablesTest, DevicesComeFromTheGradeListsAllLockedAtFirst) {
    Begin();
    EXPECT_EQ(manager->PuttableDatas().size(), 6u);
    EXPECT_FALSE(manager->IsPuttableUnlocked("deco"));  // its slot shows unlocked, its flag is false
    EXPECT_TRUE(Slot("deco")->IsUnlocked());
    manager->UnlockPuttable("nobody");
    EXPECT_FALSE(manager->IsPuttableUnlocked("nobody"));
    manager->UnlockPuttable("u2");
    EXPECT_TRUE(manager->IsPuttableUnlocked("u2"));
    EXPECT_FALSE(Slot("u2")->IsUnlocked());  // the slot waits for the next load
}

TEST_F(PuttablesTest, AFourthUpgradeMakesNoGhostAndFlashesTheCounterWhileADecorationStillSpawns) {
    Begin();
    // The three stand 1.2 apart and reach at most 0.8 from the middle, so neither the table's edge
    // at 1 nor a neighbour gets in the way.
    ASSERT_TRUE(PutAt("u1", {-0.6f, 0.05f, -0.6f}));
    ASSERT_TRUE(PutAt("u2", {0.6f, 0.05f, -0.6f}));
    ASSERT_TRUE(PutAt("u3", {-0.6f, 0.05f, 0.6f}));
    EXPECT_EQ(counter->text(), "3/3");
    EXPECT_EQ(manager->PlacedDevice("u1")->parent(), &bus->transform());

    Spawn("u4");
    EXPECT_EQ(manager->Ghost(), nullptr);
    // The red fade lasts 0.25 s, so at 0.2 s it is nearly done. The second step brings the total
    // to 0.55 s, past the end of the white fade at 0.5 s.
    world.StepSeconds(0.2f);
    EXPECT_GT(counter->color.r, 0.99f);
    EXPECT_LT(counter->color.g, 0.25f);  // nearly red before the turn at 0.25 s
    world.StepSeconds(0.35f);
    EXPECT_GT(counter->color.g, 0.99f);  // white again after half a second

    // The limit counts upgrades alone, so a decoration still gets its ghost at 3/3.
    Spawn("deco");
    EXPECT_NE(manager->Ghost(), nullptr);
    manager->CancelPuttingAction();

    int removed = 0;
    manager->OnPuttableRemoved().Add([&removed] { ++removed; });
    auto* u1 = manager->PlacedDevice("u1")->gameObject().GetComponent<Hub::PuttableItem>();
    ASSERT_TRUE(u1->IsInteractable());
    // Interact does not use its argument, so a null one will do.
    u1->Interact(nullptr);
    EXPECT_EQ(counter->text(), "2/3");
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(Slot("u1")->IsBlocked());
    // Taking off one device frees its own slot and leaves the others blocked.
    EXPECT_TRUE(Slot("u2")->IsBlocked());
}

// Aimed at 0.9, the outer probes lie at 1.1, past the table's edge at 1, and find no surface. The
// free device is aimed at 0.95 and passes, since its probes are skipped.
TEST_F(PuttablesTest, AtTheTablesEdgeAFloorDeviceMayNotBePutUnlessItIgnoresCorners) {
    Begin();
    struct Case {
        const char* id;
        Vector3 aim;
        bool may;
    };
    for (const Case& c : {Case{"deco", {0.f, 0.05f, 0.f}, true}, Case{"deco", {0.9f, 0.05f, 0.f}, false},
                          Case{"deco", {0.f, 0.05f, -0.9f}, false}, Case{"free", {0.95f, 0.05f, 0.f}, true}}) {
        // Each pass replaces the ghost of the pass before, so nothing has to be cancelled in
        // between.
        Spawn(c.id);
        AimAt(c.aim);
        EXPECT_EQ(manager->CanPuttableBePut(), c.may) << c.id << " at x " << c.aim.x << " z " << c.aim.z;
        const Color tint = manager->Ghost()->CurrentTint();
        // The tint has to agree with the put test, since it is what tells the player whether a
        // click will work.
        EXPECT_EQ(tint, c.may ? manager->Ghost()->ableToPutColor : manager->Ghost()->unableToPutColor);
    }
}

TEST_F(PuttablesTest, NextToAPlacedDeviceTheGhostMayNotBePut) {
    Begin();
    ASSERT_TRUE(PutAt("u1", {0.f, 0.05f, 0.f}));
    Spawn("deco");
    // The ghost's probes lie at x 0.05, 0.25 and 0.45, and the placed box reaches to 0.2, so the
    // first probe is inside it.
    AimAt({0.25f, 0.05f, 0.f});
    EXPECT_FALSE(manager->CanPuttableBePut());
    // Here the nearest probe is at 0.5 and its sphere reaches back to 0.4, clear of the box that
    // ends at 0.2. The far probe at 0.9 is still over the table.
    AimAt({0.7f, 0.05f, 0.f});
    EXPECT_TRUE(manager->CanPuttableBePut());
}

TEST_F(PuttablesTest, ABlockingSurfaceStopsTheAimAndThePutIsRefused) {
    Begin();
    GameObject* glass = GameObject::Create("glass");
    glass->SetLayer(kBlocking);
    glass->AddComponent<BoxCollider>()->SetSize({3.f, 0.02f, 3.f});
    // At height 1 the glass lies between the eye at 2.05 and the table top at 0.05, so the ray
    // meets it before the table.
    glass->transform().SetPosition({0.f, 1.f, 0.f});
    Spawn("deco");
    AimAt({0.f, 0.05f, 0.f});
    Hub::PuttableItem* ghost = manager->Ghost();
    EXPECT_EQ(ghost->CurrentTint(), ghost->unableToPutColor);
    // A refused aim leaves the ghost at its full distance along the view instead of resting it on
    // the glass.
    const Vector3 hover = cam->transform().position() + cam->transform().forward() * ghost->ghostDistance;
    EXPECT_LT(Vec3::SqrMagnitude(ghost->transform().position() - hover), 1e-6f);
    int refused = 0;
    manager->OnUnableToPutPuttable().Add([&refused] { ++refused; });
    manager->HandleMainInteraction();
    EXPECT_EQ(refused, 1);
    // A refused put raises its event and keeps the same ghost in hand.
    EXPECT_EQ(manager->Ghost(), ghost);
}

// The interaction ray is switched by these events. A destroyed event on replacement would turn it
// on again while the new ghost is out.
TEST_F(PuttablesTest, AReplacedGhostRaisesNoDestroyedEventButACancelDoes) {
    Begin();
    int spawned = 0, destroyed = 0;
    manager->OnPuttableGhostSpawned().Add([&spawned] { ++spawned; });
    manager->OnPuttableGhostDestroyed().Add([&destroyed] { ++destroyed; });
    Spawn("deco");
    Spawn("u1");
    EXPECT_EQ(spawned, 2);
    EXPECT_EQ(destroyed, 0);
    manager->CancelPuttingAction();
    EXPECT_EQ(destroyed, 1);
    manager->CancelPuttingAction();  // no ghost: nothing raised
    EXPECT_EQ(destroyed, 1);
    world.StepFrames(1);
    EXPECT_EQ(manager->Ghost(), nullptr);
}

// A stored layout is taken as it is, even above the limit; the limit applies when a new ghost is
// asked for.
TEST_F(PuttablesTest, FourStoredUpgradesWithLimitThreeAreAllPlacedAndKeptByTheNextSave) {
    DataPersistance::GameData data;
    data.PuttablesUnlocked["u4"] = true;
    data.PuttablesUnlocked["gone"] = false;
    for (const char* id : {"u1", "u2", "u3", "u4"}) {
        // The digit in the id becomes z, so u3 is stored at (0.5, 0, 3), the position checked
        // after the save.
        data.PuttablesPositions[id] = Vector3(0.5f, 0.f, static_cast<float>(id[1] - '0'));
        data.PuttablesRotations[id] = Quat::AngleAxis(90.f, Vec3::up);
    }
    // No device has this id, so the load passes over it and the next save leaves it out.
    data.PuttablesPositions["missing"] = Vector3(1.f);
    Begin();
    manager->LoadData(data);
    EXPECT_EQ(counter->text(), "4/3");
    EXPECT_TRUE(Slot("u4")->IsUnlocked());
    EXPECT_TRUE(manager->IsPuttableUnlocked("u4"));
    EXPECT_TRUE(Slot("u3")->IsBlocked());
    // A decoration may still be spawned at 4/3. It is cancelled so that the next check for no
    // ghost means something.
    Spawn("free");
    manager->CancelPuttingAction();
    Spawn("u1");  // the slot is blocked in play; the limit refuses it too
    EXPECT_EQ(manager->Ghost(), nullptr);

    auto* u2 = manager->PlacedDevice("u2")->gameObject().GetComponent<Hub::PuttableItem>();
    // Loaded devices wait 0.5 s before they can be used. The two frames stepped so far are far
    // short of that, and the 0.6 s below goes past it.
    EXPECT_FALSE(u2->IsInteractable());
    world.StepSeconds(0.6f);
    EXPECT_TRUE(u2->IsInteractable());

    // Starts as a copy with five positions, so a count of four shows that SaveData emptied the
    // table before filling it.
    DataPersistance::GameData saved = data;
    manager->SaveData(saved);
    EXPECT_EQ(saved.PuttablesPositions.Count(), 4);  // the id without data is gone
    Vector3 p(0.f);
    ASSERT_TRUE(saved.PuttablesPositions.TryGetValue("u3", p));
    EXPECT_LT(Vec3::SqrMagnitude(p - Vector3(0.5f, 0.f, 3.f)), 1e-8f);
    bool flag = false;
    ASSERT_TRUE(saved.PuttablesUnlocked.TryGetValue("u4", flag));
    EXPECT_TRUE(flag);
}

TEST_F(PuttablesTest, ARideCreatesTheRideVersionsBusRelativeAndKeepsTheStoredPoses) {
    DataPersistance::GameData data;
    data.PuttablesPositions["u1"] = Vector3(1.f, 0.f, 2.f);
    data.PuttablesRotations["u1"] = Quat::AngleAxis(30.f, Vec3::up);
    // With the bus both turned and away from the origin, a position set in world space by mistake
    // would fail the checks below.
    bus->transform().SetRotation(Quat::AngleAxis(90.f, Vec3::up));
    Begin(false);
    manager->LoadData(data);
    Transform* ride = manager->PlacedDevice("u1");
    ASSERT_NE(ride, nullptr);
    EXPECT_EQ(ride->gameObject().name(), "ride u1");
    EXPECT_EQ(ride->parent(), &bus->transform());
    EXPECT_LT(Vec3::SqrMagnitude(ride->localPosition() - Vector3(1.f, 0.f, 2.f)), 1e-8f);
    EXPECT_LT(Vec3::SqrMagnitude(ride->position() - bus->transform().TransformPoint({1.f, 0.f, 2.f})), 1e-8f);
    ride->SetLocalPosition({7.f, 0.f, 7.f});  // nothing on a ride writes the layout back
    DataPersistance::GameData saved = data;
    manager->SaveData(saved);
    Vector3 p(0.f);
    ASSERT_TRUE(saved.PuttablesPositions.TryGetValue("u1", p));
    EXPECT_EQ(p, Vector3(1.f, 0.f, 2.f));
}

// The manager is the one asking for these saves: one comes from the put, the second from the
// removal listener that Place adds.
TEST_F(PuttablesTest, TheHubSavesAfterEveryPutAndTakeOff) {
    auto saves = std::make_shared<DataPersistance::DataPersistanceManagerSocket>();
    auto& file = *GameObject::Create("saves")->AddComponent<CountingSaves>();
    // The socket is filled before Begin, so the service is in place before the first put.
    saves->Instance = Ref<DataPersistance::IDataPersistanceManager>(&file);
    manager->dataPersistanceManagerSocket = saves;
    Begin();
    ASSERT_TRUE(PutAt("deco", {0.f, 0.05f, 0.f}));
    EXPECT_EQ(file.saves, 1);
    manager->PlacedDevice("deco")->gameObject().GetComponent<Hub::PuttableItem>()->Interact(nullptr);
    EXPECT_EQ(file.saves, 2);
}

// LoadData and SaveData both return at once in the tutorial, so no device or flag is taken over
// and the data comes out equal to what went in.
TEST_F(PuttablesTest, TheTutorialNeitherReadsNorWritesTheLayout) {
    DataPersistance::GameData data;
    data.PuttablesUnlocked["u1"] = true;
    data.PuttablesPositions["u1"] = Vector3(1.f);
    manager->isTutorial = true;
    Begin(false);
    manager->LoadData(data);
    EXPECT_EQ(manager->PlacedDevice("u1"), nullptr);
    EXPECT_FALSE(manager->IsPuttableUnlocked("u1"));
    DataPersistance::GameData saved = data;
    manager->SaveData(saved);
    EXPECT_EQ(saved, data);
}

TEST_F(PuttablesTest, ThePreviewShowsTheSlotsDeviceAndEmptiesOnExit) {
    std::filesystem::create_directories(root / "locales" / "en");
    std::ofstream(root / "locales" / "locales.json") << R"({"locales": [{"code": "en", "name": "English"}]})";
    std::ofstream(root / "locales" / "en" / "PuttableItems.json")
        << R"({"entries": [{"key": "u2_Name", "value": "Two"}, {"key": "deco_Name", "value": "Deco"},
                           {"key": "u2_Description", "value": "-"}, {"key": "deco_Description", "value": "-"},
                           {"key": "Upgrade", "value": "Upgrade"}, {"key": "Decoration", "value": "Decoration"}]})";
    auto strings = std::make_shared<Localization::LocalizationManagerSocket>();
    GameObject* localeObject = GameObject::Create("locale");
    // Kept inactive until the socket and the table name are set, so the service has both when it
    // is activated.
    localeObject->SetActive(false);
    auto* locale = localeObject->AddComponent<Localization::LocalizationManager>();
    locale->localizationManagerSocket = strings;
    locale->puttableItemsTable = "PuttableItems";
    localeObject->SetActive(true);
    manager->localizationManagerSocket = strings;
    GameObject* panel = GameObject::Create("preview");
    panel->SetActive(false);
    auto* picture = GameObject::Create("picture")->AddComponent<Image>();
    auto* kind = GameObject::Create("kind")->AddComponent<Image>();
    auto* name = GameObject::Create("name")->AddComponent<LocalizeStringEvent>();
    auto* type = GameObject::Create("type")->AddComponent<LocalizeStringEvent>();
    manager->choosePuttablePreviewPanel = panel;
    manager->choosePuttablePreviewImage = picture;
    manager->choosePuttablePreviewTypeImage = kind;
    manager->choosePuttablePreviewNameLocalizeEvent = name;
    manager->choosePuttablePreviewTypeLocalizeEvent = type;
    manager->upgradeIcon = "UpgradeIcon";
    manager->decorationIcon = "DecorationIcon";
    Begin();
    // One upgrade and one decoration, so both choices of icon and type text are covered.
    for (const char* id : {"u2", "deco"}) {
        const bool upgrade = std::string(id) != "deco";
        Slot(id)->OnPointerEnter(Slot(id)->puttableData);
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(picture->sprite, std::string("icon_") + id);
        EXPECT_EQ(kind->sprite, upgrade ? "UpgradeIcon" : "DecorationIcon");
        // The label is checked by the table and key it refers to, not by the translated text.
        EXPECT_EQ(name->StringReference(), (LocalizedString{"PuttableItems", std::string(id) + "_Name"}));
        EXPECT_EQ(type->StringReference().key, upgrade ? "Upgrade" : "Decoration");
        Slot(id)->OnPointerExit(Slot(id)->puttableData);
        EXPECT_FALSE(panel->activeSelf());
        // Emptied on exit, so the second pass cannot succeed on what the first one left behind.
        EXPECT_TRUE(picture->sprite.empty());
        EXPECT_TRUE(name->StringReference().IsEmpty());
    }
}

// Both rows start active, so each call has to hide one as well as show the other. Switching back
// shows that the day tab undoes the night tab.
TEST_F(PuttablesTest, TheTabsShowTheNightOrTheDayRows) {
    auto* panelImage = GameObject::Create("panel")->AddComponent<Image>();
    GameObject* day = GameObject::Create("day");
    GameObject* night = GameObject::Create("night");
    manager->choosePuttablePanelImage = panelImage;
    manager->puttablesPanel = "DayPanel";
    manager->puttablesNightPanel = "NightPanel";
    manager->choosePuttableRegularRoutes = day;
    manager->choosePuttableNightRoutes = night;
    Begin();
    manager->ChangeChoosePuttablePanel(true);
    EXPECT_EQ(panelImage->sprite, "NightPanel");
    EXPECT_TRUE(night->activeSelf());
    EXPECT_FALSE(day->activeSelf());
    manager->ChangeChoosePuttablePanel(false);
    EXPECT_EQ(panelImage->sprite, "DayPanel");
    EXPECT_FALSE(night->activeSelf());
    EXPECT_TRUE(day->activeSelf());
}

// The save service is activated before the manager here. The stored devices can still be placed
// because the manager's Awake has filled its list, and its slots exist, by the time the data
// arrives.
TEST_F(PuttablesTest, TheSaveServiceMadeFirstStillFindsTheDevicesAndTheFlags) {
    ScopedDataFolder folder;
    DataPersistance::GameData stored;
    stored.PuttablesUnlocked["u2"] = true;
    stored.PuttablesPositions["u1"] = Vector3(0.5f, 0.f, 1.f);
    stored.PuttablesPositions["deco"] = Vector3(-0.5f, 0.f, 1.f);
    stored.PuttablesPositions["free"] = Vector3(0.f, 0.f, -1.f);
    stored.PuttablesRotations["u1"] = Quat::AngleAxis(45.f, Vec3::up);
    stored.PuttablesRotations["deco"] = Quat::AngleAxis(-90.f, Vec3::up);
    stored.PuttablesRotations["free"] = Quat::identity;
    // Uses the same file name as the service below, so the test writes what the service loads and
    // later reads what the service wrote.
    DataPersistance::FileDataHandler file(DataPath::Get().string(), "decor.json", false,
                                          std::string(DataPersistance::FileDataHandler::kDefaultEncryptKey));
    file.Save(stored);

    GameObject* saveObject = GameObject::Create("saves");
    saveObject->SetActive(false);
    auto* saves = saveObject->AddComponent<DataPersistance::DataPersistanceManager>();
    saves->dataPersistanceManagerSocket = std::make_shared<DataPersistance::DataPersistanceManagerSocket>();
    saves->fileName = "decor.json";
    saveObject->SetActive(true);
    manager->dataPersistanceManagerSocket = saves->dataPersistanceManagerSocket;
    Begin();

    for (const char* id : {"u1", "deco", "free"}) ASSERT_NE(manager->PlacedDevice(id), nullptr) << id;
    EXPECT_EQ(manager->PlacedDevice("deco")->localPosition(), Vector3(-0.5f, 0.f, 1.f));
    // Of the three stored devices only u1 is an upgrade; the other two count as decorations.
    EXPECT_EQ(counter->text(), "1/3");
    EXPECT_TRUE(Slot("u2")->IsUnlocked());
    EXPECT_TRUE(manager->IsPuttableUnlocked("u2"));

    // Nothing was moved since the load, so writing the layout back has to give the stored one
    // again.
    saves->SaveGame();
    auto written = file.Load();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->PuttablesPositions, stored.PuttablesPositions);
    EXPECT_EQ(written->PuttablesRotations.Count(), 3);
    for (const auto& [id, q] : stored.PuttablesRotations) {
        Quaternion w = Quat::identity;
        ASSERT_TRUE(written->PuttablesRotations.TryGetValue(id, w)) << id;
        // A quaternion and its negative are the same rotation, so the size of the dot product is
        // compared with 1, with a little room for rounding.
        EXPECT_NEAR(std::abs(glm::dot(w, q)), 1.f, 1e-5f) << id;
    }
    bool flag = false;
    ASSERT_TRUE(written->PuttablesUnlocked.TryGetValue("u2", flag));
    EXPECT_TRUE(flag);
}

}  // namespace
