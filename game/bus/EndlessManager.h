#pragma once
// The endless mode's track service: builds the chunks of the ring of locations as the bus goes
// round, numbers their stops in the order they are built, counts the stops survived and the
// time of the run, and keeps the best and the last run in the save record.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/frame/IAssessmentManager.h"
#include "game/frame/IDataPersistance.h"
#include "game/frame/IEndlessManager.h"

namespace engine {
class GameObject;
class Label;
class Transform;
}  // namespace engine

namespace Endless {

struct IndecesRotationsY {
    int index = 0;
    /// Degrees about the vertical axis.
    float rotationY = 0.f;
};

struct ChunkIndexPassengersAmount {
    int chunkIndex = 0;
    int passengersAmount = 0;
};

class EndlessManager : public engine::Component,
                       public IEndlessManager,
                       public DataPersistance::IDataPersistance {
public:
    std::shared_ptr<EndlessManagerSocket> endlessManagerSocket;
    std::shared_ptr<Routes::Assessment::AssessmentManagerSocket> assessmentManagerSocket;
    std::vector<engine::Ref<engine::Transform>> chunkLocations;
    std::vector<engine::Prefab> straightChunksPrefabs;
    std::vector<engine::Prefab> cornerChunksPrefabs;

private:
    std::vector<engine::Ref<engine::GameObject>> _chunks;

public:
    std::vector<IndecesRotationsY> indecesRotationsY;

private:
    int _cornerDivisor = 0;

public:
    int busStopsPerSide = 0;
    std::vector<ChunkIndexPassengersAmount> chunkIndexPassengersAmounts;
    int initialChunks = 0;

private:
    int _straightChunkCounter = 0;

public:
    float straightChunkDistance = 0.f;
    float cornerChunkDistance = 0.f;

private:
    int _stopsSurvived = 0;
    float _timeSpent = 0.f;
    int _highscoreStopsSurvived = 0;
    float _highscoreScorePercentage = 0.f;

public:
    engine::Ref<engine::Label> stopsSurvivedTMP, highscoreStopsSurvivedTMP, timeSpentTMP;

    /// Seconds a removed chunk stays before it goes.
    static constexpr float kRemoveDelay = 5.f;

    std::vector<engine::Ref<Bus::Stops::BusStop>> BusStops() const override;
    int BusStopsPerSide() const override { return busStopsPerSide; }
    float StraightChunkDistance() const override { return straightChunkDistance; }
    float CornerChunkDistance() const override { return cornerChunkDistance; }
    int StopsSurvived() const override { return _stopsSurvived; }
    float TimeSpent() const override { return _timeSpent; }
    int HighscoreStopsSurvived() const override { return _highscoreStopsSurvived; }
    void SpawnChunksByIndeces(std::vector<int> indeces) override;
    void RemoveChunksByIndeces(std::vector<int> indeces) override;
    void SetStopsSurvived(int stopsSurvived) override { _stopsSurvived = stopsSurvived; }
    void InitializeEndScreenStats() override;

    void LoadData(const DataPersistance::GameData& data) override;
    void SaveData(DataPersistance::GameData& data) override;

    /// The chunk now at location `i` (none when empty or out of the ring).
    engine::GameObject* ChunkAt(int i) const;
    int CornerDivisor() const { return _cornerDivisor; }
    int StraightChunkCounter() const { return _straightChunkCounter; }
    /// The time as the end screen shows it, "h:mm:ss" of whole seconds within a day.
    static std::string FormatTimeSpent(float seconds);

    void Awake() override;
    void Start() override;
    void Update() override;
    void DeclareRequiredReferences(engine::RequiredReferences& refs) const override;

private:
    void BuildChunk(int i);
    void RemoveChunk(int i);
    engine::Routine RemoveChunkLater(engine::Ref<engine::GameObject> chunk, float delay);
    Routes::Assessment::IAssessmentManager* Assessment() const;
};

}  // namespace Endless
