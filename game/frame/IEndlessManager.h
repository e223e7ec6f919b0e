#pragma once
// The endless mode, reached through its socket.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Socket.h"

namespace Bus::Stops {
class BusStop;
}

namespace Endless {

class IEndlessManager {
public:
    virtual ~IEndlessManager() = default;
    /// The stops of the chunks built so far.
    virtual std::vector<engine::Ref<Bus::Stops::BusStop>> BusStops() const = 0;
    virtual int BusStopsPerSide() const = 0;
    virtual float StraightChunkDistance() const = 0;
    virtual float CornerChunkDistance() const = 0;
    virtual int StopsSurvived() const = 0;
    /// Seconds the run has lasted.
    virtual float TimeSpent() const = 0;
    virtual int HighscoreStopsSurvived() const = 0;
    virtual void SpawnChunksByIndeces(std::vector<int> indeces) = 0;
    virtual void RemoveChunksByIndeces(std::vector<int> indeces) = 0;
    virtual void SetStopsSurvived(int stopsSurvived) = 0;
    virtual void InitializeEndScreenStats() = 0;
};

using EndlessManagerSocket = engine::Socket<IEndlessManager>;

}  // namespace Endless
