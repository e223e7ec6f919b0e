// The content check over the game's own scenes, prefabs and assets, and its reports on
// broken content.
#include <gtest/gtest.h>
#include "game/visitors/ControllerManager.h"
#include "game/visitors/Controller.h"
#include "game/bus/DoorButton.h"
#include "engine/camera/VirtualCamera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/geom/Renderer.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/frame/DataPersistanceManager.h"
#include "game/frame/StaticUtils.h"
#include "game/passengers/PassengerMaterial.h"
#include "game/scenes/ContentCheck.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/kit/SceneContext.h"
#include "game/scenes/pieces/ScenePieces.h"
#include "game/scenes/prefabs/PassengerPrefabs.h"
#include "game/scenes/prefabs/SellerPrefabs.h"
#include "game/shop/SellableGoods.h"
#include "game/shop/Shopkeeper.h"
#include "game/shop/ShopkeeperManager.h"
#include "tests/support/FrameScene.h"

namespace {

std::string Lines(const std::vector<std::string>& report) {
    std::string s;
    for (const auto& line : report) s += "  " + line + "\n";
    return s;
}

bool AnyLineHas(const std::vector<std::string>& report, const std::string& a, const std::string& b = "") {
    return std::any_of(report.begin(), report.end(), [&](const std::string& l) {
        return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
    });
}

// Points the asset root at a temp folder while it lives.
struct ScopedAssetRoot {
    explicit ScopedAssetRoot(const std::filesystem::path& root) : old(engine::Assets::root()) {
        engine::Assets::SetRoot(root);
    }
    ~ScopedAssetRoot() { engine::Assets::SetRoot({}); }
    std::filesystem::path old;
};

constexpr int kBrokenScene = 98;

}  // namespace

TEST(ContentCheck, AllScenesAndAssets) {
    engine::ScopedDataFolder data;
    Scenes::RegisterScenes();
    Scenes::RegisterPrefabs();
    Scenes::ContentCheckInput input;
    input.compositions.emplace_back("FrameScene", [] { Scenes::BuildFrameScene(); });
    const auto report = Scenes::RunContentCheck(input, Scenes::DataAssetKinds());
    EXPECT_TRUE(report.empty()) << Lines(report);
}

TEST(ContentCheck, ReportsAnUnsetReferenceAndABadAsset) {
    engine::ScopedDataFolder data;
    // A scene with a ticket roll but no player: nothing hands the roll its hand cursor.
    engine::SceneManager::Register(kBrokenScene, "Broken", [] {
        Scenes::SceneContext ctx;
        Scenes::BuildHudCanvas(ctx);
        Scenes::BuildTicketRoll(ctx);
        Scenes::ConnectPieces(ctx);
    });
    // A banknote whose value is text.
    const auto root = data.path() / "assets";
    std::filesystem::create_directories(root / "data" / "money");
    engine::ScopedDataFolder::WriteFile(root / "data" / "money" / "bill_5.json", R"({"value": "five"})");
    // A sprite that is no picture.
    std::filesystem::create_directories(root / "sprites");
    engine::ScopedDataFolder::WriteFile(root / "sprites" / "Face.png", "not a picture");
    std::vector<std::string> report;
    {
        ScopedAssetRoot assets(root);
        Scenes::ContentCheckInput input;
        input.everyRegisteredScene = false;
        input.scenes = {kBrokenScene};
        input.checkPrefabs = false;
        report = Scenes::RunContentCheck(input, Scenes::DataAssetKinds());
    }
    engine::SceneManager::Unregister(kBrokenScene);
    ASSERT_FALSE(report.empty());
    EXPECT_TRUE(AnyLineHas(report, "scene 98 Broken: TicketRoll / TicketRoll.handController is unset")) << Lines(report);
    EXPECT_FALSE(AnyLineHas(report, "TicketRoll.amountTMP")) << "the piece sets its own label\n" << Lines(report);
    EXPECT_TRUE(AnyLineHas(report, "data/money/bill_5.json")) << Lines(report);
    EXPECT_TRUE(AnyLineHas(report, "sprites/Face.png: not a PNG picture")) << Lines(report);
}

