#pragma once
// The one ad service the game talks to. It keeps the placement table that remote configuration
// gives it and decides from it whether the banner shows. It lives for the whole run and is
// reached through its static instance; a scene without one skips every ad call.

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/IAdsManager.h"

namespace Services {

/// One placement rule of the table.
struct StructInfoAds {
    /// The placement may show at all.
    bool IsShow = false;
    /// Seconds of game time that must have passed since the last interstitial.
    float TimeShow = 0.f;
    /// First day on which the placement shows.
    int LevelUnlock = 0;
};

/// The placement table.
struct StructAdsConfig {
    /// The banner switch; only IsShow is read.
    StructInfoAds ConfigBanner;
    /// One rule per placement name.
    std::map<std::string, StructInfoAds> StructAds;
};

class AdsManager : public engine::Component, public IAdsManager {
public:
    /// The live facade, or none (it reads as none once destroyed).
    static inline engine::Ref<AdsManager> instance;

    /// The placement table; a fresh one (everything off) until the launch reads remote values.
    StructAdsConfig structAds;

    /// Becomes the static instance (also the interface's) and survives scene loads.
    void Awake() override;

    /// Shows the banner when the table's banner rule says so, otherwise hides it.
    void ShowBanner() override;
    /// Hides the banner.
    void HiddenBanner();
};

}  // namespace Services
