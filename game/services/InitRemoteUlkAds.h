#pragma once
// Brings the services layer up when the app starts: remote configuration first (waited for
// with no time limit), then the ad mediation and the placement table, then, only when remote
// configuration asks for it, up to 10 real seconds of asking for the app-open ad, and last the
// banner. It also restarts a remote fetch that is still running when the app regains focus.
// Nothing calls it; it starts itself when its scene starts.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/services/IAdsControl.h"
#include "game/services/IAdsPlacements.h"

namespace Services {

class RemoteConfigController;

class InitRemoteUlkAds : public engine::Component {
public:
    engine::Ref<RemoteConfigController> remoteConfigController;
    engine::Ref<IAdsControl> adsControl;
    engine::Ref<IAdsPlacements> adsManager;

    /// Remote configuration has reported ready.
    bool IsInitRemote() const { return isInitRemote; }
    /// The ad mediation and the placement table were set up.
    bool IsInitAds() const { return isInitAds; }
    /// The launch has handed over to the banner.
    bool IsLoadedDone() const { return isLoadedDone; }

    void Start() override;
    void OnApplicationFocus(bool focus) override;

    /// The launch routine.
    engine::Routine Init();

private:
    bool isInitRemote = false;
    bool isInitAds = false;
    bool isLoadedDone = false;
    bool isInit = false;
};

}  // namespace Services
