#pragma once
// The save service of a scene: when the scene starts it reads the save file and hands the
// record to every save-aware component; SaveGame lets them write into it and writes it back.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/FileDataHandler.h"
#include "game/frame/GameData.h"
#include "game/frame/IDataPersistance.h"
#include "game/frame/IDataPersistanceManager.h"

namespace DataPersistance {

class DataPersistanceManager : public engine::Component, public IDataPersistanceManager {
public:
    /// Its socket (set in the scene).
    std::shared_ptr<DataPersistanceManagerSocket> dataPersistanceManagerSocket;
    /// Name of the save file in the data folder (set in the scene).
    std::string fileName;

private:
    std::optional<FileDataHandler> _dataHandler;

public:
    /// Whether the file is scrambled (set in the scene).
    bool useEncryption = false;
    /// The scramble key word (a scene may set another of the same form).
    std::string encryptKey = std::string(FileDataHandler::kDefaultEncryptKey);

    void Awake() override;
    void Start() override;

    void NewGame() override;
    void LoadGame() override;
    void SaveGame() override;

    /// The record in memory.
    const GameData& gameData() const { return _gameData; }
    /// The save-aware components collected when the scene started.
    const std::vector<engine::Ref<IDataPersistance>>& DataPersistanceObjects() const { return _dataPersistanceObjects; }

private:
    // Collected once when the scene starts; a component destroyed since is skipped.
    std::vector<engine::Ref<IDataPersistance>> _dataPersistanceObjects;
    GameData _gameData;
};

}  // namespace DataPersistance
