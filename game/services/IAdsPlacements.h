#pragma once
// What the launch asks of the game-facing ad facade (AdsManager): read the placement table and
// ask for the app-open ad. The day state reaches its banner through IAdsManager.

#include "game/frame/IAdsManager.h"

namespace Services {

class IAdsPlacements {
public:
    virtual ~IAdsPlacements() = default;
    /// Reads the placement table from remote configuration.
    virtual void Init() = 0;
    /// Shows an app-open ad at `placement` when the table allows it and one is ready.
    virtual void ShowOpenAds(AddButton placement) = 0;
};

}  // namespace Services
