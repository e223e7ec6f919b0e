/*
 * Logs a warning where an ad step would act, and keeps no state. Hiding a banner is silent, since
 * none is ever up. The two full-screen calls treat their callbacks differently: the interstitial's
 * is run so that the caller's flow goes on, while the reward's is dropped so that nothing is
 * granted.
 */
#include "game/services/NoAdNetwork.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Services {

void NoAdNetwork::Awake() { engine::DontDestroyOnLoad(&gameObject()); }

void NoAdNetwork::Init() {
    engine::Debug::LogWarning("No ad network is set up: the ad mediation is not started");
}

void NoAdNetwork::CallBanner() { engine::Debug::LogWarning("No ad network is set up: no banner is shown"); }

void NoAdNetwork::ReInitAllData(const std::string&) {
    engine::Debug::LogWarning("No ad network is set up: the fetched ad set-up is not used");
}

void NoAdNetwork::CheckOnPause() {
    engine::Debug::LogWarning("No ad network is set up: no ad network start to mend");
}

void NoAdNetwork::ShowOpenAds() { engine::Debug::LogWarning("No ad network is set up: no app-open ad is shown"); }

void NoAdNetwork::ShowBanner() { engine::Debug::LogWarning("No ad network is set up: no banner is shown"); }

void NoAdNetwork::HiddenBanner() {}

void NoAdNetwork::ShowFAAds(std::function<void()> continuation) {
    engine::Debug::LogWarning("No ad network is set up: no interstitial is shown");
    // Calling an empty std::function throws, so a caller that passes none is let through here.
    if (continuation) continuation();
}

void NoAdNetwork::ShowReward(std::function<void()>) {
    engine::Debug::LogWarning("No ad network is set up: no rewarded ad is shown");
}

}  // namespace Services
