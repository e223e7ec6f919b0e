#pragma once
// A component whose state lives in the save file.

namespace DataPersistance {

struct GameData;

class IDataPersistance {
public:
    virtual ~IDataPersistance() = default;
    /// Takes the component's state from the record just read.
    virtual void LoadData(const GameData& data) = 0;
    /// Writes the component's state into the record about to be written.
    virtual void SaveData(GameData& data) = 0;
};

}  // namespace DataPersistance
