/*
 * Keeps the second network's full-screen ads in a cycle of load, show and load again. Init stores
 * the unit ids and starts the network once; its answer begins the three loads and, if configured,
 * creates the banner. Each load callback stores the ad's handle or schedules another try, and the
 * end of each show requests the next ad. AdsControl holds the state shared with the rest of the ad
 * layer, above all isShowingAds. Callbacks can outlive this component, so they hold a reference
 * and test it before use.
 */
#include "game/services/MaxMediation.h"

#include "engine/core/Log.h"
#include "game/services/AdsControl.h"
#include "game/services/FirebaseEvent.h"

namespace Services {

using engine::sdk::AdFormat;
using engine::sdk::AdNetworkService;
using engine::sdk::SecondAdNetwork;

// Serves as the paid callback of the banner and of the three full-screen formats. The revenue is
// passed on unscaled, unlike the first network's micros.
void ReportSecondNetworkRevenue(const AdNetworkService::Paid& paid) {
    FirebaseEvent::LogEventAdsImpresstion(MaxMediation::maxAdapterForAdjust, paid.unit, "", paid.format, paid.revenue,
                                          paid.network);
}

void ReportFirstNetworkRevenue(const AdNetworkService::Paid& paid, const std::string& adSource) {
    // 2500 micros become 0.0025. A float holds whole numbers exactly up to 16 777 216, so amounts
    // above about 16.78 may be rounded to a neighbouring micro.
    const float value = static_cast<float>(paid.micros) / 1000000.f;
    FirebaseEvent::LogEventAdsImpresstion("admob_sdk", "", "", "", value, adSource);
}

void MaxMediation::Init(const std::string& sdkKey, const std::string& idFa, const std::string& idRw,
                        const std::string& idBn, const std::string& idOpen) {
    maxSDK = sdkKey;
    idFAMax = idFa;
    idRWMax = idRw;
    idBNMax = idBn;
    idOpenAds = idOpen;
    // The ids above are replaced on every call, so a repeated Init changes what later loads
    // request without starting the network again.
    if (initMax) return;
    // Set before the start is answered, so a second Init in the meantime does not start the
    // network twice.
    initMax = true;
    engine::Ref<MaxMediation> self(this);
    SecondAdNetwork::Get().Start([self](bool ok) {
        if (auto* m = self.get()) m->Started(ok);
    });
}

void MaxMediation::Started(bool) {
    // Whatever the start reported, the formats are set up; their loads fail and back off.
    LoadOpenAds();
    LoadInterstitial();
    LoadRewardedAd();
    auto* control = AdsControl::Instance.get();
    if (control && control->banner_type == 0) {
        banner_ = SecondAdNetwork::Get().CreateBanner(idBNMax, true, {{}, {}, ReportSecondNetworkRevenue});
        SecondAdNetwork::Get().SetBannerExtra(banner_, "adaptive_baner", "true");
        SecondAdNetwork::Get().LoadBanner(banner_);
        // The banner loads while hidden. Together with the false flag below, this lets the first
        // ShowBanner call pass its guard and reveal it.
        SecondAdNetwork::Get().HideBanner(banner_);
        isShowingBanner = false;
        control->isCanShowBanner = true;
    }
    if (control) control->ManagerExistingPrivacySettings();
}

// Returns -1 when no interstitial can be shown, which ranks below any real revenue in a
// comparison. The readiness test is needed because faValue keeps the last loaded ad's figure after
// that ad is used up.
double MaxMediation::GetFA() const {
    return initMax && SecondAdNetwork::Get().IsReady(interstitial_) ? faValue : -1.0;
}

double MaxMediation::GetRW() const {
    return initMax && SecondAdNetwork::Get().IsReady(rewarded_) ? rwValue : -1.0;
}

bool MaxMediation::CheckRewardReady() const { return SecondAdNetwork::Get().IsReady(rewarded_); }

void MaxMediation::LoadInterstitial() {
    engine::Ref<MaxMediation> self(this);
    SecondAdNetwork::Get().Load(AdFormat::Interstitial, idFAMax, [self](const AdNetworkService::LoadResult& r) {
        auto* m = self.get();
        if (!m) return;
        if (r.ok) {
            // A success clears the count, so the next failure starts again at attempt 1 instead of
            // continuing the earlier row.
            m->interstitialRetryAttempt = 0;
            m->faValue = r.revenue;
            m->interstitial_ = r.ad;
            return;
        }
        ++m->interstitialRetryAttempt;
        engine::Debug::Log("Interstitial failed to load with error code: " + std::to_string(r.errorCode));
        // The count is raised first, so the first failure asks for the delay of attempt 1. The
        // component may be destroyed during that delay, hence the second test of the reference.
        m->Invoke([self] { if (auto* mm = self.get()) mm->LoadInterstitial(); }, RetryDelay(m->interstitialRetryAttempt));
    });
}

void MaxMediation::LoadRewardedAd() {
    engine::Ref<MaxMediation> self(this);
    SecondAdNetwork::Get().Load(AdFormat::Rewarded, idRWMax, [self](const AdNetworkService::LoadResult& r) {
        auto* m = self.get();
        if (!m) return;
        if (r.ok) {
            engine::Debug::Log("Rewarded ad loaded");
            m->rewardedRetryAttempt = 0;
            // The revenue and the handle are stored together, so GetRW prices the same ad that
            // ShowRewarded will show.
            m->rwValue = r.revenue;
            m->rewarded_ = r.ad;
            return;
        }
        ++m->rewardedRetryAttempt;
        engine::Debug::Log("Rewarded ad failed to load with error code: " + std::to_string(r.errorCode));
        m->Invoke([self] { if (auto* mm = self.get()) mm->LoadRewardedAd(); }, RetryDelay(m->rewardedRetryAttempt));
    });
}

void MaxMediation::LoadOpenAds() {
    engine::Ref<MaxMediation> self(this);
    SecondAdNetwork::Get().Load(AdFormat::AppOpen, idOpenAds, [self](const AdNetworkService::LoadResult& r) {
        auto* m = self.get();
        if (!m) return;
        if (r.ok) {
            m->openAd_ = r.ad;
            // Only a successful load reports done from here; a failed one just schedules another
            // try.
            if (auto* c = AdsControl::Instance.get()) c->SetLoadOpenAdsDone(true);
            return;
        }
        ++m->openAdsRetryAttempt;
        m->Invoke([self] { if (auto* mm = self.get()) mm->LoadOpenAds(); }, RetryDelay(m->openAdsRetryAttempt));
    });
}

namespace {
// What every closed or failed full-screen ad of this network does; the interstitial also runs
// the game's continuation.
void FullScreenEnded(bool interstitial) {
    auto* c = AdsControl::Instance.get();
    if (!c) return;
    // Cleared before the continuation runs: a continuation that asks for another interstitial
    // would otherwise be refused by the guard in ShowForceAds.
    c->isShowingAds = false;
    c->SetActiveBlockShowFAAds(false);
    if (interstitial) c->CallActionFA();
}
}  // namespace

void MaxMediation::ShowForceAds() {
    auto* c = AdsControl::Instance.get();
    if (!c || c->isShowingAds || !SecondAdNetwork::Get().IsReady(interstitial_)) return;
    // Raised before the show is requested, so a second request is refused at once and an event
    // raised during the call can still lower it afterwards.
    c->isShowingAds = true;
    engine::Ref<MaxMediation> self(this);
    AdNetworkService::ShowEvents e;
    e.displayFailed = [self](int code, const std::string&) {
        engine::Debug::Log("Interstitial failed to display with error code: " + std::to_string(code));
        if (auto* c2 = AdsControl::Instance.get()) c2->isShowingAds = false;
        if (auto* m = self.get()) m->LoadInterstitial();
        FullScreenEnded(true);
    };
    e.hidden = [self] {
        engine::Debug::Log("Interstitial dismissed");
        if (auto* c2 = AdsControl::Instance.get()) c2->isShowingAds = false;
        // The next load is requested before the game's continuation runs, so it is already under
        // way when play resumes.
        if (auto* m = self.get()) m->LoadInterstitial();
        FullScreenEnded(true);
    };
    e.paid = ReportSecondNetworkRevenue;
    SecondAdNetwork::Get().Show(interstitial_, std::move(e));
}

void MaxMediation::ShowRewarded() {
    auto* c = AdsControl::Instance.get();
    if (!c || !SecondAdNetwork::Get().IsReady(rewarded_)) return;
    c->isShowingAds = true;
    engine::Ref<MaxMediation> self(this);
    AdNetworkService::ShowEvents e;
    e.displayed = [] { engine::Debug::Log("Rewarded ad displayed"); };
    // Earning the reward only sets a flag on AdsControl; nothing is granted here. The hidden
    // callback does not look at it, so an ad closed early is replaced and ended in the same way.
    e.rewarded = [] {
        if (auto* c2 = AdsControl::Instance.get()) c2->isGetReward = true;
    };
    e.displayFailed = [self](int code, const std::string&) {
        engine::Debug::Log("Rewarded ad failed to display with error code: " + std::to_string(code));
        if (auto* m = self.get()) m->LoadRewardedAd();
        FullScreenEnded(false);
    };
    e.hidden = [self] {
        engine::Debug::Log("Rewarded ad dismissed");
        if (auto* m = self.get()) m->LoadRewardedAd();
        FullScreenEnded(false);
    };
    e.paid = ReportSecondNetworkRevenue;
    SecondAdNetwork::Get().Show(rewarded_, std::move(e));
}

void MaxMediation::ShowOpenAdIfReady() {
    auto* c = AdsControl::Instance.get();
    if (!c || c->isShowingAds || !SecondAdNetwork::Get().IsReady(openAd_)) return;
    c->isShowingAds = true;
    engine::Ref<MaxMediation> self(this);
    AdNetworkService::ShowEvents e;
    // The app-open ad lowers the flag itself instead of going through FullScreenEnded, so its end
    // neither touches the blocking overlay nor runs an interstitial's continuation.
    e.displayFailed = [self](int, const std::string&) {
        if (auto* c2 = AdsControl::Instance.get()) {
            c2->SetLoadOpenAdsDone(true);
            c2->isShowingAds = false;
        }
        if (auto* m = self.get()) m->LoadOpenAds();
    };
    e.hidden = [self] {
        if (auto* c2 = AdsControl::Instance.get()) c2->isShowingAds = false;
        if (auto* m = self.get()) m->LoadOpenAds();
    };
    e.paid = ReportSecondNetworkRevenue;
    SecondAdNetwork::Get().Show(openAd_, std::move(e));
}

void MaxMediation::ShowBanner() {
    // The flag lets only real changes through to the network; repeated calls to show, or below to
    // hide, do nothing.
    if (isShowingBanner) return;
    isShowingBanner = true;
    SecondAdNetwork::Get().ShowBanner(banner_);
}

void MaxMediation::HiddenBanner() {
    if (!isShowingBanner) return;
    isShowingBanner = false;
    SecondAdNetwork::Get().HideBanner(banner_);
}

}  // namespace Services
