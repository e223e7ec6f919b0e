#pragma once
// Mediation mode 0: both ad networks serve interstitial and rewarded ads and compete for each
// impression. Each time the second network loads an ad it reports the revenue that ad should
// earn; the first network is then asked for an ad from the floor unit just above it (plus a
// margin). At show time the two are compared on one scale (revenue per thousand) and the higher
// one shows, a tie going to the first network. After the first network's ad was shown it loads
// again from the unit above the last (a benchmark unit first). The app-open ad comes from the
// network the set-up names, the banner from the one "banner_type" names.
//
// Each network is started once per run; a failed start of the second network is retried only
// through ReInit, and only the latest start's answer sets the formats up, once each.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/sdk/AdNetworkService.h"
#include "game/services/AdsMediationRecords.h"

namespace Services {

class AdmobVsMaxMediationManager : public engine::Component {
public:
    using AdId = engine::sdk::AdNetworkService::AdId;

    bool isInit = false;
    bool initAdmob = false;
    std::vector<StructID> listManualIDFA, listManualIDRW;
    std::optional<StructID> benchmarkFA, benchmarkRW;
    float valueAdd = 0.f;
    std::string maxSDK, idFAMax, idRWMax, idBNMax, idOpenAds, idOpenAdAdmob;
    bool initMax = false;
    int typeOpenAd = 0;
    bool initingMax = false;
    bool initingAdmob = false;
    bool InitSuccessMax = false;
    static constexpr const char* admobAdapterForAdjust = "admob_sdk";
    static constexpr const char* maxAdapterForAdjust = "applovin_max_sdk";
    int openAdsRetryAttempt = 0;
    AdId appOpenAdAdmob = 0;
    int interstitialRetryAttempt = 0;
    double faValueMax = 0.0;
    AdId interstitialAd = 0;
    bool isLoadingFAAdmob = false;
    double valueFAAdmob = 0.0;
    int rewardedRetryAttempt = 0;
    double rwValueMax = 0.0;
    AdId _rewardedAd = 0;
    bool isLoadingRWAdmob = false;
    double valueRWAdmob = 0.0;
    bool isShowingBanner = false;

    struct Args {
        std::string maxSDK, idFaMax, idRWMax, idBnMax, idOpenAds, idOpenAdsAdmob;
        int typeOpenAds = 0;
        float valueAdd = 0.f;
        std::optional<std::vector<StructID>> structIDsFA, structIDsRW, structIDsBN;
        std::optional<StructID> benchmarkFA, benchmarkRW;
    };
    static Args ArgsOf(const DataAdsMediationConfig& c);

    void Init(const Args& a);
    /// Restarts the second network whatever its state.
    void ReInit(const Args& a);
    /// Restarts when forced, or when the second network's start ended without success.
    void ReInit(bool isForce);

    bool GetFA() const;
    void ShowForceAds();
    bool CheckRewardReady() const;
    void ShowRewarded();
    void ShowBanner();
    void HiddenBanner();
    void ShowOpenAdIfReady();

    double FaValueMax() const { return faValueMax; }
    double RwValueMax() const { return rwValueMax; }
    bool IsAdAvailableIpenAdAdmob() const;

    /// The first network's floor unit for a second-network revenue `v` (empty: none).
    std::string GetIDFA(double v, bool withBenchmark);
    std::string GetIDRW(double v, bool withBenchmark);
    void LoadInterstitialAdAdmob(double v, bool withBenchmark);
    void LoadRewardedAdMob(double v, bool withBenchmark);
    void LoadOpenAds();
    void LoadInterstitial();
    void LoadRewardedAd();

private:
    void Store(const Args& a);
    void StartSecond();
    void SecondStarted(bool ok);
    void StartFirst();
    void FirstStarted();
    std::string ChooseUnit(const std::vector<StructID>& list, const std::optional<StructID>& benchmark, double v,
                           bool withBenchmark, double& value);
    void FirstClosed(bool interstitial);
    void SecondClosed(bool interstitial);
    void ShowFirstInterstitial();
    void ShowSecondInterstitial();
    void ShowFirstRewarded();
    void ShowSecondRewarded();
    engine::Routine CalLoadInter();
    engine::Routine CalLoadRW();

    AdId maxFA_ = 0, maxRW_ = 0, maxOpen_ = 0, maxBanner_ = 0;
    int secondStarts_ = 0;
    bool formatsSetUp_ = false;
    bool firstStarted_ = false;
};

}  // namespace Services