TEST(ContentCheck, ReportsSaveManagersThatDisagree) {
    engine::ScopedDataFolder data;
    auto saver = [](const char* file, bool encrypt) {
        return [=] {
            engine::BuildScope scope;
            engine::Make("Save").With<DataPersistance::DataPersistanceManager>([&](auto& m) {
                m.dataPersistanceManagerSocket =
                    engine::Assets::Shared<DataPersistance::DataPersistanceManagerSocket>();
                m.fileName = file;
                m.useEncryption = encrypt;
            });
        };
    };
    Scenes::ContentCheckInput input;
    input.everyRegisteredScene = false;
    input.checkPrefabs = false;
    input.checkAssets = false;
    input.compositions = {{"A", saver("save.dat", false)}, {"B", saver("save.dat", false)}};
    auto agree = Scenes::RunContentCheck(input, {});
    EXPECT_FALSE(AnyLineHas(agree, "DataPersistanceManager")) << Lines(agree);

    input.compositions = {{"A", saver("save.dat", false)}, {"B", saver("other.dat", false)},
                          {"C", saver("save.dat", true)}};
    auto report = Scenes::RunContentCheck(input, {});
    EXPECT_TRUE(AnyLineHas(report, "scene B: DataPersistanceManager saves to \"other.dat\"")) << Lines(report);
    EXPECT_TRUE(AnyLineHas(report, "scene C: DataPersistanceManager", "encryption on")) << Lines(report);
    EXPECT_FALSE(AnyLineHas(report, "scene A: DataPersistanceManager")) << Lines(report);
}

// A fade and a material swap skip a material without "_color": such a body would stay opaque.
TEST(ContentCheck, FadeMaterialsHaveLowerColor) {
    engine::ScopedDataFolder data;
    auto body = [](bool withLowerColor) {
        return [=] {
            engine::BuildScope scope;
            auto material = [&](const char* name) {
                auto m = std::make_shared<engine::Material>(name);
                m->DefineColor("_BaseColor", engine::Color::white());
                if (withLowerColor) m->DefineColor("_color", engine::Color::white());
                return m;
            };
            auto limb = engine::Make("Limb").Mesh(engine::PrimitiveType::Capsule).Material(material("Skin"));
            engine::Make("Body").With<Passengers::PassengerMaterial>([&](Passengers::PassengerMaterial& p) {
                p.meshRenderers.emplace_back(limb.go()->GetComponent<engine::Renderer>());
                p.defaultMat = material("Opaque");
                p.translucentMat = material("SeeThrough");
            });
        };
    };
    Scenes::ContentCheckInput input;
    input.everyRegisteredScene = false;
    input.checkPrefabs = false;
    input.checkAssets = false;
    input.compositions = {{"Good", body(true)}, {"Bad", body(false)}};
    auto report = Scenes::RunContentCheck(input, {});
    EXPECT_TRUE(AnyLineHas(report, "scene Bad: Body / PassengerMaterial.translucentMat \"SeeThrough\" has no \"_color\""))
        << Lines(report);
    EXPECT_TRUE(AnyLineHas(report, "scene Bad: Body / PassengerMaterial.defaultMat \"Opaque\"")) << Lines(report);
    EXPECT_TRUE(AnyLineHas(report, "scene Bad: Body / PassengerMaterial.meshRenderers[0] \"Skin\"")) << Lines(report);
    EXPECT_FALSE(AnyLineHas(report, "scene Good:", "_color")) << Lines(report);

    // The real body passes and fades all the way.
    engine::World world;
    Scenes::RegisterPassengerPrefabs();
    Scenes::PassengerHandle h = engine::Instantiate(*Scenes::PassengerPrefab("PassengerWoman"));
    ASSERT_NE(h.material, nullptr);
    world.StepFrames(1);
    h.material->StartCoroutine(Utils::StaticUtils::ChangeRenderersTransparency(
        h.material->meshRenderers, 0.2f, 0.3f, engine::Color(1.f, 1.f, 1.f, 1.f)));
    for (int f = 0; f < 40; ++f) world.Step(1 / 60.f);
    ASSERT_FALSE(h.material->meshRenderers.empty());
    for (const auto& r : h.material->meshRenderers)
        EXPECT_NEAR(r->material()->color().a, 0.2f, 1e-4f) << r->gameObject().name();
}

