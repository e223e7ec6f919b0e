#pragma once
// The hub's statistics board as the statistics service reaches it.

#include <map>
#include <string>

namespace Hub {

class IStatsWhiteboard {
public:
    virtual ~IStatsWhiteboard() = default;
    /// The lifetime statistics by key.
    virtual void PopulateStats(const std::map<std::string, int>& stats) = 0;
};

}  // namespace Hub
