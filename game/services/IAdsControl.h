#pragma once
// What the launch, remote configuration and the ad facade ask of the ad mediation layer: set it
// up from the remote set-up, tell whether the app-open ad has finished loading, start the
// banner, set it up again after a new fetch, mend a failed network start when the app comes
// back, and show or hide the banner and the app-open ad.

#include <functional>
#include <string>

namespace Services {

class NativeAdmobManager;

class IAdsControl {
public:
    virtual ~IAdsControl() = default;
    /// Sets the mediation up from the remote set-up text and starts the networks.
    virtual void Init() = 0;
    /// True once an app-open ad has finished loading, or when there is nothing to load.
    virtual bool isLoadOpenAdsDone() const = 0;
    /// Starts the banner routine on the layer's own object (it waits until the banner may show).
    virtual void CallBanner() = 0;
    /// Sets the mediation up again from a newly fetched set-up text.
    virtual void ReInitAllData(const std::string& mediation) = 0;
    /// The app regained focus after a successful fetch.
    virtual void CheckOnPause() = 0;
    /// Shows an app-open ad when one is ready and no ad is on screen.
    virtual void ShowOpenAds() = 0;
    virtual void ShowBanner() = 0;
    virtual void HiddenBanner() = 0;
    /// Shows an interstitial when one is ready; the continuation (may be empty) runs when it
    /// closes or fails, or at once when none is ready.
    virtual void ShowFAAds(std::function<void()> continuation) = 0;
    /// A rewarded ad can be shown now.
    virtual bool CheckRW() = 0;
    /// Shows the rewarded ad; `onRewarded` runs on the main thread after the reward is granted.
    virtual void ShowReward(std::function<void()> onRewarded) = 0;
    /// An interstitial can be shown now.
    virtual bool CheckFA() = 0;
    /// A full-screen ad is on screen.
    virtual bool IsShowingAds() const = 0;
    /// The native-ad service, or none.
    virtual NativeAdmobManager* NativeManager() const = 0;
};

}  // namespace Services
