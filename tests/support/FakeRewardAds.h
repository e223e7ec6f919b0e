#pragma once
// The ad service for tests of the panels: it records every interstitial placement and rewarded
// position asked for, closes interstitials at once (their continuation runs), and grants a
// reward only while `grant` is set. It registers itself as the live service and stays across
// scene loads.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/frame/IAdsManager.h"

namespace testing_support {

struct FakeRewardAds : engine::Component, Services::IAdsManager {
    bool grant = true;
    std::vector<Services::AddButton> interstitials;
    std::vector<std::string> rewards;
    int granted = 0;

    /// Made in the current world and set as the live ad service.
    static FakeRewardAds* Install() {
        auto* go = engine::GameObject::Create("FakeRewardAds");
        engine::DontDestroyOnLoad(go);
        auto* ads = go->AddComponent<FakeRewardAds>();
        Services::IAdsManager::instance = static_cast<Services::IAdsManager*>(ads);
        return ads;
    }
    void OnDestroy() override {
        if (Services::IAdsManager::instance.get() == static_cast<Services::IAdsManager*>(this))
            Services::IAdsManager::instance.reset();
    }
    void ShowBanner() override {}
    void ShowForceAds(Services::AddButton placement, std::function<void()> continuation) override {
        interstitials.push_back(placement);
        if (continuation) continuation();
    }
    void ShowReward(const std::string& position, std::function<void()> onRewarded) override {
        rewards.push_back(position);
        if (!grant || !onRewarded) return;
        ++granted;
        onRewarded();
    }
    int Count(Services::AddButton placement) const {
        int n = 0;
        for (auto p : interstitials) n += p == placement;
        return n;
    }
};

}  // namespace testing_support
