#pragma once
// The ad layer for tests of the launch and of remote configuration: the mediation and the
// facade write every call they get, in order, to one shared list; the app-open load reports
// done when a test says so.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/services/IAdsControl.h"
#include "game/services/IAdsPlacements.h"

namespace testing_support {

struct AdsCalls {
    std::vector<std::string> calls;
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

struct FakeAdsControl : engine::Component, Services::IAdsControl {
    AdsCalls* log = nullptr;
    bool openAdsDone = false;
    std::string mediation;
    void Init() override { log->calls.push_back("AdsControl.Init"); }
    bool isLoadOpenAdsDone() const override { return openAdsDone; }
    void CallBanner() override { log->calls.push_back("AdsControl.CallBanner"); }
    void ReInitAllData(const std::string& m) override {
        mediation = m;
        log->calls.push_back("AdsControl.ReInitAllData");
    }
    void CheckOnPause() override { log->calls.push_back("AdsControl.CheckOnPause"); }
    void ShowOpenAds() override { log->calls.push_back("AdsControl.ShowOpenAds"); }
    void ShowBanner() override { log->calls.push_back("AdsControl.ShowBanner"); }
    void HiddenBanner() override { log->calls.push_back("AdsControl.HiddenBanner"); }
    // An interstitial closes at once; a rewarded ad is ready and granted when `rewardReady`.
    bool rewardReady = false;
    void ShowFAAds(std::function<void()> continuation) override {
        log->calls.push_back("AdsControl.ShowFAAds");
        if (continuation) continuation();
    }
    bool CheckRW() override { return rewardReady; }
    bool CheckFA() override { return true; }
    bool IsShowingAds() const override { return false; }
    Services::NativeAdmobManager* NativeManager() const override { return nullptr; }
    void ShowReward(std::function<void()> onRewarded) override {
        log->calls.push_back("AdsControl.ShowReward");
        if (onRewarded) onRewarded();
    }
};

struct FakeAdsManager : engine::Component, Services::IAdsPlacements {
    AdsCalls* log = nullptr;
    void Init() override { log->calls.push_back("AdsManager.Init"); }
    void ShowOpenAds(Services::AddButton b) override {
        log->calls.push_back(b == Services::AddButton::openAds ? "AdsManager.ShowOpenAds" : "AdsManager.ShowOpenAds(?)");
    }
};

}  // namespace testing_support
