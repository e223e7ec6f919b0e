#pragma once
// Native ads of the first network: at most one held, loaded from the units of the remote JSON
// "ads_config_native"; NativeUI fills a native-ad view from it.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/sdk/AdNetworkService.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Services {

struct NativeConfigRemote {
    bool IsEnable = false;
    float TimeDestroy = 0.f;
    std::vector<std::string> ListId;
    /// Nothing for empty or unreadable text; fields of the wrong kind stay fresh.
    static std::optional<NativeConfigRemote> Read(std::string_view text);
};

/// A loaded native ad: its handle and what it shows.
struct NativeAd {
    engine::sdk::AdNetworkService::AdId id = 0;
    engine::sdk::AdNetworkService::NativeAssets assets;
};

class NativeAdmobManager : public engine::Component {
public:
    int index = 0;
    int indexContinue = 0;
    bool isLoadingNativeAds = false;
    bool isWaitingLoad = false;
    std::optional<NativeConfigRemote> nativeConfigRemote;
    std::optional<NativeAd> nativeAd;
    double lastTimeLoadedNativeAds = 0.0;

    /// Reads "ads_config_native" from remote configuration.
    void InitNativeData();
    /// A native ad is held and wanted; when wanted and none is held, asks for one.
    bool CheckNative();
    void RequestNativeAds() { RequestNativeAd(index); }
    void RequestNativeAd(int i);
    /// A closed view lets a native ad older than "TimeDestroy" be replaced.
    void CallWhenDestroyNative(bool isCheck);
    void RequestNativeDelay();
    void ClearNativeAds();
};

/// A native-ad view: title, description, call to action, the ad-choices logo and the picture.
class NativeUI : public engine::Component {
public:
    engine::Ref<engine::Image> adChoice;
    engine::Ref<engine::Image> img;
    engine::Ref<engine::Label> txtTitle;
    engine::Ref<engine::Label> txtDes;
    engine::Ref<engine::Label> txtCallToAction;
    std::optional<NativeAd> nativeAd;
    /// Closing this view may replace the native ad.
    bool checkEndNAtive = false;
    /// Views registered with the ad (what the player can touch), by name.
    std::vector<std::string> registered;

    /// The game's native-ad view: a card with the picture, the texts and the call to action.
    static engine::Prefab Template();

    void Init(std::optional<NativeAd> ad);
    void Deactive();
    void OnDestroy() override;
};

}  // namespace Services
