/*
 * Ties the billboard SDK to the component's life: waking registers the shared instance, starting
 * subscribes the handlers and starts the SDK, and destruction gives the instance up. Revenue takes
 * a separate path, from an impression record straight to the shared ad-revenue report.
 */
#include "game/services/GadsmeManager.h"

#include "engine/core/Log.h"
#include "engine/sdk/BillboardService.h"
#include "game/services/FirebaseEvent.h"

namespace Services {

using engine::sdk::BillboardService;

void GadsmeManager::Awake() { instance = this; }

void GadsmeManager::OnDestroy() {
    // Awake overwrites the reference, so with two managers the later one holds it. The check keeps
    // the earlier one's destruction from clearing the later one's registration.
    if (instance.get() == this) instance.reset();
}

void GadsmeManager::Start() { Init(); }

void GadsmeManager::Init() {
    BillboardService& sdk = BillboardService::Get();
    sdk.onPlacementLoaded.Add(this, &GadsmeManager::OnPlacementLoaded);
    sdk.onPlacementVisible.Add(this, &GadsmeManager::OnPlacementVisible);
    sdk.onPlacementViewable.Add(this, &GadsmeManager::OnPlacementViewable);
    sdk.onPlacementClicked.Add(this, &GadsmeManager::OnPlacementClicked);
    sdk.onPlacementFailed.Add(this, &GadsmeManager::OnPlacementFailed);
    sdk.onAdContentLoaded.Add(this, &GadsmeManager::OnAdContentLoaded);
    sdk.onAdContentVisible.Add(this, &GadsmeManager::OnAdContentVisible);
    sdk.onAdContentViewable.Add(this, &GadsmeManager::OnAdContentViewable);
    sdk.onAdContentClicked.Add(this, &GadsmeManager::OnAdContentClicked);
    sdk.onAdContentFailed.Add(this, &GadsmeManager::OnAdContentFailed);
    sdk.onLoadAudioAd.Add(this, &GadsmeManager::OnLoadAudioAd);
    sdk.onCancelAudioAd.Add(this, &GadsmeManager::OnCancelAudioAd);
    sdk.onAudioAdReadyToPlay.Add(this, &GadsmeManager::OnAudioAdReadyToPlay);
    sdk.onPlayAudioAd.Add(this, &GadsmeManager::OnPlayAudioAd);
    sdk.onAudioAdIncompletePlaythrough.Add(this, &GadsmeManager::OnAudioAdIncompletePlaythrough);
    sdk.onFinishAudioAd.Add(this, &GadsmeManager::OnFinishAudioAd);
    // The SDK starts after the subscriptions, so an event raised during its start already finds
    // its handler.
    sdk.Init();
    engine::Debug::Log("Gadsme SDK initialized");
}

// The unit name, placement and ad source go out as empty strings; the format and the net revenue
// come from the record. Like other reports it is dropped while remote configuration is fetching.
void GadsmeManager::OnImpression(const engine::sdk::BillboardImpression& data) {
    FirebaseEvent::LogEventAdsImpresstion("gadsme", "", "", data.formatName, data.netRevenue, "");
}

}  // namespace Services
