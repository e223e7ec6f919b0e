/*
 * Makes the service objects that outlive scenes, wires them to each other and returns them as one
 * set of handles. A first call creates the roots in a fixed order and only then fills in the
 * pointers between them and their loaded data. A later call finds the launch object in the world
 * and looks the others up by type, creating nothing. The world is therefore the record that the
 * build has happened; this code keeps no flag of its own.
 */
#include "game/scenes/LaunchObjects.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "game/frame/SoundController.h"
#include "game/services/AdsControl.h"
#include "game/services/AdsManager.h"
#include "game/services/Facebook.h"
#include "game/services/FirebaseAnalyticsControl.h"
#include "game/services/GadsmeManager.h"
#include "game/services/InitRemoteUlkAds.h"
#include "game/services/NativeAdmobManager.h"
#include "game/services/NotificationControl.h"
#include "game/services/RateControl.h"
#include "game/services/RemoteConfigController.h"

namespace Scenes {

namespace {
// Marks the object as surviving scene loads before adding T, so the component never sits on an
// object that a scene change could take away.
template <class T>
T* Made(const char* name) {
    auto b = engine::Make(name);
    engine::World::Current().DontDestroyOnLoad(*b.go());
    return b.Add<T>();
}

// Covers the game while an ad is being started, so nothing is touched twice.
engine::GameObject* BuildAdBlockOverlay() {
    engine::ObjectBuilder root("AdBlockOverlay");
    root.With<engine::Canvas>([](engine::Canvas& c) { c.sortingOrder = 1090; })
        .With<engine::CanvasScaler>([](engine::CanvasScaler& s) {
            s.uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
            s.referenceResolution = {1280.f, 720.f};
        });
    engine::World::Current().DontDestroyOnLoad(*root.go());
    engine::MakeUi("Block", &root.transform()).Fill().AddImage(engine::Color(0.f, 0.f, 0.f, 0.35f));
    // Starts hidden; the ad layer gets this root as objBlockShowAds and can switch the whole
    // overlay through it.
    root.go()->SetActive(false);
    return root.go();
}

// Passes true so that objects switched off at the moment are found too; otherwise an inactive
// service would look as if it had never been built.
template <class T>
T* Existing() {
    return engine::FindObjectOfType<T>(true);
}

// The run's sounds: every clip slot from the shipped list, the effects source and the
// background music, which loops from the start; each through its group of the mixer.
Utils::soundController* MadeSounds() {
    // This check is separate from the one in BuildLaunchObjects: a sound controller made earlier
    // is reused even when the other services are new, and its clips and sources are left as they
    // are.
    if (auto* existing = Utils::soundController::Instance.get()) return existing;
    auto* sound = Made<Utils::soundController>("soundController");
    // slot.clip is a pointer to a member, so each pass fills a different field of the controller.
    // The loop has to come before the music source below, which reads bgMusic.
    for (const auto& slot : Utils::soundController::ClipSlots())
        sound->*(slot.clip) = engine::AudioClips::Get(slot.name);
    engine::Transform* at = &sound->transform();
    // Both sources are children of the controller's object, so they stay with it across scene
    // loads without a mark of their own.
    sound->sfx = engine::Make("SFX", at).Add<engine::AudioSource>([](engine::AudioSource& s) {
        s.outputAudioMixerGroup = Utils::soundController::EffectsGroup();
    });
    sound->backGround = engine::Make("BackgroundMusic", at).Add<engine::AudioSource>([&](engine::AudioSource& s) {
        s.outputAudioMixerGroup = Utils::soundController::MusicGroup();
        s.SetClip(sound->bgMusic);
        s.SetVolume(0.5f);  // under the effects
        s.loop = true;
        s.playOnAwake = true;
    });
    return sound;
}
}  // namespace

LaunchObjects BuildLaunchObjects() {
    LaunchObjects o;
    // The launch object stands for the whole set. Once it is found, the function returns here,
    // before any build scope is opened.
    if (auto* launch = Existing<Services::InitRemoteUlkAds>()) {
        o.launch = launch;
        o.remoteConfig = Existing<Services::RemoteConfigController>();
        o.ads = Existing<Services::AdsControl>();
        o.adsManager = Existing<Services::AdsManager>();
        o.analytics = Existing<Services::FirebaseAnalyticsControl>();
        o.rate = Existing<Services::RateControl>();
        o.notifications = Existing<Services::NotificationControl>();
        o.social = Existing<Services::facebook>();
        o.billboard = Existing<Services::GadsmeManager>();
        o.sound = Existing<Utils::soundController>();
        return o;
    }
    // Lives until the function returns, so it spans both the creation and the wiring below.
    engine::BuildScope scope;
    auto* launch = Made<Services::InitRemoteUlkAds>("InitRemoteUlkAds");
    auto* remote = Made<Services::RemoteConfigController>("RemoteConfigController");
    Services::AdsControl* ads = nullptr;
    {
        auto b = engine::Make("AdsControl");
        engine::World::Current().DontDestroyOnLoad(*b.go());
        // The ad layer is assembled by its own Build on a prepared object, so Made, which adds a
        // single component, is not used for it.
        ads = Services::AdsControl::Build(*b.go());
    }
    auto* adsManager = Made<Services::AdsManager>("AdsManager");
    auto* analytics = Made<Services::FirebaseAnalyticsControl>("FirebaseAnalyticsControl");
    auto* rate = Made<Services::RateControl>("RateControl");
    auto* notifications = Made<Services::NotificationControl>("NotificationControl");
    auto* social = Made<Services::facebook>("facebook");
    auto* billboard = Made<Services::GadsmeManager>("GadsmeManager");
    auto* sound = MadeSounds();

    // Wiring waits until all the objects exist, because the pointers run against the creation
    // order: the launch is made first but needs three objects made after it.
    launch->remoteConfigController = remote;
    launch->adsControl = ads;
    launch->adsManager = adsManager;
    adsManager->adsControl = ads;
    remote->adsControl = ads;
    ads->defaultData = Services::AdsControl::ReadDefaultData();
    ads->objBlockShowAds = BuildAdBlockOverlay();
    adsManager->objNative = Services::NativeUI::Template();
    rate->packageId = Services::RateControl::ReadPackageId();
    // If the text asset does not load, the notification fields keep the values they were
    // constructed with and the build goes on.
    if (auto texts = engine::Assets::Load<Services::NotificationTexts>("notifications/texts")) {
        notifications->txtTitle = texts->txtTitle;
        notifications->txtDes = texts->txtDes;
    }

    o.launch = launch;
    o.remoteConfig = remote;
    o.ads = ads;
    o.adsManager = adsManager;
    o.analytics = analytics;
    o.rate = rate;
    o.notifications = notifications;
    o.social = social;
    o.billboard = billboard;
    o.sound = sound;
    return o;
}

}  // namespace Scenes
