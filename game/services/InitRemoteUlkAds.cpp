#include "game/services/InitRemoteUlkAds.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/services/RemoteConfigController.h"

namespace Services {

void InitRemoteUlkAds::Start() {
    isInit = true;
    isInitRemote = false;
    isInitAds = false;
    StartCoroutine(Init());
}

engine::Routine InitRemoteUlkAds::Init() {
    if (auto* rc = remoteConfigController.get()) rc->Init();
    else engine::Debug::LogError("InitRemoteUlkAds: no remote configuration to start");
    // No time limit: the first fetch attempt always ends, in success or failure.
    while (remoteConfigController && !remoteConfigController->isInit) co_await engine::NextFrame();
    isInitRemote = true;
    if (auto* ads = adsControl.get()) ads->Init();
    if (auto* manager = adsManager.get()) manager->Init();
    isInitAds = true;

    const RemoteConfigController* remote = RemoteConfigController::instance.get();
    if (remote && remote->isWaitOpen == 1) {
        float timer = 0.f;
        const float timeout = 10.f;
        while (true) {
            const IAdsControl* ads = adsControl.get();
            if ((ads && ads->isLoadOpenAdsDone()) || timer >= timeout) break;
            timer += engine::Time::unscaledDeltaTime;
            if (auto* manager = adsManager.get()) manager->ShowOpenAds(AddButton::openAds);
            co_await engine::NextFrame();
        }
        // An ad whose load was reported between two frames is asked for once more, so it is
        // not passed over; asking with nothing ready, or with an ad on screen, does nothing.
        if (auto* manager = adsManager.get()) manager->ShowOpenAds(AddButton::openAds);
    }
    isLoadedDone = true;
    if (auto* ads = adsControl.get()) ads->CallBanner();
}

void InitRemoteUlkAds::OnApplicationFocus(bool focus) {
    if (!focus || !isInit) return;
    RemoteConfigController* rc = remoteConfigController.get();
    if (rc && !rc->IsFetch && rc->isFetching) rc->Reinit();
}

}  // namespace Services
