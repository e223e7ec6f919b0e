// The content check over the game's own scenes, prefabs and assets, and its reports on
// broken content.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/frame/DataPersistanceManager.h"
#include "game/scenes/ContentCheck.h"
#include "game/scenes/FrameScene.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/SceneContext.h"
#include "game/scenes/ScenePieces.h"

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
