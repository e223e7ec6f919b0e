#pragma once
// Stand-in for the in-game billboard advertising SDK: its start-up and its events (billboard
// placements, ad contents, audio ads, impressions). Events reach the game on the main thread;
// tests raise them with Simulate, which goes through the service's own thread as the SDK's
// events would.

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/System.h"
#include "engine/sdk/SdkWorker.h"

namespace engine::sdk {

struct BillboardImpression {
    std::string formatName;
    double netRevenue = 0.0;
};

class BillboardService final : public System {
public:
    BillboardService();
    ~BillboardService() override;
    SystemSlot slot() const override { return SystemSlot::Registry; }
    static BillboardService& Get();

    /// Starts the SDK.
    void Init();
    bool isInitialized() const { return initCalls_ > 0; }
    int initCalls() const { return initCalls_; }

    // Billboard placements, by placement id.
    Event<const std::string&> onPlacementLoaded, onPlacementVisible, onPlacementViewable, onPlacementClicked;
    Event<const std::string&, const std::string&> onPlacementFailed;
    // Ad contents shown on the placements, by content id.
    Event<const std::string&> onAdContentLoaded, onAdContentVisible, onAdContentViewable, onAdContentClicked;
    Event<const std::string&, const std::string&> onAdContentFailed;
    // Audio ads.
    Event<> onLoadAudioAd;
    Event<const std::string&> onCancelAudioAd;
    Event<> onAudioAdReadyToPlay, onPlayAudioAd, onAudioAdIncompletePlaythrough;
    Event<bool> onFinishAudioAd;
    Event<const BillboardImpression&> onImpression;

    /// Runs `raise` on the main thread, having gone through the service's thread (tests).
    void Simulate(std::function<void(BillboardService&)> raise);
    void WaitIdle() { worker_.WaitIdle(); }

private:
    int initCalls_ = 0;
    SdkWorker worker_;
};

}  // namespace engine::sdk
