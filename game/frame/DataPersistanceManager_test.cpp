/*
 * Drives the save manager through whole scene starts: components and manager are built, one world
 * step starts them, and the calls the components receive are recorded in a shared list. Tests then
 * replace the world to stand for the next scene and check what came back from the file. The first
 * group covers loading, saving and which components take part; the second covers the socket
 * through which other code reaches the manager. Disk writes run in the background, so tests drain
 * the writer before they inspect the save file itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/DataPath.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/frame/DataPersistanceManager.h"

using namespace DataPersistance;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

// Points at the running fixture's list, so that components can record calls without knowing the
// fixture; null between tests.
std::vector<std::string>* g_calls = nullptr;

// A save-aware component that keeps one statistic.
struct Tracked : engine::Component, IDataPersistance {
    std::string key;
    int value = 0;
    void LoadData(const GameData& data) override {
        g_calls->push_back(key + ".Load");
        data.TrackedStats.TryGetValue(key, value);
    }
    void SaveData(GameData& data) override {
        g_calls->push_back(key + ".Save");
        data.TrackedStats[key] = value;
    }
};

struct SaveServiceTest : testing::Test {
    engine::ScopedDataFolder folder;
    std::vector<std::string> calls;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    fs::path file = folder.path() / "progress.save";

    SaveServiceTest() { g_calls = &calls; }
    ~SaveServiceTest() override {
        // The world must go first, while the call list and the data folder still exist for
        // anything its components do on the way out.
        world.reset();
        g_calls = nullptr;
    }

    std::shared_ptr<DataPersistanceManagerSocket> Socket() {
        return engine::Assets::Shared<DataPersistanceManagerSocket>();
    }
    DataPersistanceManager* MakeManager(bool scrambled = true) {
        engine::BuildScope scope;  // its fields are set before it awakes, as a scene builds
        auto* m = GameObject::Create("DataPersistanceManager")->AddComponent<DataPersistanceManager>();
        m->dataPersistanceManagerSocket = Socket();
        m->fileName = "progress.save";
        m->useEncryption = scrambled;
        return m;
    }
    Tracked* MakeTracked(const std::string& key, int value) {
        engine::BuildScope scope;
        auto* t = GameObject::Create(key)->AddComponent<Tracked>();
        t->key = key;
        t->value = value;
        return t;
    }
    // A scene start: the components, then the manager, then the first frame.
    DataPersistanceManager* StartScene(std::vector<std::pair<std::string, int>> stats) {
        engine::BuildScope scope;
        // Creation order matters: the manager calls the components in this order, and the tests
        // compare the recorded calls with it.
        for (auto& [k, v] : stats) MakeTracked(k, v);
        return MakeManager();
    }
    // Ends one scene and prepares the next. The drain puts pending saves on disk first. The new
    // world is constructed before the assignment destroys the old one, so both exist for a moment.
    void Restart() {
        engine::BackgroundWriter::Drain();
        world = std::make_unique<engine::World>();
        calls.clear();
    }
};

TEST_F(SaveServiceTest, FirstStartWithoutAFileThenSaveThenLoad) {
    StartScene({{"StopsVisited", 3}, {"FightsWon", 1}});
    LogCapture log;
    world->Step(1 / 60.f);
    EXPECT_TRUE(log.Contains("No game data found. Creating new game data.", LogLevel::Info));
    EXPECT_TRUE(calls.empty()) << "no component is handed the new record";

    Socket()->Instance->SaveGame();
    EXPECT_EQ(calls, (std::vector<std::string>{"StopsVisited.Save", "FightsWon.Save"}));

    Restart();
    // Starts from zeros, so the 3 and 1 expected below can only have come from the file.
    StartScene({{"StopsVisited", 0}, {"FightsWon", 0}});
    world->Step(1 / 60.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"StopsVisited.Load", "FightsWon.Load"}));
    auto found = engine::FindObjectsOfType<Tracked>();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->value, 3);
    EXPECT_EQ(found[1]->value, 1);
}

TEST_F(SaveServiceTest, LoadAfterSaveSeesNewText) {
    StartScene({{"StopsVisited", 1}});
    world->Step(1 / 60.f);
    Socket()->Instance->SaveGame();
    engine::BackgroundWriter::Drain();

    engine::FindObjectOfType<Tracked>()->value = 42;
    // Keeps the writer busy for 200 ms, so the save of 42 is still queued when the next scene
    // loads. A load that did not wait would find the 1 already on disk.
    engine::BackgroundWriter::Enqueue("slow disk", [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
    Socket()->Instance->SaveGame();
    // The next scene starts at once, while the write still waits.
    world = std::make_unique<engine::World>();
    StartScene({{"StopsVisited", 0}});
    world->Step(1 / 60.f);
    EXPECT_EQ(engine::FindObjectOfType<Tracked>()->value, 42);
}

TEST_F(SaveServiceTest, OnlyComponentsActiveAtTheStartTakePart) {
    DataPersistanceManager* m = nullptr;
    Tracked* off = nullptr;
    Tracked* disabled = nullptr;
    {
        engine::BuildScope scope;
        MakeTracked("a", 1);
        off = MakeTracked("inactive", 2);
        off->gameObject().SetActive(false);
        disabled = MakeTracked("disabled", 3);
        disabled->SetEnabled(false);  // the enabled flag does not matter
        m = MakeManager();
    }
    world->Step(1 / 60.f);
    // Both changes come after the first step, in which the manager collected its list, so neither
    // the reactivated component nor the new one is called.
    off->gameObject().SetActive(true);
    MakeTracked("late", 4);
    world->Step(1 / 60.f);
    calls.clear();
    m->SaveGame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Save", "disabled.Save"}));
}

TEST_F(SaveServiceTest, DestroyedComponentSkipped) {
    Tracked* second = nullptr;
    DataPersistanceManager* m = nullptr;
    {
        engine::BuildScope scope;
        MakeTracked("first", 1);
        second = MakeTracked("second", 2);
        MakeTracked("third", 3);
        m = MakeManager();
    }
    world->Step(1 / 60.f);
    // The manager's list keeps its entry for this component, but the reference then gives null, so
    // the save passes over it and still reaches the third.
    engine::Destroy(&second->gameObject());
    world->Step(1 / 60.f);
    calls.clear();
    m->SaveGame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first.Save", "third.Save"}));
    engine::BackgroundWriter::Drain();
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(SaveServiceTest, NewGameReplacesOnlyTheRecordInMemory) {
    StartScene({{"StopsVisited", 5}});
    world->Step(1 / 60.f);
    auto* m = static_cast<DataPersistanceManager*>(Socket()->Instance.get());
    m->SaveGame();
    engine::BackgroundWriter::Drain();
    // Taken after a drain, so the first save cannot change it any more. The drain after NewGame
    // gives a write queued by that call the chance to show up as a newer time.
    const auto before = fs::last_write_time(file);
    m->NewGame();
    EXPECT_EQ(m->gameData(), GameData());
    engine::BackgroundWriter::Drain();
    EXPECT_EQ(fs::last_write_time(file), before);
    // NewGame calls no component, so the live value stays 5 although the record is now the default
    // one.
    EXPECT_EQ(engine::FindObjectOfType<Tracked>()->value, 5);
}

TEST_F(SaveServiceTest, UnreadableSaveIsKeptAsideBeforeTheNewRecordIsUsed) {
    // Unreadable on two counts: the JSON stops in the middle of a key, and it is plain text where
    // this manager expects a scrambled file.
    std::ofstream(file, std::ios::binary) << "{\"TrackedStats\": {\"keys\": [\"StopsVisited\"], \"val";
    StartScene({{"StopsVisited", 4}});
    LogCapture log;
    world->Step(1 / 60.f);
    EXPECT_TRUE(log.Contains("Error loading data from file: ", LogLevel::Error));
    EXPECT_TRUE(log.Contains("No game data found. Creating new game data.", LogLevel::Info));
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(fs::exists(file));
    const fs::path aside = file.string() + ".unreadable";
    ASSERT_TRUE(fs::exists(aside));

    // Writes a fresh file under the original name, after which the copy set aside must still hold
    // the original bytes.
    Socket()->Instance->SaveGame();
    engine::BackgroundWriter::Drain();
    std::ifstream in(aside, std::ios::binary);
    std::ostringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "{\"TrackedStats\": {\"keys\": [\"StopsVisited\"], \"val") << "the next save leaves it alone";
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(SaveServiceTest, OrphanedTempFileIsRemovedAtStart) {
    // A crash during a save left the temp file beside the good one.
    StartScene({{"StopsVisited", 6}});
    world->Step(1 / 60.f);
    Socket()->Instance->SaveGame();
    Restart();
    // Restart has drained the save of 6, so the good file is complete and the only leftover is
    // this one, written by hand.
    std::ofstream(engine::AtomicFile::TempPathFor(file), std::ios::binary) << "{\"TrackedSt";
    engine::DataPath::Set(folder.path());  // as a new program start
    StartScene({{"StopsVisited", 0}});
    world->Step(1 / 60.f);
    EXPECT_FALSE(fs::exists(engine::AtomicFile::TempPathFor(file)));
    EXPECT_EQ(engine::FindObjectOfType<Tracked>()->value, 6);
}

// ---- the socket --------------------------------------------------------------------------

constexpr int kSceneIndex = 901;

// Adds a registered scene that can be loaded repeatedly, to show what the socket holds while one
// manager gives way to the next.
struct SocketTest : SaveServiceTest {
    IDataPersistanceManager* seenWhileBuilding = nullptr;
    SocketTest() {
        engine::SceneManager::Register(kSceneIndex, "SaveSocketScene", [this] {
            // Read before MakeManager, so it shows what the previous scene left in the socket.
            seenWhileBuilding = Socket()->Instance.get();
            MakeManager();
        });
    }
    // The scene's builder captures this fixture, so it must be unregistered before the fixture is
    // gone.
    ~SocketTest() override { engine::SceneManager::Unregister(kSceneIndex); }
};

TEST_F(SocketTest, EmptyWithoutAManagerAndTheSameForEveryReader) {
    EXPECT_FALSE(Socket()->Instance);
    auto reader1 = Socket();
    auto reader2 = Socket();
    DataPersistanceManager* m = MakeManager();
    // No step is needed, since Awake alone fills the socket. Both readers were fetched before the
    // manager existed and see it all the same.
    EXPECT_EQ(reader1->Instance.get(), static_cast<IDataPersistanceManager*>(m));
    EXPECT_EQ(reader2->Instance.get(), reader1->Instance.get());
}

TEST_F(SocketTest, ReadsEmptyOnceTheManagerIsDestroyed) {
    DataPersistanceManager* m = MakeManager();
    world->Step(1 / 60.f);
    ASSERT_TRUE(Socket()->Instance);
    // Nothing in the manager clears the socket; the reference in it turns empty by itself once its
    // target is destroyed.
    engine::Destroy(&m->gameObject());
    world->Step(1 / 60.f);
    EXPECT_FALSE(Socket()->Instance);
    EXPECT_EQ(Socket()->Instance.get(), nullptr);
}

TEST_F(SocketTest, SceneReloadReplacesTheManager) {
    world->LoadSceneNow(kSceneIndex);
    world->Step(1 / 60.f);
    // Held as a Ref and not as a raw pointer, so that it can still be asked after the reload
    // whether its manager is gone.
    engine::Ref<IDataPersistanceManager> first = Socket()->Instance;
    ASSERT_TRUE(first);
    world->LoadSceneNow(kSceneIndex);
    EXPECT_EQ(seenWhileBuilding, nullptr) << "the old manager is gone before the new one registers";
    EXPECT_FALSE(first);
    ASSERT_TRUE(Socket()->Instance);
    EXPECT_NE(Socket()->Instance.get(), nullptr);
    // Runs Start, which builds the file handler. Without this step SaveGame would only log an
    // error and no file would appear.
    world->Step(1 / 60.f);
    Socket()->Instance->SaveGame();  // the new scene's manager works
    engine::BackgroundWriter::Drain();
    EXPECT_TRUE(fs::exists(file));
}

}  // namespace
