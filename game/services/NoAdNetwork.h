#pragma once
// The ad layer of a build in which no ad network is set up: it takes every step of the launch,
// of remote configuration and of the facade and says in the log that no ad is set up or shown.
// It never reports an ad as shown or a reward as granted. The app-open load counts as done, as
// it does for a mediation that has no set-up, so the launch does not wait for an ad that cannot
// come.

#include <string>

#include "engine/core/Component.h"
#include "game/services/IAdsControl.h"

namespace Services {

class NoAdNetwork : public engine::Component, public IAdsControl {
public:
    /// Survives scene loads, as the ad layer does.
    void Awake() override;

    void Init() override;
    bool isLoadOpenAdsDone() const override { return true; }
    void CallBanner() override;
    void ReInitAllData(const std::string& mediation) override;
    void CheckOnPause() override;
    void ShowOpenAds() override;
    void ShowBanner() override;
    void HiddenBanner() override;
    /// No interstitial can come: the continuation runs at once.
    void ShowFAAds(std::function<void()> continuation) override;
    bool CheckRW() override { return false; }
    void ShowReward(std::function<void()> onRewarded) override;
};

}  // namespace Services
