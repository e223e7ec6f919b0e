#pragma once
// The second ad network in mediation modes 1 and 2: one interstitial, one rewarded and one
// app-open ad kept loaded with back-off retries, the revenue each loaded ad reports (for the
// comparison with the first network's floor), the shows, the banner when "banner_type" is 0,
// the consent flow, and a revenue report for every paid impression.

#include <string>

#include "engine/core/Component.h"
#include "engine/sdk/AdNetworkService.h"

namespace Services {

class MaxMediation : public engine::Component {
public:
    using AdId = engine::sdk::AdNetworkService::AdId;

    std::string maxSDK;
    std::string idFAMax, idRWMax, idBNMax, idOpenAds;
    bool initMax = false;
    static constexpr const char* maxAdapterForAdjust = "applovin_max_sdk";
    int openAdsRetryAttempt = 0;
    int interstitialRetryAttempt = 0;
    double faValue = 0.0;
    int rewardedRetryAttempt = 0;
    double rwValue = 0.0;
    bool isShowingBanner = false;

    void Init(const std::string& sdkKey, const std::string& idFa, const std::string& idRw, const std::string& idBn,
              const std::string& idOpen);
    double GetFA() const;
    void ShowForceAds();
    double GetRW() const;
    void ShowRewarded();
    bool CheckRewardReady() const;
    void ShowBanner();
    void HiddenBanner();
    void ShowOpenAdIfReady();
    void LoadOpenAds();
    void LoadInterstitial();
    void LoadRewardedAd();

    double FaValue() const { return faValue; }
    double RwValue() const { return rwValue; }

private:
    void Started(bool ok);
    AdId interstitial_ = 0, rewarded_ = 0, openAd_ = 0, banner_ = 0;
};

/// The revenue report of a second-network impression (platform "applovin_max_sdk").
void ReportSecondNetworkRevenue(const engine::sdk::AdNetworkService::Paid& paid);
/// The revenue report of a first-network impression: platform "admob_sdk", value = micros ÷
/// 1 000 000 in single precision, `adSource` as given.
void ReportFirstNetworkRevenue(const engine::sdk::AdNetworkService::Paid& paid, const std::string& adSource = {});

}  // namespace Services
