#pragma once
// The ad mediation layer between the facade and the network managers. It reads the set-up
// ("my_mediation"), starts the managers of the mode in force, answers whether an interstitial
// or a rewarded ad can show, routes every show to the right manager, keeps the interstitial's
// and the reward's continuations, raises a blocking overlay while an ad is being started, and
// hands a granted reward to the game only from its own per-frame check, on the main thread.
//
//   mode 0: both networks compete for every impression (AdmobVsMaxMediationManager);
//   mode 1: the second network against the first network's fixed floor list;
//   mode 2: the first network's floor ladder first, else the second network;
//   any other: no ads.

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/services/AdsMediationRecords.h"
#include "game/services/IAdsControl.h"

namespace engine {
class GameObject;
}

namespace Services {

class AdmobAutoFloorManager;
class AdmobBanner;
class AdmobManualManager;
class AdmobVsMaxMediationManager;
class MaxMediation;
class NativeAdmobManager;

/// Seconds before the next load after `attempt` failures in a row: 2, 4, 8, 16, 32, 64, 64 ...
inline float RetryDelay(int attempt) { return static_cast<float>(1 << (attempt < 6 ? attempt : 6)); }

class AdsControl : public engine::Component, public IAdsControl {
public:
    static inline engine::Ref<AdsControl> Instance;

    /// The set-up used when no fetched one was ever stored (the shipped default).
    std::string defaultData;
    /// Preference key of the last readable set-up text.
    static constexpr const char* nameDefaultData = "data_adsconfig_default";
    /// The set-up in force; none when unreadable.
    std::optional<DataAdsMediationConfig> dataAdsMediationConfig;
    bool isInit = false;

    engine::Ref<MaxMediation> maxMediation;
    engine::Ref<AdmobManualManager> admobManualManager;
    engine::Ref<AdmobAutoFloorManager> admobAutoFloorManager;
    engine::Ref<AdmobVsMaxMediationManager> admobVsMaxMediationManager;
    engine::Ref<NativeAdmobManager> nativeAdmobManager;
    engine::Ref<AdmobBanner> admobBanner;

    /// A full-screen ad is on screen.
    bool isShowingAds = false;
    /// A network reported the reward; may be set from any thread.
    std::atomic<bool> isGetReward{false};
    int banner_collab = 0;
    int banner_type = 0;
    std::function<void()> rwAction;
    std::function<void()> faAction;
    /// The blocking overlay shown while an ad is being started.
    engine::Ref<engine::GameObject> objBlockShowAds;
    bool isCanShowBanner = false;
    bool isLoadOpenAdsDoneFlag = false;

    /// The shipped default set-up, assets/sdk/default_mediation.json, as text (empty when unreadable).
    static std::string ReadDefaultData();
    /// Adds the managers and the blocking overlay to `go` beside a new AdsControl.
    static AdsControl* Build(engine::GameObject& go);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    NativeAdmobManager* NativeManager() const override;
    int Banner_type() const { return banner_type; }
    int Banner_collab() const { return banner_collab; }
    bool isLoadOpenAdsDone() const override { return isLoadOpenAdsDoneFlag; }
    void SetLoadOpenAdsDone(bool v) { isLoadOpenAdsDoneFlag = v; }

    void Init() override;
    void Init(const std::string& data);
    void ReInitAllData(const std::string& data) override;
    void ReInitMediation();
    void CheckOnPause() override;
    bool CheckFA() override;
    bool IsShowingAds() const override { return isShowingAds; }
    void ShowFAAds(std::function<void()> continuation) override;
    bool CheckRW() override;
    void ShowReward(std::function<void()> onRewarded) override;
    void ShowBanner() override;
    void HiddenBanner() override;
    void ShowOpenAds() override;
    void CallBanner() override;
    void SetActiveBlockShowFAAds(bool value);
    void CallActionFA();
    void ManagerExistingPrivacySettings();

private:
    void ReadSetUp(const std::string& data);
    void StartMode();
    engine::Routine BannerRoutine();
};

}  // namespace Services
