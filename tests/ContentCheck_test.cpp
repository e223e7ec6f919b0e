// The content check over the game's own scenes, prefabs and assets, and its reports on
// broken content.
#include <gtest/gtest.h>
#include "game/visitors/ControllerManager.h"
#include "game/visitors/Controller.h"
#include "game/bus/DoorButton.h"
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/geom/Renderer.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprites.h"
#include "game/frame/DataPersistanceManager.h"
#include "game/frame/IDataPersistance.h"
#include "game/frame/Layers.h"
#include "game/bus/EndlessManager.h"
#include "game/bus/Route.h"
#include "game/bus/SuddenRule.h"
#include "game/bus/SuddenRulesManager.h"
#include "game/hub/RoutesBook.h"
#include "game/frame/BuildIndices.h"
#include "game/scenes/pieces/RoutesBookPiece.h"
#include "game/frame/StaticUtils.h"
#include "game/passengers/PassengerMaterial.h"
#include "game/scenes/ContentCheck.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/kit/SceneContext.h"
#include "game/scenes/pieces/RouteServicePieces.h"
#include "game/scenes/pieces/ScenePieces.h"
#include "game/scenes/RouteScene.h"
#include "game/scenes/prefabs/PassengerPrefabs.h"
#include "game/scenes/prefabs/SellerPrefabs.h"
#include "game/shop/SellableGoods.h"
#include "game/shop/Shopkeeper.h"
#include "game/shop/ShopkeeperManager.h"
#include "tests/support/FrameScene.h"

namespace {

// Joins the report one line per entry, indented by two spaces, for streaming into a failed
// expectation. An empty report gives an empty string.
std::string Lines(const std::vector<std::string>& report) {
    std::string s;
    for (const auto& line : report) s += "  " + line + "\n";
    return s;
}

// Both fragments must occur in the same report line, in either order; matches spread over two
// lines do not count. Callers pair a scene prefix such as "scene Good:" with words of one rule, so
// a line about another scene, or about another rule in the same scene, does not decide the result.
bool AnyLineHas(const std::vector<std::string>& report, const std::string& a, const std::string& b = "") {
    return std::any_of(report.begin(), report.end(), [&](const std::string& l) {
        return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
    });
}

// Points the asset root at a temp folder while it lives.
struct ScopedAssetRoot {
    // The root changes as soon as this is constructed, so the object has to stay alive for the
    // whole RunContentCheck call that is meant to read the temporary assets.
    explicit ScopedAssetRoot(const std::filesystem::path& root) : old(engine::Assets::root()) {
        engine::Assets::SetRoot(root);
    }
    ~ScopedAssetRoot() { engine::Assets::SetRoot({}); }
    std::filesystem::path old;
};

// The expected report line in the test below spells this number out as "scene 98 Broken", so the
// two have to change together. The index is registered and unregistered within that one test.
constexpr int kBrokenScene = 98;

}  // namespace

