#pragma once
// One endless run as the save file keeps it (the best run and the last run).

namespace DataPersistance {

struct EndlessData {
    /// Stops survived in the run.
    int StopsAmount = 0;
    /// Seconds the run lasted.
    float TimeSpent = 0.f;
    /// The run's score as a fraction of its maximum.
    float Score = 0.f;
    /// The run's grade as the code of its character ('F' is 70).
    int Note = 0;

    bool operator==(const EndlessData&) const = default;
};

}  // namespace DataPersistance
