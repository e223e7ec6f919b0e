/*
 * Keeps one slot per track location and fills or empties slots by index. Building retires whatever
 * stands in the slot, picks a corner or straight template by position, and gives a straight
 * chunk's stop the next number and its crowd. Removal frees the slot at once but destroys the
 * chunk later through a coroutine. Start sizes the slots and sets the corner spacing, so build
 * requests have to come after it. The assessment ties the rest together: grading halts the clock
 * and allows the run to be saved.
 */
#include "game/bus/EndlessManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Time.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "game/bus/BusStop.h"
#include "game/bus/EndlessChunk.h"
#include "game/frame/GameData.h"

namespace Endless {

void EndlessManager::Awake() {
    if (endlessManagerSocket) endlessManagerSocket->Instance = static_cast<IEndlessManager*>(this);
}

void EndlessManager::DeclareRequiredReferences(engine::RequiredReferences& refs) const {
    refs.Need("endlessManagerSocket", endlessManagerSocket);
    refs.Need("assessmentManagerSocket", assessmentManagerSocket);
}

Routes::Assessment::IAssessmentManager* EndlessManager::Assessment() const {
    return engine::LiveInstance(assessmentManagerSocket);
}

void EndlessManager::Start() {
    _stopsSurvived = 0;
    _timeSpent = 0.f;
    _chunks.assign(chunkLocations.size(), {});
    // A ring of 16 gives 16 / 4 = 4, so locations 0, 4, 8 and 12 become corners. Below 4 locations
    // the result is 0, which BuildChunk has to test before using it as a divisor.
    _cornerDivisor = static_cast<int>(chunkLocations.size()) / 4;
    if (_cornerDivisor == 0) engine::Debug::LogError("EndlessManager: a ring of fewer than 4 locations has no corners");
    if (chunkIndexPassengersAmounts.empty())
        engine::Debug::LogError("EndlessManager: the passengers table is empty; the stops spawn nobody");
    for (int i = 0; i < initialChunks; ++i) BuildChunk(i);
}

void EndlessManager::Update() {
    // With no live assessment manager the clock keeps running.
    if (auto* a = Assessment(); a && a->IsAssessed()) return;
    _timeSpent += engine::Time::deltaTime;
}

// The result follows location order, not the stops' numbers. Empty slots and chunks without a stop
// are skipped, so a position in the result is not a slot index.
std::vector<engine::Ref<Bus::Stops::BusStop>> EndlessManager::BusStops() const {
    std::vector<engine::Ref<Bus::Stops::BusStop>> out;
    for (const auto& slot : _chunks) {
        auto* go = slot.get();
        if (!go) continue;
        auto* chunk = go->GetComponent<EndlessChunk>();
        if (chunk && chunk->BusStop()) out.emplace_back(chunk->BusStop());
    }
    return out;
}

engine::GameObject* EndlessManager::ChunkAt(int i) const {
    if (i < 0 || i >= static_cast<int>(_chunks.size())) return nullptr;
    return _chunks[static_cast<std::size_t>(i)].get();
}

void EndlessManager::SpawnChunksByIndeces(std::vector<int> indeces) {
    for (int i : indeces) BuildChunk(i);
}

void EndlessManager::RemoveChunksByIndeces(std::vector<int> indeces) {
    for (int i : indeces) RemoveChunk(i);
}

// An index outside the ring or an empty slot is passed over silently, whereas BuildChunk logs an
// index outside the ring. The coroutine holds its own reference, so the slot can be refilled while
// the old chunk is still standing.
void EndlessManager::RemoveChunk(int i) {
    if (i < 0 || i >= static_cast<int>(_chunks.size())) return;
    auto& slot = _chunks[static_cast<std::size_t>(i)];
    if (auto* go = slot.get()) StartCoroutine(RemoveChunkLater(go, kRemoveDelay));
    slot.reset();
}

engine::Routine EndlessManager::RemoveChunkLater(engine::Ref<engine::GameObject> chunk, float delay) {
    co_await engine::WaitForSeconds(delay);
    // Looked up again after the wait, because the chunk may have been destroyed in the meantime.
    engine::GameObject* go = chunk.get();
    if (!go) co_return;
    // Riders of its stop who never got on would stand on a kerb that is gone; they go with it.
    if (auto* c = go->GetComponent<EndlessChunk>())
        if (Bus::Stops::BusStop* stop = c->BusStop()) stop->RemovePassengersLeftBehind();
    engine::Destroy(go);
}

void EndlessManager::BuildChunk(int i) {
    if (i < 0 || i >= static_cast<int>(_chunks.size())) {
        engine::Debug::LogError("EndlessManager: no chunk location " + std::to_string(i));
        return;
    }
    // Checked before the old chunk is retired, so a missing location leaves the slot as it was. If
    // the templates turn out to be missing further down, the slot is already empty and stays so.
    engine::Transform* location = chunkLocations[static_cast<std::size_t>(i)].get();
    if (!location) return;
    // A chunk still standing here goes the way a removed one does, so no stop of it is left
    // on the track with live triggers.
    RemoveChunk(i);
    // The table is read by position, so entry i belongs to location i; locations beyond its end
    // are not turned.
    const float turn = i < static_cast<int>(indecesRotationsY.size())
                           ? indecesRotationsY[static_cast<std::size_t>(i)].rotationY
                           : 0.f;
    const bool corner = _cornerDivisor > 0 && i % _cornerDivisor == 0;
    const auto& templates = corner ? cornerChunksPrefabs : straightChunksPrefabs;
    if (templates.empty()) {
        engine::Debug::LogError(std::string("EndlessManager: no ") + (corner ? "corner" : "straight") +
                                " chunk templates");
        return;
    }
    const engine::Prefab& prefab =
        templates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(templates.size())))];
    engine::GameObject* go =
        engine::Instantiate(prefab, location->position(), engine::Quat::Euler(0.f, turn, 0.f), location);
    if (!go) return;
    // Stored before the stop is looked at, so a chunk that lacks one still holds its slot and can
    // be removed later.
    _chunks[static_cast<std::size_t>(i)] = go;
    auto* chunk = go->GetComponent<EndlessChunk>();
    // Corners leave here without using up a stop number.
    if (!chunk || chunk->IsCorner()) return;
    Bus::Stops::BusStop* stop = chunk->BusStop();
    if (!stop) {
        engine::Debug::LogError("EndlessManager: the straight chunk '" + prefab.name + "' has no bus stop");
        return;
    }
    int n = 0;
    if (!chunkIndexPassengersAmounts.empty()) {
        const int last = static_cast<int>(chunkIndexPassengersAmounts.size()) - 1;
        // The table is indexed by how many straight chunks were built before, not by location.
        // With amounts 2, 3 and 5, the first three stops get those values and each later one stays
        // at 5.
        n = chunkIndexPassengersAmounts[static_cast<std::size_t>(std::clamp(_straightChunkCounter, 0, last))]
                .passengersAmount;
    }
    // Equal minimum and maximum fix the size of the crowd.
    stop->SetPassengersAmounts(n, n);
    stop->SetIndex(_straightChunkCounter);
    // The counter only goes up, so a location built again gets a new stop number and the crowd
    // that goes with it.
    ++_straightChunkCounter;
}

