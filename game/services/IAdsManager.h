#pragma once
// What the launch asks of the game-facing ad facade: read the placement table and ask for the
// app-open ad.

namespace Services {

/// The interstitial and app-open placements.
enum class AddButton { changeShift = 0, endDay = 1, afterShop = 2, openAds = 3, closePopup = 4 };

class IAdsManager {
public:
    virtual ~IAdsManager() = default;
    /// Reads the placement table from remote configuration.
    virtual void Init() = 0;
    /// Shows an app-open ad at `placement` when the table allows it and one is ready.
    virtual void ShowOpenAds(AddButton placement) = 0;
};

}  // namespace Services
