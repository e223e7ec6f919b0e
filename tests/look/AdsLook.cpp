// Looks at the stand-in networks' ads in a window, over the Suburbs day route:
//   ads_look --scene 90 --frames 300 --screenshot banner.png --data-dir "$(mktemp -d)"
//     the banner the launch starts once a network has prepared it;
//   ads_look --scene 91 --frames 420 --screenshot interstitial.png --data-dir "$(mktemp -d)"
//     an interstitial once one is ready, its close control up after its time;
//   ads_look --scene 92 --frames 480 --screenshot rewarded.png --data-dir "$(mktemp -d)"
//     a rewarded ad watched to its end, and the reward reaching the game;
//   ads_look --scene 93 --frames 300 --screenshot native.png --data-dir "$(mktemp -d)"
//     a native card in the game's own native-ad view.
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/sdk/AdNetworkService.h"
#include "engine/sdk/SdkNotice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/scenes/RouteScene.h"
#include "game/services/AdsControl.h"
#include "game/services/AdsManager.h"
#include "game/services/NativeAdmobManager.h"

namespace {

using namespace engine;

enum class Ask { Interstitial, Rewarded, Native };

// Asks for its ad once the mediation has one.
struct AskForAd : Component {
    Ask ask = Ask::Interstitial;
    bool asked = false;
    bool rewarded = false;
    bool told = false;
    void Start() override {
        // The rewarded card's time, short enough for one look.
        auto& first = sdk::FirstAdNetwork::Get();
        auto b = first.behaviour();
        b.rewardSeconds = 3.0;
        first.SetBehaviour(b);
        auto& second = sdk::SecondAdNetwork::Get();
        auto s = second.behaviour();
        s.rewardSeconds = 3.0;
        second.SetBehaviour(s);
    }
    void Update() override {
        auto* control = Services::AdsControl::Instance.get();
        // The game shows what the reward gave once the ad is off the screen.
        if (rewarded && !told && control && !control->isShowingAds) {
            told = true;
            sdk::SdkNotice::Show("busfare", "Reward: a second chance",
                                 "The lost shift is yours again (reward of the rewarded ad).", 0.f);
        }
        if (asked || !control || !control->isInit) return;
        switch (ask) {
            case Ask::Interstitial:
                if (!control->CheckFA()) return;
                control->ShowFAAds({});
                break;
            case Ask::Rewarded:
                if (!control->CheckRW()) return;
                control->ShowReward([this] { rewarded = true; });
                break;
            case Ask::Native: {
                auto* native = control->NativeManager();
                auto* facade = Services::AdsManager::instance.get();
                if (!native || !facade) return;
                // The shipped remote table leaves native ads off; this look turns them on.
                if (!native->nativeConfigRemote) native->InitNativeData();
                if (native->nativeConfigRemote) native->nativeConfigRemote->IsEnable = true;
                if (!facade->ChechNative()) return;
                ObjectBuilder root("NativeHost");
                root.With<Canvas>([](Canvas& c) { c.sortingOrder = 500; })
                    .With<CanvasScaler>([](CanvasScaler& s) {
                        s.uiScaleMode = ScaleMode::ScaleWithScreenSize;
                        s.referenceResolution = {1280.f, 720.f};
                        s.matchWidthOrHeight = 0.5f;
                    });
                facade->ShowNative(&root.transform());
                break;
            }
        }
        asked = true;
    }
};

void RouteWith(Ask ask) {
    Scenes::BuildRouteScene(Scenes::kSuburbsDayLayout);
    BuildScope scope;
    Make("AskForAd").With<AskForAd>([ask](AskForAd& a) { a.ask = ask; });
}

}  // namespace

int main(int argc, char** argv) {
    busfare::Options opt;
    std::string error;
    if (!busfare::ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "ads_look: %s\n", error.c_str());
        return 2;
    }
    SceneManager::Register(90, "AdsBanner", [] { Scenes::BuildRouteScene(Scenes::kSuburbsDayLayout); });
    SceneManager::Register(91, "AdsInterstitial", [] { RouteWith(Ask::Interstitial); });
    SceneManager::Register(92, "AdsRewarded", [] { RouteWith(Ask::Rewarded); });
    SceneManager::Register(93, "AdsNative", [] { RouteWith(Ask::Native); });
    return busfare::Run(opt);
}