// No switch of the input is cleared here, unlike in the tests below, so this is the one run that
// takes in every registered scene, the prefabs and the asset files together. The frame scene is
// added by hand as a named composition. One report line is enough to fail, and the whole report is
// printed.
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
        // The connecting step is kept and runs after both pieces are built, so a reference still
        // unset afterwards is down to the player that was not built and not to skipped wiring.
        Scenes::ConnectPieces(ctx);
    });
    // A banknote whose value is text.
    const auto root = data.path() / "assets";
    std::filesystem::create_directories(root / "data" / "money");
    // The text is well-formed JSON and only the type of the value is wrong, so the fault shows
    // when the field is read as a number, not when the file is parsed.
    engine::ScopedDataFolder::WriteFile(root / "data" / "money" / "bill_5.json", R"({"value": "five"})");
    // A sprite that is no picture.
    std::filesystem::create_directories(root / "sprites");
    engine::ScopedDataFolder::WriteFile(root / "sprites" / "Face.png", "not a picture");
    std::vector<std::string> report;
    {
        // The block limits the temporary root to the check itself. The asset check stays switched
        // on, which is how the banknote and the sprite are reached although the broken scene uses
        // neither. Prefabs and the other registered scenes are left out to keep their lines from
        // mixing in.
        ScopedAssetRoot assets(root);
        Scenes::ContentCheckInput input;
        input.everyRegisteredScene = false;
        input.scenes = {kBrokenScene};
        input.checkPrefabs = false;
        report = Scenes::RunContentCheck(input, Scenes::DataAssetKinds());
    }
    // This comes before the assertions on purpose: a failed ASSERT returns from the test at once,
    // and a scene 98 left registered would then be picked up by any later test in the same process
    // that checks every registered scene.
    engine::SceneManager::Unregister(kBrokenScene);
    ASSERT_FALSE(report.empty());
    EXPECT_TRUE(AnyLineHas(report, "scene 98 Broken: TicketRoll / TicketRoll.handController is unset")) << Lines(report);
    EXPECT_FALSE(AnyLineHas(report, "TicketRoll.amountTMP")) << "the piece sets its own label\n" << Lines(report);
    EXPECT_TRUE(AnyLineHas(report, "data/money/bill_5.json")) << Lines(report);
    EXPECT_TRUE(AnyLineHas(report, "sprites/Face.png: not a PNG picture")) << Lines(report);
}

// A scene built without one of its pieces: each manager names the references that piece
// would have set, and a piece that has nothing to build on logs why.
TEST(ContentCheck, ReportsTheManagersReferencesAMissingPieceLeftUnset) {
    engine::ScopedDataFolder data;
    Scenes::RegisterPrefabs();
    // The name is given to the composition and comes back as the "scene <name>:" prefix, so it has
    // to match the one spelled out in the expected lines. Each expected line must be found, while
    // further lines in the report are tolerated.
    struct Case {
        const char* name;
        std::function<void()> build;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"NoRoute",
         [] {
             engine::BuildScope scope;
             Scenes::SceneContext ctx;
             Scenes::BuildHudCanvas(ctx);
             Scenes::BuildAssessment(ctx, nullptr, false);
         },
         {"scene NoRoute: AssessmentManager / AssessmentManager.route is unset"}},
        {"NoPlayerNoBus",
         [] {
             engine::BuildScope scope;
             Scenes::SceneContext ctx;
             Scenes::BuildHudCanvas(ctx);
             Scenes::CrowdInputs inputs;
             // The route is supplied so that the crowd lacks only what the player and the bus
             // would have brought: the state controller, the route controller and the discontent
             // bar.
             inputs.route = engine::Assets::Load<Routes::Route>("routes/suburbs");
             Scenes::BuildCrowd(ctx, inputs);
         },
         {"scene NoPlayerNoBus: PassengersManager / PassengersManager.stateController is unset",
          "scene NoPlayerNoBus: PassengersManager / PassengersManager.routeController is unset",
          "scene NoPlayerNoBus: PassengersManager / PassengersManager.discontentBar is unset",
          "scene NoPlayerNoBus: the discontent bar is not built: the player has no bar object for it"}},
    };
    for (const Case& c : cases) {
        // Each case gets a run of its own with scenes, prefabs and assets switched off, so the
        // report can hold lines about this one composition only.
        Scenes::ContentCheckInput input;
        input.everyRegisteredScene = false;
        input.checkPrefabs = false;
        input.checkAssets = false;
        input.compositions = {{c.name, c.build}};
        const auto report = Scenes::RunContentCheck(input, {});
        for (const std::string& line : c.expected)
            EXPECT_TRUE(AnyLineHas(report, line)) << c.name << " lacks \"" << line << "\"\n" << Lines(report);
    }
}

