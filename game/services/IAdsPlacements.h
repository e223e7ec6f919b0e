#pragma once
// What the launch asks of the game-facing ad facade (AdsManager): read the placement table and
// ask for the app-open ad. The day state reaches its banner through IAdsManager.

#include <string_view>

namespace Services {

/// The interstitial and app-open placements; their names are the keys of the placement table.
enum class AddButton { changeShift = 0, endDay = 1, afterShop = 2, openAds = 3, closePopup = 4 };

/// The placement's name in the table ("changeShift" ... "closePopup").
constexpr std::string_view Name(AddButton b) {
    switch (b) {
        case AddButton::changeShift: return "changeShift";
        case AddButton::endDay: return "endDay";
        case AddButton::afterShop: return "afterShop";
        case AddButton::openAds: return "openAds";
        case AddButton::closePopup: return "closePopup";
    }
    return {};
}

class IAdsPlacements {
public:
    virtual ~IAdsPlacements() = default;
    /// Reads the placement table from remote configuration.
    virtual void Init() = 0;
    /// Shows an app-open ad at `placement` when the table allows it and one is ready.
    virtual void ShowOpenAds(AddButton placement) = 0;
};

}  // namespace Services
