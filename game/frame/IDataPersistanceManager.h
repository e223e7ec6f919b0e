#pragma once
// The save service of a scene, reached through its socket.

#include "engine/core/Socket.h"

namespace DataPersistance {

class IDataPersistanceManager {
public:
    virtual ~IDataPersistanceManager() = default;
    /// Replaces the record in memory by a new one; the file and the components are untouched.
    virtual void NewGame() = 0;
    /// Reads the save file and hands the record to the save-aware components.
    virtual void LoadGame() = 0;
    /// Lets the save-aware components write into the record, then writes it to the file.
    virtual void SaveGame() = 0;
};

using DataPersistanceManagerSocket = engine::Socket<IDataPersistanceManager>;

}  // namespace DataPersistance