TEST(ContentCheck, ReportsSaveManagersThatDisagree) {
    engine::ScopedDataFolder data;
    // Returns the build function instead of building. That function runs later, inside
    // RunContentCheck, when saver has already returned, so it copies the file name and the flag;
    // capturing them by reference would leave it reading dead parameters.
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
    // Two managers with the same file name and the same encryption flag agree, so no line may
    // mention the manager.
    input.compositions = {{"A", saver("save.dat", false)}, {"B", saver("save.dat", false)}};
    auto agree = Scenes::RunContentCheck(input, {});
    EXPECT_FALSE(AnyLineHas(agree, "DataPersistanceManager")) << Lines(agree);

    // The first composition sets what the others are measured against. B differs from A by file
    // name alone and C by encryption alone, so each gets its own line, and A is not reported
    // although two others disagree with it. Reordering the entries would move the blame.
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
    // Builds a body with three separate materials: "Skin" on the limb, and "Opaque" and
    // "SeeThrough" as the two to swap between. All of them define "_BaseColor", so "_color" is the
    // only difference between the good and the bad body, and the distinct names show in the report
    // which slot is at fault.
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
    // Only complaints about "_color" are ruled out for the good body; it is not required to have
    // an otherwise empty report.
    EXPECT_FALSE(AnyLineHas(report, "scene Good:", "_color")) << Lines(report);

    // The real body passes and fades all the way.
    engine::World world;
    Scenes::RegisterPassengerPrefabs();
    Scenes::PassengerHandle h = engine::Instantiate(*Scenes::PassengerPrefab("PassengerWoman"));
    ASSERT_NE(h.material, nullptr);
    world.StepFrames(1);
    h.material->StartCoroutine(Utils::StaticUtils::ChangeRenderersTransparency(
        h.material->meshRenderers, 0.2f, 0.3f, engine::Color(1.f, 1.f, 1.f, 1.f)));
    // Forty steps of 1/60 s come to about 0.67 s of game time, which has to be enough for the fade
    // to settle. The check below allows only 0.0001 around the alpha of 0.2, so a fade still under
    // way would fail it.
    for (int f = 0; f < 40; ++f) world.Step(1 / 60.f);
    // Without this the loop below would pass on a body with no renderers, having compared nothing.
    ASSERT_FALSE(h.material->meshRenderers.empty());
    for (const auto& r : h.material->meshRenderers)
        EXPECT_NEAR(r->material()->color().a, 0.2f, 1e-4f) << r->gameObject().name();
}

// A picture asked for and missing is drawn as a plain square: every one is reported, whether an
// image shows it (hidden or not), the sprite table holds it for later or a material draws it.
TEST(ContentCheck, ReportsEveryPictureAskedForThatAssetsDoNotHold) {
    engine::ScopedDataFolder data;
    // The same function serves both compositions of this test. An image names its picture without
    // folder or ending, so "NoSuchBadge" is reported as sprites/NoSuchBadge.png, while a material
    // gives the folder itself, so "textures/no_such_poster" only gains ".png".
    auto scene = [] {
        engine::BuildScope scope;
        auto canvas = engine::Make("Canvas").With<engine::Canvas>();
        engine::MakeUi("Shown", canvas.tr()).AddImage()->sprite = "NoSuchBadge";
        auto hidden = engine::MakeUi("Hidden", canvas.tr());
        hidden.AddImage()->sprite = "NoSuchPhoto";
        // Switched off after its image is set: the check has to search inactive objects as well,
        // since a hidden image may be shown later in play.
        hidden.go()->SetActive(false);
        // The counterexample: this picture does exist among the assets, so it must not turn up in
        // the report.
        engine::MakeUi("Drawn", canvas.tr()).AddImage()->sprite = "GrabIcon";
        // No image in this scene uses this name. It stands in the sprite table alone, which makes
        // the table the only place the check can find it.
        engine::Sprites::Register("NoSuchIcon", {32.f, 32.f});
        auto m = std::make_shared<engine::Material>("Poster");
        m->DefineTexture("_BaseMap", "textures/no_such_poster");
        engine::Make("Wall").Mesh(engine::PrimitiveType::Cube).Material(m);
    };
    Scenes::ContentCheckInput input;
    input.everyRegisteredScene = false;
    input.checkPrefabs = false;
    input.checkAssets = false;
    // The order matters. Both scenes ask for the same pictures and each one is reported just once,
    // under the scene that came first, so "Again" has to stand second for the last expectation to
    // mean anything.
    input.compositions = {{"Pictures", scene}, {"Again", scene}};
    const auto report = Scenes::RunContentCheck(input, {});
    EXPECT_TRUE(AnyLineHas(report, "scene Pictures: Shown / Image.sprite asks for sprites/NoSuchBadge.png")) << Lines(report);
    EXPECT_TRUE(AnyLineHas(report, "scene Pictures: Hidden / Image.sprite asks for sprites/NoSuchPhoto.png")) << Lines(report);
    EXPECT_TRUE(AnyLineHas(report, "scene Pictures: the sprite table asks for sprites/NoSuchIcon.png")) << Lines(report);
    EXPECT_TRUE(AnyLineHas(report, "scene Pictures: Wall / ", "\"Poster\" _BaseMap asks for textures/no_such_poster.png"))
        << Lines(report);
    EXPECT_FALSE(AnyLineHas(report, "GrabIcon")) << "a picture that is there";
    // Each missing picture once, where it is first asked for.
    EXPECT_FALSE(AnyLineHas(report, "scene Again:", "asks for")) << Lines(report);
}

