#pragma once
// The first ad network's banner ("banner_type" 1): loaded once the network has started, asked
// for as a collapsible banner unless "banner_collab" says otherwise, retried with back-off, and
// shown or hidden on request.

#include <string>

#include "engine/core/Component.h"
#include "engine/sdk/AdNetworkService.h"

namespace Services {

class AdmobBanner : public engine::Component {
public:
    std::string _adUnitId;
    bool isShowing = false;
    /// The banner view, 0 until the first load.
    engine::sdk::AdNetworkService::AdId _bannerView = 0;
    int bannerRetryAttempt = 0;
    static constexpr const char* admobAdapterForAdjust = "admob_sdk";

    void Init(const std::string& id) { _adUnitId = id; }
    void LoadBannerAdMob();
    void LoadBannerAdMobAgain();
    void CreateBannerView();
    void DestroyBannerView();
    void ShowAdmobBanner();
    void HiddenAdmobBanner();
};

}  // namespace Services
