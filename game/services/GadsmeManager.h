#pragma once
// Starts the in-game billboard advertising SDK when its scene starts. Its handlers of the SDK's
// events do nothing; the impression report exists but is not subscribed.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::sdk {
struct BillboardImpression;
}

namespace Services {

class GadsmeManager : public engine::Component {
public:
    static inline engine::Ref<GadsmeManager> instance;
    static GadsmeManager* Instance() { return instance.get(); }
    static void SetInstance(GadsmeManager* m) { instance = m; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Subscribes the handlers to the SDK's events, then starts it.
    void Init();
    /// Would report one billboard impression as ad revenue.
    void OnImpression(const engine::sdk::BillboardImpression& data);

    // The SDK's handlers, all doing nothing.
    void OnPlacementLoaded(const std::string&) {}
    void OnPlacementVisible(const std::string&) {}
    void OnPlacementViewable(const std::string&) {}
    void OnPlacementClicked(const std::string&) {}
    void OnPlacementFailed(const std::string&, const std::string&) {}
    void OnAdContentLoaded(const std::string&) {}
    void OnAdContentVisible(const std::string&) {}
    void OnAdContentViewable(const std::string&) {}
    void OnAdContentClicked(const std::string&) {}
    void OnAdContentFailed(const std::string&, const std::string&) {}
    void OnLoadAudioAd() {}
    void OnCancelAudioAd(const std::string&) {}
    void OnAudioAdReadyToPlay() {}
    void OnPlayAudioAd() {}
    void OnAudioAdIncompletePlaythrough() {}
    void OnFinishAudioAd(bool) {}
};

}  // namespace Services