// The inspector's data: hit ranges, levels, leave points and the caught view's priority.
TEST(ContentCheck, InspectorRules) {
    engine::ScopedDataFolder data;
    auto scene = [](bool good) {
        return [=] {
            engine::BuildScope scope;
            engine::Make("Inspector").With<Controllers::Controller>([&](Controllers::Controller& c) {
                if (!good) c.maxMassToGetHit = c.minMassToGetHit;
            });
            engine::Make("ControllerManager").With<Controllers::ControllerManager>([&](Controllers::ControllerManager& m) {
                if (good) m.controllerStrategies.push_back(std::make_shared<Controllers::ControllerStrategy>());
                const int points = good ? 2 : 1;
                for (int i = 0; i < points; ++i) {
                    auto* door = engine::Make("DoorButton").Add<Bus::Doors::DoorButton>();
                    m.controllerLeaveBusLocations.push_back({engine::Make("Leave").tr(), door});
                }
            });
            engine::Make("Cam").With<engine::VirtualCamera>([&](engine::VirtualCamera& v) { v.priority = good ? 1 : 5; });
        };
    };
    Scenes::ContentCheckInput input;
    input.everyRegisteredScene = false;
    input.checkPrefabs = false;
    input.checkAssets = false;
    input.compositions = {{"Good", scene(true)}, {"Bad", scene(false)}};
    auto report = Scenes::RunContentCheck(input, {});
    EXPECT_TRUE(AnyLineHas(report, "scene Bad: Inspector / Controller.maxMassToGetHit")) << Lines(report);
    EXPECT_TRUE(AnyLineHas(report, "scene Bad: ControllerManager / ControllerManager.controllerStrategies holds no level"))
        << Lines(report);
    EXPECT_TRUE(AnyLineHas(report, "scene Bad: ControllerManager / ControllerManager.controllerLeaveBusLocations has 1"))
        << Lines(report);
    EXPECT_TRUE(AnyLineHas(report, "scene Bad: Cam / VirtualCamera.priority 5")) << Lines(report);
    for (const char* rule : {"is not above", "holds no level", "leave points", "VirtualCamera"})
        EXPECT_FALSE(AnyLineHas(report, "scene Good:", rule)) << Lines(report);
}

// The seller's data: mandatory goods within the slots, slots within the counter.
TEST(ContentCheck, SellerRules) {
    engine::ScopedDataFolder data;
    Scenes::RegisterPrefabs();
    auto scene = [](int slots, int mandatory) {
        return [=] {
            engine::BuildScope scope;
            engine::Make("Sellers").With<Shopkeepers::ShopkeeperManager>([&](Shopkeepers::ShopkeeperManager& m) {
                m.shopkeeperPrefab = Scenes::SellerPrefab().untyped();
                m.sellableItemsSlots = slots;
                for (int i = 0; i < mandatory; ++i)
                    if (auto f = Handing::Shop::SellableItems::LoadSellableItemsFactory("goods/seller/tickets"))
                        m.sellableItemFactories.push_back(f);
            });
        };
    };
    Scenes::ContentCheckInput input;
    input.everyRegisteredScene = false;
    input.checkPrefabs = false;
    input.checkAssets = false;
    input.compositions = {{"Good", scene(3, 1)}, {"TooFewSlots", scene(1, 2)}, {"TooManySlots", scene(9, 1)}};
    auto report = Scenes::RunContentCheck(input, {});
    EXPECT_TRUE(AnyLineHas(report, "scene TooFewSlots: Sellers / ShopkeeperManager.sellableItemsSlots (1) is below"))
        << Lines(report);
    EXPECT_TRUE(AnyLineHas(report, "scene TooManySlots: Sellers / ShopkeeperManager.sellableItemsSlots (9) is above"))
        << Lines(report);
    EXPECT_FALSE(AnyLineHas(report, "scene Good:", "sellableItemsSlots")) << Lines(report);
}