// The inspector's data: hit ranges, levels, leave points and the caught view's priority.
TEST(ContentCheck, InspectorRules) {
    engine::ScopedDataFolder data;
    // Builds either a scene that keeps all four inspector rules or one that breaks all four at
    // once. The expectations tell the faults apart by the object and field each line names.
    auto scene = [](bool good) {
        return [=] {
            engine::BuildScope scope;
            engine::Make("Inspector").With<Controllers::Controller>([&](Controllers::Controller& c) {
                // Making the two ends equal is the mildest way to break the range. It shows that
                // the upper mass must be strictly above the lower one, as a range with equal ends
                // is reported too.
                if (!good) c.maxMassToGetHit = c.minMassToGetHit;
            });
            engine::Make("ControllerManager").With<Controllers::ControllerManager>([&](Controllers::ControllerManager& m) {
                if (good) m.controllerStrategies.push_back(std::make_shared<Controllers::ControllerStrategy>());
                // Two leave points satisfy the rule and one does not; the report gives the count
                // found, hence "has 1" below. Each point pairs a place to leave by with its own
                // door button.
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
    // Each fragment comes from the wording of one of the four rules. If a rule's message is
    // reworded, its fragment has to follow, or this check goes on passing without testing
    // anything.
    for (const char* rule : {"is not above", "holds no level", "leave points", "VirtualCamera"})
        EXPECT_FALSE(AnyLineHas(report, "scene Good:", rule)) << Lines(report);
}

// The seller's data: mandatory goods within the slots, slots within the counter.
TEST(ContentCheck, SellerRules) {
    engine::ScopedDataFolder data;
    Scenes::RegisterPrefabs();
    // With 3 slots and 1 mandatory item both limits hold. With 1 slot and 2 items the slots are
    // too few for what must be sold. With 9 slots and 1 item there are more than the counter
    // takes, so its limit lies somewhere from 3 to 8.
    auto scene = [](int slots, int mandatory) {
        return [=] {
            engine::BuildScope scope;
            engine::Make("Sellers").With<Shopkeepers::ShopkeeperManager>([&](Shopkeepers::ShopkeeperManager& m) {
                m.shopkeeperPrefab = Scenes::SellerPrefab().untyped();
                m.sellableItemsSlots = slots;
                // The same goods are added each time round, so the rule has to count entries and
                // not distinct goods. A factory that fails to load is skipped, which would lower
                // the count: "TooFewSlots" would then have fewer than its 2 items, and its
                // expectation would fail.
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

namespace {

// A copy of the shipped assets with one file edited, as the asset root while it lives.
struct BrokenCopy {
    // Must stay declared before root: members are initialised in declaration order, and root is
    // derived from this folder's path.
    engine::ScopedDataFolder data;
    std::filesystem::path root = data.path() / "assets";
    // Copies from whichever asset root is in force, so it has to be built while the shipped assets
    // are active and not inside a ScopedAssetRoot. The edit changes the parsed document in place,
    // and the result overwrites the copied file; the shipped one is only read. A failed copy
    // throws and so fails the test.
    BrokenCopy(const std::string& file, const std::function<void(engine::Json&)>& edit) {
        std::filesystem::copy(engine::Assets::root(), root, std::filesystem::copy_options::recursive);
        auto json = engine::Json::parse(engine::ScopedDataFolder::ReadFile(root / file));
        edit(json);
        engine::ScopedDataFolder::WriteFile(root / file, json.dump(1));
    }
    // The temporary root holds for this one call. The asset files are checked whatever is passed,
    // so an empty list is enough for a fault that shows in the data file itself; a scene index is
    // needed only where the fault appears once that scene is built.
    std::vector<std::string> Check(std::vector<int> scenes) {
        ScopedAssetRoot assets(root);
        Scenes::ContentCheckInput input;
        input.everyRegisteredScene = false;
        input.scenes = std::move(scenes);
        input.checkPrefabs = false;
        return Scenes::RunContentCheck(input, Scenes::DataAssetKinds());
    }
};

// Checks the given build functions and nothing else: no registered scenes, prefabs or asset files.
// The first string of each pair becomes the scene name in the report.
std::vector<std::string> CheckCompositions(std::vector<std::pair<std::string, std::function<void()>>> scenes) {
    Scenes::ContentCheckInput input;
    input.everyRegisteredScene = false;
    input.checkPrefabs = false;
    input.checkAssets = false;
    input.compositions = std::move(scenes);
    return Scenes::RunContentCheck(input, Scenes::DataAssetKinds());
}

// Saves nothing: it only has to be found.
struct SaveAware : engine::Component, DataPersistance::IDataPersistance {
    void LoadData(const DataPersistance::GameData&) override {}
    void SaveData(DataPersistance::GameData&) override {}
};

}  // namespace

// Each rule on a copy of the shipped data with one fault put in; the line names the file, or
// the scene and object, and the rule.
TEST(ContentCheck, ReportsEachRuleOnABrokenCopyOfTheData) {
    // The cases pick scenes by index, so these have to be registered before any check runs. No
    // data folder is opened here because each BrokenCopy brings its own.
    Scenes::RegisterScenes();
    Scenes::RegisterPrefabs();
    struct Case {
        const char* name;
        const char* file;
        std::function<void(engine::Json&)> edit;
        std::vector<int> scenes;
        const char* expected;
    };
    // Fills in the rewards of all six grades by day and by night, twelve fields, except the one
    // given. The other eleven are needed because a route that names no reward at all passes; the
    // rule applies once some are named. The returned function keeps only the pointer, which is
    // fine for the string literals passed here.
    auto rewardsBut = [](const char* missing) {
        return [missing](engine::Json& j) {
            for (const char* g : {"e", "d", "c", "b", "a", "s"})
                for (const char* night : {"", "Night"}) {
                    // For example "s", "Night" and the ending give "sNightPuttableData", while a
                    // day grade has nothing in the middle, as in "ePuttableData". The spelling has
                    // to match the argument exactly, otherwise nothing is left out.
                    const std::string field = std::string(g) + night + "PuttableData";
                    if (field != missing)
                        j[field] = "devices/" + field;
                    else
                        j.erase(field);
                }
        };
    };
    // Most rows break the file that holds the faulty value. The kick row instead changes what it
    // is compared with: after entries 0 and 1 of the upgrade's list are swapped, the level the
    // kick starts on is no longer the first one sold.
    const Case cases[] = {
        {"last stop at 0", "data/routes/suburbs.json", [](engine::Json& j) { j["busStopsPercentages"].back() = 0; }, {},
         "data/routes/suburbs.json: the last stop percentage (0) is not above 0"},
        {"a night grade without its device", "data/routes/suburbs.json", rewardsBut("sNightPuttableData"), {},
         "data/routes/suburbs.json: the night grade S rewards no device"},
        {"a day grade without its device", "data/routes/beach.json", rewardsBut("ePuttableData"), {},
         "data/routes/beach.json: the day grade E rewards no device"},
        {"a ring of no locations", "data/layouts/endless.json",
         [](engine::Json& j) { j["endless"]["locationsPerSide"] = 0; }, {Scenes::kEndlessScene},
         "scene 12 Endless: data/layouts/endless.json: the ring has fewer than 4 locations"},
        {"an empty passengers table", "data/layouts/endless.json",
         [](engine::Json& j) { j["endless"]["passengersAmounts"] = engine::Json::array(); }, {},
         "data/layouts/endless.json: data/layouts/endless.json: the ring's passengers table is empty"},
        {"the lucky charm starts past its first level", "data/balance/default.json",
         [](engine::Json& j) { j["luckyCharmLevelStrategy"] = "goods/lucky_charm_2"; }, {Scenes::kSuburbsDayScene},
         "scene 4 SuburbsDay: BalanceManager / BalanceManager.luckyCharmLevelStrategy is not the first level"},
        {"the kick starts past its first level", "data/goods/seller/leg_upgrade.json",
         [](engine::Json& j) { std::swap(j["legLevelStrategies"][0], j["legLevelStrategies"][1]); },
         {Scenes::kSuburbsDayScene}, "/ LegAttack.levelStrategy is not the first level its upgrade sells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps the faults apart; edits to one shared copy would pile
        // up, and a later case could pass on an earlier case's fault.
        BrokenCopy copy(c.file, c.edit);
        const auto report = copy.Check(c.scenes);
        EXPECT_TRUE(AnyLineHas(report, c.expected)) << Lines(report);
    }
    // Rewards all named pass, as does no reward at all (the shipped routes name none yet).
    BrokenCopy complete("data/routes/suburbs.json", rewardsBut(""));
    EXPECT_FALSE(AnyLineHas(complete.Check({}), "rewards no device"));
}

TEST(ContentCheck, BookRingDoorAndTriggerRules) {
    engine::ScopedDataFolder data;
    Scenes::RegisterPrefabs();
    // Both books hold the same two routes and differ only in their order, so a complaint can only
    // be about which route comes first.
    auto book = [](Routes::RouteType first) {
        return [first] {
            auto suburbs = engine::Assets::Load<Routes::Route>("routes/suburbs");
            auto other = engine::Assets::Load<Routes::Route>("routes/countryside");
            auto* b = Scenes::BuildRoutesBook(nullptr, nullptr);
            if (first == Routes::RouteType::Suburbs) b->InitializeRoutes({suburbs, other});
            else b->InitializeRoutes({other, suburbs});
        };
    };
    // Three locations are reported and four are not, which pins the minimum at exactly 4. The ring
    // without a table has 8 locations, well clear of that limit, so the table is its only fault; a
    // single row is enough to count as filled.
    auto ring = [](int locations, bool table) {
        return [=] {
            engine::BuildScope scope;
            engine::Make("Ring").With<Endless::EndlessManager>([&](Endless::EndlessManager& e) {
                for (int i = 0; i < locations; ++i) e.chunkLocations.emplace_back(engine::Make("Location").tr());
                if (table) e.chunkIndexPassengersAmounts.push_back({0, 2});
            });
        };
    };
    // The door-break rule needs a door to act on. The two variants list the same rule and differ
    // only in whether a door button exists anywhere in the scene.
    auto rules = [](bool withButton) {
        return [=] {
            engine::BuildScope scope;
            engine::Make("Rules").With<SuddenRules::SuddenRulesManager>([](SuddenRules::SuddenRulesManager& m) {
                m.suddenRulesOptions.push_back(SuddenRules::SuddenRule::Load("rules/door_break"));
            });
            if (withButton) engine::Make("DoorButton").Add<Bus::Doors::DoorButton>();
        };
    };
    // The rule needs both conditions at once. At size 3 the volume is reported on the interactable
    // and passenger layers but not on the bus layer, and at size 0.5 it passes even on the
    // interactable layer.
    auto trigger = [](int layer, float size) {
        return [=] {
            engine::BuildScope scope;
            engine::Make("Volume").Layer(layer).Scale(size).Box(true);
        };
    };
    const auto report = CheckCompositions({
        {"BookSuburbsFirst", book(Routes::RouteType::Suburbs)},
        {"BookCountrysideFirst", book(Routes::RouteType::Countryside)},
        {"Ring3", ring(3, true)},
        {"RingNoTable", ring(8, false)},
        {"Ring4", ring(4, true)},
        {"DoorRuleNoButton", rules(false)},
        {"DoorRuleButton", rules(true)},
        {"LargeOnInteractable", trigger(Layers::kInteractable, 3.f)},
        {"LargeOnPassenger", trigger(Layers::kPassenger, 3.f)},
        {"LargeOnBus", trigger(Layers::kBus, 3.f)},
        {"SmallOnInteractable", trigger(Layers::kInteractable, 0.5f)},
    });
    EXPECT_TRUE(AnyLineHas(report, "scene BookCountrysideFirst:", "RoutesBook.the first route (\"CountrysideName\") is of kind 2, not Suburbs"))
        << Lines(report);
    EXPECT_TRUE(AnyLineHas(report, "scene Ring3: Ring / EndlessManager.chunkLocations holds 3 locations, fewer than 4"))
        << Lines(report);
    EXPECT_TRUE(AnyLineHas(report, "scene RingNoTable: Ring / EndlessManager.chunkIndexPassengersAmounts", "is empty"))
        << Lines(report);
    EXPECT_TRUE(AnyLineHas(report, "scene DoorRuleNoButton: Rules / SuddenRulesManager.suddenRulesOptions lists",
                           "but the scene has no door button"))
        << Lines(report);
    for (const char* scene : {"scene LargeOnInteractable: Volume / BoxCollider", "scene LargeOnPassenger: Volume"})
        EXPECT_TRUE(AnyLineHas(report, scene, "a large trigger volume is on layer")) << Lines(report);
    // Every sound scene is tested against every rule's wording, 25 pairs in all, not just against
    // the rule it was built for. A check that wrongly fires on some unrelated scene is therefore
    // caught as well.
    for (const char* good : {"scene BookSuburbsFirst:", "scene Ring4:", "scene DoorRuleButton:", "scene LargeOnBus:",
                             "scene SmallOnInteractable:"})
        for (const char* rule : {"not Suburbs", "fewer than 4", "is empty", "no door button", "large trigger"})
            EXPECT_FALSE(AnyLineHas(report, good, rule)) << Lines(report);
}

// A save-aware component missing from its manager's list is never loaded nor saved.
TEST(ContentCheck, SaveAwareComponentsAreInTheirManagersList) {
    engine::ScopedDataFolder data;
    // Nothing here adds either component to a manager's list. With a manager present the active
    // one is expected to be in that list and the inactive one is not, so only "Hidden" is
    // reported. Without a manager even the active component is reported, under a different
    // message.
    auto scene = [](bool manager) {
        return [=] {
            engine::BuildScope scope;
            if (manager)
                engine::Make("Save").With<DataPersistance::DataPersistanceManager>([&](auto& m) {
                    m.dataPersistanceManagerSocket = std::make_shared<DataPersistance::DataPersistanceManagerSocket>();
                    m.fileName = "save.dat";
                });
            engine::Make("Shown").With<SaveAware>();
            engine::Make("Hidden").Active(false).With<SaveAware>();
        };
    };
    const auto report = CheckCompositions({{"WithManager", scene(true)}, {"WithoutManager", scene(false)}});
    EXPECT_TRUE(AnyLineHas(report, "scene WithManager: Hidden /", "not in the DataPersistanceManager's list")) << Lines(report);
    EXPECT_FALSE(AnyLineHas(report, "scene WithManager: Shown /")) << Lines(report);
    EXPECT_TRUE(AnyLineHas(report, "scene WithoutManager: Shown /", "no DataPersistanceManager saves it")) << Lines(report);
}
