/*
 * Publishes the manager through its socket in Awake and builds the file handler in Start, so
 * loading and saving do nothing but log an error until Start has run. A load replaces the record
 * and pushes it into the collected components; a save pulls from the same components, in the same
 * order, before the handler gets the record.
 */
#include "game/frame/DataPersistanceManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/DataPath.h"

namespace DataPersistance {

void DataPersistanceManager::Awake() {
    if (dataPersistanceManagerSocket) dataPersistanceManagerSocket->Instance = this;
    else engine::Debug::LogError("DataPersistanceManager has no socket");
}

void DataPersistanceManager::Start() {
    _dataHandler.emplace(engine::DataPath::Get().string(), fileName, useEncryption, encryptKey);
    // Every save-aware component on an active object now, in creation order; its enabled flag
    // does not matter. Later components take no part.
    _dataPersistanceObjects.clear();
    for (IDataPersistance* p : engine::World::Current().FindObjectsOfType<IDataPersistance>())
        _dataPersistanceObjects.emplace_back(p);
    LoadGame();
}

void DataPersistanceManager::NewGame() { _gameData = GameData(); }

void DataPersistanceManager::LoadGame() {
    if (!_dataHandler) {
        engine::Debug::LogError("DataPersistanceManager::LoadGame before the scene started");
        return;
    }
    std::optional<GameData> loaded = _dataHandler->Load();
    if (!loaded) {
        engine::Debug::Log("No game data found. Creating new game data.");
        // Returns without calling the components, so they keep the values the scene gave them.
        _gameData = GameData();
        return;
    }
    _gameData = std::move(*loaded);
    for (auto& ref : _dataPersistanceObjects)
        if (IDataPersistance* p = ref.get()) p->LoadData(_gameData);
}

void DataPersistanceManager::SaveGame() {
    if (!_dataHandler) {
        engine::Debug::LogError("DataPersistanceManager::SaveGame before the scene started");
        return;
    }
    // The record is not cleared first, so entries that no component writes survive from the last
    // load.
    for (auto& ref : _dataPersistanceObjects)
        if (IDataPersistance* p = ref.get()) p->SaveData(_gameData);
    _dataHandler->Save(_gameData);
}

}  // namespace DataPersistance
