/*
 * Turns placement rules from remote configuration text into yes-or-no decisions on ad requests and
 * passes the accepted ones to the mediation layer behind adsControl. Init fills the table, so it
 * has to run once the remote text is in place; before that the banner is hidden and app-open and
 * interstitial requests are refused. Interstitials also share lasttime, kept in game time, and
 * TimeEndNoAds, kept in wall-clock seconds. Rewarded and native ads skip the table and depend on
 * what the mediation has ready.
 */
#include "game/services/AdsManager.h"

#include <cfloat>
#include <climits>
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/frame/GameManager.h"
#include "engine/core/Scene.h"
#include "game/services/FirebaseAnalyticsControl.h"
#include "game/services/NativeAdmobManager.h"
#include "game/services/RemoteConfigController.h"

namespace Services {

namespace {
// A member of the wrong kind reads as the fresh value.
StructInfoAds ReadRule(const engine::Json& j) {
    StructInfoAds r;
    if (!j.is_object()) return r;
    if (auto it = j.find("IsShow"); it != j.end() && it->is_boolean()) r.IsShow = it->get<bool>();
    if (auto it = j.find("TimeShow"); it != j.end() && it->is_number()) {
        const double v = it->get<double>();
        // The range is tested before the cast because converting a double beyond float range is
        // undefined. A value of 1e300 therefore leaves TimeShow at 0.
        if (std::isfinite(v) && std::fabs(v) <= FLT_MAX) r.TimeShow = static_cast<float>(v);
    }
    if (auto it = j.find("LevelUnlock"); it != j.end() && it->is_number()) {
        const double v = it->get<double>();
        // Only whole numbers inside the int range are taken: 2.5 fails the trunc test and 1e12 the
        // upper bound, and both leave LevelUnlock at 0.
        if (v == std::trunc(v) && v >= INT_MIN && v <= INT_MAX) r.LevelUnlock = static_cast<int>(v);
    }
    return r;
}

// Wall-clock seconds with their fraction, on the scale of TimeEndNoAds. Don't compare the result
// with engine::Time::time, which lasttime uses.
double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void LogAds(ads_Type type, std::string_view position, bool shown) {
    if (auto* analytics = FirebaseAnalyticsControl::Instance.get())
        analytics->LogEventAds(type, std::string(position), shown);
}
}  // namespace

StructAdsConfig StructAdsConfig::Read(std::string_view text) {
    StructAdsConfig table;
    if (text.empty()) return table;
    auto json = RemoteConfigController::ParseRemoteJson("dataAdsConfig", text);
    if (!json || !json->is_object()) return table;
    if (auto it = json->find("ConfigBanner"); it != json->end()) table.ConfigBanner = ReadRule(*it);
    if (auto it = json->find("StructAds"); it != json->end() && it->is_object())
        for (auto rule = it->begin(); rule != it->end(); ++rule)
            if (rule.value().is_object()) table.StructAds[rule.key()] = ReadRule(rule.value());
    return table;
}

void AdsManager::Awake() {
    instance = this;
    // With several base classes the interface part may sit at another address than the object,
    // hence the cast here and in OnDestroy.
    IAdsManager::instance = static_cast<IAdsManager*>(this);
    engine::DontDestroyOnLoad(&gameObject());
}

void AdsManager::OnDestroy() {
    // Each reference is cleared only if it still points here, so destroying an older manager
    // leaves a newer one registered.
    if (instance.get() == this) instance.reset();
    if (IAdsManager::instance.get() == static_cast<IAdsManager*>(this)) IAdsManager::instance.reset();
}

void AdsManager::Init() {
    const RemoteConfigController* remote = RemoteConfigController::instance.get();
    // The view borrows the controller's string only during Read. The whole table is replaced, so
    // rules from an earlier Init don't linger.
    structAds = StructAdsConfig::Read(remote ? std::string_view(remote->dataAdsConfig) : std::string_view());
}

void AdsManager::ShowOpenAds(AddButton placement) {
    auto it = structAds.StructAds.find(std::string(Name(placement)));
    if (it == structAds.StructAds.end() || !it->second.IsShow) return;
    if (auto* ads = adsControl.get()) ads->ShowOpenAds();
}

void AdsManager::ShowBanner() {
    if (structAds.ConfigBanner.IsShow) {
        engine::Debug::LogError("Gọi show banner");
        if (auto* ads = adsControl.get()) ads->ShowBanner();
    } else {
        engine::Debug::LogError("Gọi hide banner");
        if (auto* ads = adsControl.get()) ads->HiddenBanner();
    }
}

void AdsManager::HiddenBanner() {
    engine::Debug::LogError("Gọi hide banner");
    if (auto* ads = adsControl.get()) ads->HiddenBanner();
}

// TimeEndNoAds starts at 0, so ads are allowed until SetTimeNoAds is called.
bool AdsManager::CheckShowAds() const { return NowSeconds() >= TimeEndNoAds; }

// Replaces any running window instead of adding to it: 10 minutes ends it 600 seconds from now.
void AdsManager::SetTimeNoAds(int minutes) { TimeEndNoAds = NowSeconds() + minutes * 60.0; }

void AdsManager::ShowForceAds(AddButton placement, std::function<void()> continuation) {
    const std::string_view name = Name(placement);
    const auto* gm = Frame::GameManager::instance.get();
    // Without a GameManager the day counts as 0, so rules with LevelUnlock of 1 or more refuse.
    const int day = gm ? gm->currentDay : 0;
    bool pass = CheckShowAds();
    if (pass) {
        auto it = structAds.StructAds.find(std::string(name));
        // With TimeShow 60 and lasttime 100, a request at 159 is refused and one at 160 passes.
        pass = it != structAds.StructAds.end() && it->second.IsShow &&
               engine::Time::time >= lasttime + it->second.TimeShow && day >= it->second.LevelUnlock;
    }
    auto* ads = adsControl.get();
    // A passed request counts as a success only when an interstitial can actually show.
    LogAds(ads_Type::ads_type_inter, name, pass && ads && ads->CheckFA() && !ads->IsShowingAds());
    if (!pass || !ads) {
        // The caller's flow hangs on the continuation, so a refusal runs it at once; otherwise it
        // moves into ShowFAAds.
        if (continuation) continuation();
        return;
    }
    ads->ShowFAAds(std::move(continuation));
    lasttime = engine::Time::time;
    ++num_show_ads;
}

void AdsManager::ShowReward(const std::string& position, std::function<void()> onRewarded) {
    auto* ads = adsControl.get();
    const bool ready = ads && ads->CheckRW();
    LogAds(ads_Type::ads_type_rew, position, ready);
    // Not ready: the player is told nothing and no reward comes.
    if (ready) ads->ShowReward(std::move(onRewarded));
}

bool AdsManager::ChechNative() {
    auto* ads = adsControl.get();
    auto* native = ads ? ads->NativeManager() : nullptr;
    return native && native->CheckNative();
}

void AdsManager::ShowNative(engine::Transform* parent) {
    auto* ads = adsControl.get();
    auto* native = ads ? ads->NativeManager() : nullptr;
    const bool loaded = native && native->CheckNative();
    // The old view goes before the checks, so it disappears even when no new ad can replace it.
    DestroyNative();
    if (!loaded || !objNative || !parent) return;
    engine::GameObject* copy = engine::Instantiate(objNative, parent);
    _objNative = copy;
    copy->SetActive(true);
    // native can't be null here, because loaded is true only when it was found.
    if (auto* ui = copy->GetComponent<NativeUI>()) ui->Init(native->nativeAd);
}

void AdsManager::DestroyNative() {
    // The reference reads as null if the view was already destroyed elsewhere, for instance along
    // with its parent.
    if (auto* shown = _objNative.get()) engine::World::Current().Destroy(shown);
    _objNative.reset();
}

void AdsManager::OnApplicationPause(bool pause) {
    if (pause) return;
    if (engine::SceneManager::GetActiveScene().buildIndex != 0) ShowOpenAds(AddButton::openAds);
}

}  // namespace Services
