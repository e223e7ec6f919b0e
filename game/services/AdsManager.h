#pragma once
// The one ad service the game talks to. It keeps the placement table that remote configuration
// gives it (read once, at the launch) and decides from it whether the banner shows and whether
// the app-open ad may be asked for; the mediation layer under it picks the network. It lives
// for the whole run and is reached through its static instance; a scene without one skips every
// ad call.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/frame/IAdsManager.h"
#include "game/services/IAdsControl.h"
#include "game/services/IAdsPlacements.h"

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
    /// One rule per placement name; a placement without one never shows.
    std::map<std::string, StructInfoAds> StructAds;

    /// Reads the table from the remote text. Text that does not read (malformed, null, not an
    /// object, beyond the remote caps) gives a fresh table; a member of the wrong kind counts as
    /// absent and the others are still read.
    static StructAdsConfig Read(std::string_view text);
};

class AdsManager : public engine::Component, public IAdsManager, public IAdsPlacements {
public:
    /// The live facade, or none (it reads as none once destroyed).
    static inline engine::Ref<AdsManager> instance;

    /// The placement table; a fresh one (everything off) until the launch reads remote values.
    StructAdsConfig structAds;
    /// The mediation layer the requests go to.
    engine::Ref<IAdsControl> adsControl;

    /// Becomes the static instance (also the interface's) and survives scene loads.
    void Awake() override;
    void OnDestroy() override;

    /// Reads the placement table from remote configuration's "dataAdsConfig".
    void Init() override;
    /// Asks the mediation for the app-open ad when the table has the placement and shows it.
    void ShowOpenAds(AddButton placement) override;
    /// Shows the banner when the table's banner rule says so, otherwise hides it.
    void ShowBanner() override;
    /// Hides the banner.
    void HiddenBanner();
    /// An interstitial at `placement` when the ad-free window is over and the placement's rule
    /// passes (shown at all, its cooldown since the last interstitial, its first day).
    void ShowForceAds(AddButton placement, std::function<void()> continuation) override;
    /// A rewarded ad at `position` when the mediation has one ready.
    void ShowReward(const std::string& position, std::function<void()> onRewarded) override;
    /// The ad-free window is over.
    bool CheckShowAds() const;
    /// Ads stay off for `minutes` from now (local clock).
    void SetTimeNoAds(int minutes);

    /// A native ad is loaded (asking for one when none is).
    bool ChechNative();
    /// Shows the loaded native ad in a copy of `objNative` under `parent`, replacing the one shown.
    void ShowNative(engine::Transform* parent);
    void DestroyNative();
    /// Back from the background outside the main menu: the app-open ad.
    void OnApplicationPause(bool pause) override;

    /// The native-ad view template (a NativeUI on it), and the copy shown.
    engine::Prefab objNative;
    engine::Ref<engine::GameObject> _objNative;

    /// Game time of the last interstitial that passed; one cooldown for every placement.
    double lasttime = 0.0;
    /// Interstitials handed to the mediation this run.
    int num_show_ads = 0;
    /// End of the ad-free window, seconds of the local clock since the epoch.
    double TimeEndNoAds = 0.0;
};

}  // namespace Services
