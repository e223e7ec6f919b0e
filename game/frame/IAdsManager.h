#pragma once
// The ad service as the game reaches it. The service registers itself here when it wakes and
// stays for the whole run; without one every ad call is skipped (an interstitial's continuation
// still runs, a reward is never granted).

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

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

class IAdsManager {
public:
    virtual ~IAdsManager() = default;

    /// The live ad service, or none.
    static inline engine::Ref<IAdsManager> instance;

    /// Shows the banner when the placement table says so, otherwise hides it.
    virtual void ShowBanner() = 0;
    /// An interstitial at `placement` when the table allows it. The continuation (may be empty)
    /// runs at once when none is shown, otherwise when the ad closes or fails to show.
    virtual void ShowForceAds(AddButton placement, std::function<void()> continuation) = 0;
    /// A rewarded ad at `position`; `onRewarded` runs on the main thread only once the reward was
    /// granted, never when no ad is ready or the ad is closed early.
    virtual void ShowReward(const std::string& position, std::function<void()> onRewarded) = 0;
};

/// Asks the live ad service for an interstitial; without one the continuation runs at once.
inline void ShowForceAds(AddButton placement, std::function<void()> continuation = {}) {
    if (auto* ads = IAdsManager::instance.get()) ads->ShowForceAds(placement, std::move(continuation));
    else if (continuation) continuation();
}

/// Asks the live ad service for a rewarded ad; without one nothing is granted.
inline void ShowReward(const std::string& position, std::function<void()> onRewarded) {
    if (auto* ads = IAdsManager::instance.get()) ads->ShowReward(position, std::move(onRewarded));
}

}  // namespace Services