std::string EndlessManager::FormatTimeSpent(float seconds) {
    // Cutting the fraction first keeps the text from rounding up: 125.9 s becomes 125 s and shows
    // as 0:02:05. Whole days drop out because only the hours part is printed.
    const engine::TimeSpan t = engine::TimeSpan::FromSeconds(std::trunc(static_cast<double>(seconds)));
    return engine::Format("{0:D1}:{1:D2}:{2:D2}", t.Hours(), t.Minutes(), t.Seconds());
}

void EndlessManager::InitializeEndScreenStats() {
    if (auto* l = stopsSurvivedTMP.get()) l->SetText(std::to_string(_stopsSurvived));
    // Takes the larger of the loaded best and this run, so a new record shows even before it is
    // saved.
    if (auto* l = highscoreStopsSurvivedTMP.get())
        l->SetText(std::to_string(std::max(_highscoreStopsSurvived, _stopsSurvived)));
    if (auto* l = timeSpentTMP.get()) l->SetText(FormatTimeSpent(_timeSpent));
}

void EndlessManager::LoadData(const DataPersistance::GameData& data) {
    _highscoreStopsSurvived = data.HighscoreEndlessData.StopsAmount;
    _highscoreScorePercentage = data.HighscoreEndlessData.Score;
}

// Compares against the best kept by LoadData, not the one in the record passed in, so loading has
// to come first. An ungraded run leaves the record untouched.
void EndlessManager::SaveData(DataPersistance::GameData& data) {
    auto* a = Assessment();
    if (!a || !a->IsAssessed()) return;
    DataPersistance::EndlessData run;
    // Going through unsigned char keeps the number non-negative even where char is signed; 'F' is
    // stored as 70.
    run.Note = static_cast<int>(static_cast<unsigned char>(a->Note()));
    run.Score = a->ScorePercentage();
    run.StopsAmount = _stopsSurvived;
    run.TimeSpent = _timeSpent;
    data.LastEndlessData = run;
    // More stops win, and the percentage only breaks a tie. Against a best of 4 stops at 0.5, a
    // run of 4 at 0.6 replaces it, while 4 at 0.5 does not.
    if (_stopsSurvived > _highscoreStopsSurvived ||
        (_stopsSurvived == _highscoreStopsSurvived && run.Score > _highscoreScorePercentage))
        data.HighscoreEndlessData = run;
}

}  // namespace Endless
