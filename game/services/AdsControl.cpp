/*
 * Turns one stored or fetched set-up text into a running choice of ad managers and sends every
 * later question and show request to the managers of that mode. ReadSetUp fills
 * dataAdsMediationConfig and isInit, then StartMode initialises the managers; until both are set,
 * checks answer false and shows do nothing beyond keeping or running the continuation.
 * Interstitial continuations wait in faAction and are taken out by CallActionFA. Reward
 * continuations wait in rwAction until Update sees isGetReward, the one flag here that may be set
 * off the main thread.
 */
#include "game/services/AdsControl.h"

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Prefs.h"
#include "engine/core/Scene.h"
#include "game/services/AdmobBanner.h"
#include "game/services/AdmobFloorManagers.h"
#include "game/services/AdmobVsMaxMediationManager.h"
#include "game/services/MaxMediation.h"
#include "game/services/NativeAdmobManager.h"
#include "game/services/RemoteConfigController.h"

namespace Services {

// Parses the asset and writes it out again, so the caller gets well-formed JSON text. A file that
// is missing or holds anything but a JSON object is logged and gives an empty string.
std::string AdsControl::ReadDefaultData() {
    auto json = engine::Assets::ReadJson("sdk/default_mediation.json");
    if (!json || !json->is_object()) {
        engine::Debug::LogError("sdk/default_mediation.json gives no default mediation set-up");
        return {};
    }
    return json->dump();
}

// Puts all the managers on the same object and stores references to them. The overlay object and
// defaultData are not set here, so the caller assigns them; without an overlay
// SetActiveBlockShowFAAds does nothing.
AdsControl* AdsControl::Build(engine::GameObject& go) {
    auto* c = go.AddComponent<AdsControl>();
    c->maxMediation = go.AddComponent<MaxMediation>();
    c->admobManualManager = go.AddComponent<AdmobManualManager>();
    c->admobAutoFloorManager = go.AddComponent<AdmobAutoFloorManager>();
    c->admobVsMaxMediationManager = go.AddComponent<AdmobVsMaxMediationManager>();
    c->nativeAdmobManager = go.AddComponent<NativeAdmobManager>();
    c->admobBanner = go.AddComponent<AdmobBanner>();
    return c;
}

void AdsControl::Awake() {
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void AdsControl::OnDestroy() {
    // A later AdsControl may already have taken Instance in its Awake; destroying this one must
    // not clear that reference.
    if (Instance.get() == this) Instance.reset();
}

NativeAdmobManager* AdsControl::NativeManager() const { return nativeAdmobManager.get(); }

// The reward reaches the game only here, on the main thread, whatever thread reported it; the
// update runs while the game is paused too.
void AdsControl::Update() {
    // The exchange reads and clears the flag in one atomic step. Two reports before the same frame
    // therefore give one reward, and a report arriving just after it is kept for the next frame.
    if (!isGetReward.exchange(false)) return;
    if (rwAction) {
        // The continuation is moved out before it runs, so it may call ShowReward itself: the new
        // rwAction it stores is not erased afterwards.
        auto action = std::move(rwAction);
        rwAction = nullptr;
        action();
    }
}

// Picks the text to read and replaces the set-up in force. Empty data, or data that reads as JSON
// null, falls back to the stored text and then to defaultData. Unreadable data does not fall back:
// the set-up is cleared, and isInit still becomes true.
void AdsControl::ReadSetUp(const std::string& data) {
    const auto* remote = RemoteConfigController::instance.get();
    if (remote) {
        banner_collab = remote->banner_collab;
        banner_type = remote->banner_type;
    }
    if (auto* native = nativeAdmobManager.get()) native->InitNativeData();
    // A lambda, so preferences are read only on the paths that need the fallback.
    auto stored = [this] { return engine::Prefs::GetString(nameDefaultData, defaultData); };
    DataAdsMediationConfig::ReadResult r;
    if (data.empty()) {
        r = DataAdsMediationConfig::Read(stored());
    } else {
        r = DataAdsMediationConfig::Read(data);
        // Only text that read well is stored. A broken fetch therefore leaves the last good set-up
        // in preferences for a later empty one to reuse.
        if (r.status == DataAdsMediationConfig::ReadStatus::Read) engine::Prefs::SetString(nameDefaultData, data);
        else if (r.status == DataAdsMediationConfig::ReadStatus::Null) r = DataAdsMediationConfig::Read(stored());
    }
    if (r.status == DataAdsMediationConfig::ReadStatus::Read) dataAdsMediationConfig = std::move(r.config);
    else dataAdsMediationConfig.reset();
    isInit = true;
}

void AdsControl::Init() {
    const auto* remote = RemoteConfigController::instance.get();
    Init(remote ? remote->my_mediation : std::string());
}

// Works once: after any first read, even an unreadable one, further calls return at once, and a
// new set-up has to come through ReInitAllData.
void AdsControl::Init(const std::string& data) {
    if (isInit) return;
    ReadSetUp(data);
    if (!dataAdsMediationConfig) {
        // No set-up means no manager will start and report the app-open ad, so the launch's wait
        // is ended here.
        isLoadOpenAdsDoneFlag = true;
        return;
    }
    StartMode();
}

void AdsControl::ReInitAllData(const std::string& data) {
    ReadSetUp(data);
    if (dataAdsMediationConfig) StartMode();
}

// Needs dataAdsMediationConfig to hold a value; both callers check it first. An unknown mode
// starts no manager.
void AdsControl::StartMode() {
    const DataAdsMediationConfig& c = *dataAdsMediationConfig;
    // The unit is handed over before any manager starts, so a banner requested during their start
    // already has its id.
    if (auto* banner = admobBanner.get()) banner->_adUnitId = c.IdBNAdmob;
    switch (c.TypeMediation) {
        case 2:
            if (auto* m = maxMediation.get()) m->Init(c.MaxSDKKey, c.IdFA, c.IdRW, c.IdBN, c.IdOpenAds);
            if (auto* a = admobAutoFloorManager.get())
                a->Init(c.DataAdmobAutoFloorFA, c.DataAdmobAutoFloorRW, std::nullopt, c.TimeDelayLoad, c.TimeDelayReload);
            break;
        case 1:
            if (auto* m = maxMediation.get()) m->Init(c.MaxSDKKey, c.IdFA, c.IdRW, c.IdBN, c.IdOpenAds);
            if (auto* a = admobManualManager.get()) a->Init(c.ListManualIDFA, c.ListManualIDRW, std::nullopt, c.TimeDelayLoad);
            break;
        case 0:
            if (auto* v = admobVsMaxMediationManager.get()) v->Init(AdmobVsMaxMediationManager::ArgsOf(c));
            break;
        default: break;
    }
}

// Reads the set-up if that has not happened yet, then restarts mode 0's manager with fresh
// arguments. In modes 1 and 2 nothing is restarted.
void AdsControl::ReInitMediation() {
    engine::Debug::Log("ReInitMediation");
    if (!isInit) {
        const auto* remote = RemoteConfigController::instance.get();
        ReadSetUp(remote ? remote->my_mediation : std::string());
    }
    if (dataAdsMediationConfig && dataAdsMediationConfig->TypeMediation == 0)
        if (auto* v = admobVsMaxMediationManager.get()) v->ReInit(AdmobVsMaxMediationManager::ArgsOf(*dataAdsMediationConfig));
}

// Passes false, so the manager restarts only when its second network's start ended without
// success; a start still under way or already successful is left alone.
void AdsControl::CheckOnPause() {
    if (isInit && dataAdsMediationConfig && dataAdsMediationConfig->TypeMediation == 0)
        if (auto* v = admobVsMaxMediationManager.get()) v->ReInit(false);
}

namespace {
// Null and not yet initialised managers count as having no ad, so a caller may dereference the
// pointer once this returned true.
bool AutoFloorFA(const AdmobAutoFloorManager* a) { return a && a->isInit && a->CanShowFA(); }
bool AutoFloorRW(const AdmobAutoFloorManager* a) { return a && a->isInit && a->CanShowRW(); }
double Value(double v) { return v; }
}  // namespace

// The managers of modes 1 and 2 give a value per impression, with -1.0 meaning that nothing is
// loaded; a loaded ad worth 0 still counts as ready.
bool AdsControl::CheckFA() {
    if (!isInit || !dataAdsMediationConfig) return false;
    switch (dataAdsMediationConfig->TypeMediation) {
        case 2: return (maxMediation && maxMediation->GetFA() != -1.0) || AutoFloorFA(admobAutoFloorManager.get());
        case 1:
            return (admobManualManager && admobManualManager->GetFA() != -1.0) ||
                   (maxMediation && maxMediation->GetFA() != -1.0);
        case 0: return admobVsMaxMediationManager && admobVsMaxMediationManager->GetFA();
        default: return false;
    }
}

void AdsControl::ShowFAAds(std::function<void()> continuation) {
    // Stored before anything is shown, because an ad may close and call CallActionFA at any later
    // point. A continuation still waiting from an earlier request is replaced.
    faAction = std::move(continuation);
    if (!isInit || !dataAdsMediationConfig) return CallActionFA();
    switch (dataAdsMediationConfig->TypeMediation) {
        case 0:
            if (auto* v = admobVsMaxMediationManager.get(); v && v->GetFA()) {
                SetActiveBlockShowFAAds(true);
                return v->ShowForceAds();
            }
            break;
        case 1: {
            const double a = admobManualManager ? Value(admobManualManager->GetFA()) : -1.0;
            const double b = maxMediation ? maxMediation->GetFA() : -1.0;
            // Strictly greater, so a tie goes to maxMediation: 0.020 against 0.020 shows the
            // second network. When a wins it is above -1.0, which also proves that
            // admobManualManager is not null.
            if (a > b) {
                SetActiveBlockShowFAAds(true);
                return admobManualManager->ShowFAAd();
            }
            if (b != -1.0) {
                SetActiveBlockShowFAAds(true);
                return maxMediation->ShowForceAds();
            }
            break;
        }
        case 2:
            // The ladder is asked first and wins whenever it has an ad, whatever the other
            // network's value is.
            if (AutoFloorFA(admobAutoFloorManager.get())) {
                SetActiveBlockShowFAAds(true);
                return admobAutoFloorManager->ShowFAAd();
            }
            if (maxMediation && maxMediation->GetFA() != -1.0) {
                SetActiveBlockShowFAAds(true);
                return maxMediation->ShowForceAds();
            }
            break;
        default: break;
    }
    // No network has an interstitial ready: nothing is shown and the game goes on at once.
    CallActionFA();
}

bool AdsControl::CheckRW() {
    if (!isInit || !dataAdsMediationConfig) return false;
    switch (dataAdsMediationConfig->TypeMediation) {
        case 2: return AutoFloorRW(admobAutoFloorManager.get()) || (maxMediation && maxMediation->GetRW() != -1.0);
        case 1:
            return (admobManualManager && admobManualManager->GetRW() != -1.0) ||
                   (maxMediation && maxMediation->GetRW() != -1.0);
        case 0: return admobVsMaxMediationManager && admobVsMaxMediationManager->CheckRewardReady();
        default: return false;
    }
}

void AdsControl::ShowReward(std::function<void()> onRewarded) {
    // Kept even when no ad follows or the ad grants nothing; it stays until a reward is reported
    // or the next request replaces it.
    rwAction = std::move(onRewarded);
    if (!isInit || !dataAdsMediationConfig) return;
    switch (dataAdsMediationConfig->TypeMediation) {
        case 2:
            SetActiveBlockShowFAAds(true);
            if (AutoFloorRW(admobAutoFloorManager.get())) admobAutoFloorManager->ShowAdRW();
            else if (maxMediation) maxMediation->ShowRewarded();
            break;
        case 1: {
            const double a = admobManualManager ? admobManualManager->GetRW() : -1.0;
            const double b = maxMediation ? maxMediation->GetRW() : -1.0;
            SetActiveBlockShowFAAds(true);
            // With both values at -1.0 the comparison fails, so the request goes to maxMediation.
            if (a > b) admobManualManager->ShowAdRW();
            else if (maxMediation) maxMediation->ShowRewarded();
            break;
        }
        case 0:
            SetActiveBlockShowFAAds(true);
            if (auto* v = admobVsMaxMediationManager.get()) v->ShowRewarded();
            break;
        default: break;
    }
}

void AdsControl::ShowBanner() {
    if (!isInit || !dataAdsMediationConfig) return;
    const int mode = dataAdsMediationConfig->TypeMediation;
    if (mode == 1 || mode == 2) {
        engine::Debug::LogError(mode == 1 ? "Gọi case 1" : "Gọi case 2");
        // HiddenBanner makes the same choice from banner_type; the two must stay alike, or a
        // banner would be shown by one manager and hidden through the other.
        if (banner_type != 0) {
            if (auto* b = admobBanner.get()) b->ShowAdmobBanner();
        } else if (auto* m = maxMediation.get()) {
            m->ShowBanner();
        }
    } else if (mode == 0) {
        if (auto* v = admobVsMaxMediationManager.get()) v->ShowBanner();
        engine::Debug::LogError("Gọi case 0");
    }
}

void AdsControl::HiddenBanner() {
    if (!isInit || !dataAdsMediationConfig) return;
    const int mode = dataAdsMediationConfig->TypeMediation;
    if (mode == 0) {
        if (auto* v = admobVsMaxMediationManager.get()) v->HiddenBanner();
    } else if (mode == 1 || mode == 2) {
        if (banner_type != 0) {
            if (auto* b = admobBanner.get()) b->HiddenAdmobBanner();
        } else if (auto* m = maxMediation.get()) {
            m->HiddenBanner();
        }
    }
}

void AdsControl::ShowOpenAds() {
    if (!isInit || !dataAdsMediationConfig) return;
    const int mode = dataAdsMediationConfig->TypeMediation;
    if (mode == 0) {
        if (auto* v = admobVsMaxMediationManager.get()) v->ShowOpenAdIfReady();
    } else if (mode == 1 || mode == 2) {
        if (auto* m = maxMediation.get()) m->ShowOpenAdIfReady();
    }
}

engine::Routine AdsControl::BannerRoutine() {
    // Waits as many frames as it takes for isCanShowBanner. In the scene with build index 0 one
    // more frame passes before the show, and ShowBanner then checks the set-up again.
    co_await engine::WaitUntil([this] { return isCanShowBanner; });
    if (engine::SceneManager::GetActiveScene().buildIndex == 0) co_await engine::NextFrame{};
    ShowBanner();
}

void AdsControl::CallBanner() { StartCoroutine(BannerRoutine()); }

void AdsControl::SetActiveBlockShowFAAds(bool value) {
    // Acts only on a change, so repeated calls with the same value do not switch the object again.
    if (auto* o = objBlockShowAds.get(); o && o->activeSelf() != value) o->SetActive(value);
}

void AdsControl::CallActionFA() {
    if (!faAction) return;
    // Emptied before the call: a continuation that asks for another interstitial keeps its new
    // faAction, and a second close report finds nothing to run.
    auto action = std::move(faAction);
    faAction = nullptr;
    action();
}

void AdsControl::ManagerExistingPrivacySettings() {
    // The stand-in network reports no consent geography that needs the flow.
}

}  // namespace Services
