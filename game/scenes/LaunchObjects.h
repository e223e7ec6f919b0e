#pragma once
// The services layer of a run: the launch sequence, remote configuration, the ad layer,
// analytics, the rating service, the notifications and the social and billboard SDK start-ups,
// and the game's sounds (the effects source and the background music).
// The app's boot step builds them once per run, before the first scene loads; no scene holds
// them and every one survives scene loads, so going back to the main menu starts nothing twice.
// They are made in this order, which is also the order of their focus handlers: the launch
// before remote configuration, so one focus change restarts a fetch at most once.

#include "engine/core/Object.h"

namespace Services {
class AdsManager;
class FirebaseAnalyticsControl;
class GadsmeManager;
class InitRemoteUlkAds;
class AdsControl;
class NotificationControl;
class RateControl;
class RemoteConfigController;
class facebook;
}  // namespace Services

namespace Utils {
class soundController;
}

namespace Scenes {

struct LaunchObjects {
    engine::Ref<Services::InitRemoteUlkAds> launch;
    engine::Ref<Services::RemoteConfigController> remoteConfig;
    /// The ad mediation layer with its network managers.
    engine::Ref<Services::AdsControl> ads;
    /// The game-facing ad facade over it.
    engine::Ref<Services::AdsManager> adsManager;
    engine::Ref<Services::FirebaseAnalyticsControl> analytics;
    engine::Ref<Services::RateControl> rate;
    engine::Ref<Services::NotificationControl> notifications;
    engine::Ref<Services::facebook> social;
    engine::Ref<Services::GadsmeManager> billboard;
    /// The sounds every part of the game plays, made last (it has no focus handler).
    engine::Ref<Utils::soundController> sound;
};

/// Builds the launch objects into the current world, or, when they exist already, returns them.
/// Their creation steps have run when it returns; their start steps run with the next frame.
LaunchObjects BuildLaunchObjects();

}  // namespace Scenes
