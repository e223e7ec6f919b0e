/*
 * Runs both ad networks side by side and, when both have an ad ready, shows the one worth more.
 * Init or ReInit stores the configuration and starts the networks. Each interstitial or rewarded
 * load of the second network reports a revenue, which sets the price the first network's unit has
 * to beat, so the second network's answer drives the first network's load. Showing compares the
 * two values, and closing reloads the network that was shown. The first network's loads need
 * isInit, and AdsControl holds the flags shared with the rest of the ads code.
 */
#include "game/services/AdmobVsMaxMediationManager.h"

#include "engine/core/Log.h"
#include "game/services/AdmobBanner.h"
#include "game/services/AdsControl.h"
#include "game/services/MaxMediation.h"

namespace Services {

using engine::sdk::AdFormat;
using engine::sdk::AdNetworkService;
using engine::sdk::FirstAdNetwork;
using engine::sdk::SecondAdNetwork;

namespace {
AdsControl* Control() { return AdsControl::Instance.get(); }
}  // namespace

// Lists and benchmarks stay optional here; Init and ReInit turn an absent list into an empty one.
AdmobVsMaxMediationManager::Args AdmobVsMaxMediationManager::ArgsOf(const DataAdsMediationConfig& c) {
    Args a;
    a.maxSDK = c.MaxSDKKey;
    a.idFaMax = c.IdFA;
    a.idRWMax = c.IdRW;
    a.idBnMax = c.IdBN;
    a.idOpenAds = c.IdOpenAds;
    a.idOpenAdsAdmob = c.IdOpenAdsAdmob;
    a.typeOpenAds = c.TypeOpenAds;
    a.valueAdd = c.ValueAdd;
    a.structIDsFA = c.ListIDAddValueFA;
    a.structIDsRW = c.ListIDAddValueRW;
    a.benchmarkFA = c.BenchmarkFA;
    a.benchmarkRW = c.BenchmarkRW;
    return a;
}

// Copies just the ids and the open-ad type. The callers set the floor lists, valueAdd and
// benchmarks themselves.
void AdmobVsMaxMediationManager::Store(const Args& a) {
    maxSDK = a.maxSDK;
    idFAMax = a.idFaMax;
    idRWMax = a.idRWMax;
    idBNMax = a.idBnMax;
    idOpenAds = a.idOpenAds;
    idOpenAdAdmob = a.idOpenAdsAdmob;
    typeOpenAd = a.typeOpenAds;
}

// Store comes first because the start callbacks read the unit ids and typeOpenAd. A second Init
// leaves the second network as it is and only refreshes the stored settings, whereas ReInit with
// Args starts it again.
void AdmobVsMaxMediationManager::Init(const Args& a) {
    Store(a);
    if (!initMax) StartSecond();
    // An absent list replaces the former one with an empty list, and ChooseUnit then has only the
    // benchmark to offer.
    listManualIDFA = a.structIDsFA.value_or(std::vector<StructID>{});
    valueAdd = a.valueAdd;
    // ChooseUnit needs ascending floors: it takes the first one that is high enough and falls back
    // to the last.
    if (!listManualIDFA.empty()) SortFloors(listManualIDFA);
    listManualIDRW = a.structIDsRW.value_or(std::vector<StructID>{});
    if (!listManualIDRW.empty()) SortFloors(listManualIDRW);
    benchmarkFA = a.benchmarkFA;
    benchmarkRW = a.benchmarkRW;
    StartFirst();
}

void AdmobVsMaxMediationManager::ReInit(const Args& a) {
    Store(a);
    // Unconditional, unlike Init: InitSuccessMax drops to false until the new start answers.
    // StartFirst below still starts the first network only once.
    StartSecond();
    listManualIDFA = a.structIDsFA.value_or(std::vector<StructID>{});
    valueAdd = a.valueAdd;
    if (!listManualIDFA.empty()) SortFloors(listManualIDFA);
    listManualIDRW = a.structIDsRW.value_or(std::vector<StructID>{});
    if (!listManualIDRW.empty()) SortFloors(listManualIDRW);
    benchmarkFA = a.benchmarkFA;
    benchmarkRW = a.benchmarkRW;
    StartFirst();
}

// Without force, this acts only when no start is running and the last one did not succeed. The
// work goes through AdsControl, not directly to the other ReInit.
void AdmobVsMaxMediationManager::ReInit(bool isForce) {
    if (isForce || (!initingMax && !InitSuccessMax))
        if (auto* c = Control()) c->ReInitMediation();
}

void AdmobVsMaxMediationManager::StartSecond() {
    InitSuccessMax = false;
    initingMax = true;
    initMax = true;
    // Each start takes the next number. If start 2 begins before start 1 has answered, the answer
    // to 1 finds secondStarts_ at 2 and is dropped.
    const int start = ++secondStarts_;
    engine::Ref<AdmobVsMaxMediationManager> self(this);
    SecondAdNetwork::Get().Start([self, start](bool ok) {
        auto* m = self.get();
        // Only the latest start's answer counts, so a retried start sets the formats up once.
        if (m && start == m->secondStarts_) m->SecondStarted(ok);
    });
}

// Sets up the second network's formats after a successful start. A failed one loads nothing, but
// clearing initingMax at the end lets an unforced ReInit try again.
void AdmobVsMaxMediationManager::SecondStarted(bool ok) {
    if (ok) {
        if (typeOpenAd == 0) LoadOpenAds();
        LoadInterstitial();
        LoadRewardedAd();
        auto* c = Control();
        if (c && c->banner_type == 0) {
            // The banner outlives a restart: a non-zero id means it was created earlier, so its
            // creation, load and hiding are skipped.
            if (maxBanner_ == 0) {
                maxBanner_ = SecondAdNetwork::Get().CreateBanner(idBNMax, true, {{}, {}, ReportSecondNetworkRevenue});
                SecondAdNetwork::Get().SetBannerExtra(maxBanner_, "adaptive_baner", "true");
                SecondAdNetwork::Get().LoadBanner(maxBanner_);
                SecondAdNetwork::Get().HideBanner(maxBanner_);
                // ShowBanner may have set this while no banner existed yet. Clearing it lets the
                // next ShowBanner call through.
                isShowingBanner = false;
            }
            c->isCanShowBanner = true;
        }
        InitSuccessMax = true;
        formatsSetUp_ = true;
    } else {
        InitSuccessMax = false;
    }
    // Runs after a failed start as well as a successful one.
    if (auto* c = Control()) c->ManagerExistingPrivacySettings();
    initingMax = false;
}

void AdmobVsMaxMediationManager::StartFirst() {
    initAdmob = true;
    // Both Init and ReInit come through here, so this guard keeps FirstStarted, with its banner
    // and open-ad loads, to a single start request.
    if (firstStarted_) return;
    firstStarted_ = true;
    initingAdmob = true;
    engine::Ref<AdmobVsMaxMediationManager> self(this);
    FirstAdNetwork::Get().Start([self](bool) {
        if (auto* m = self.get()) m->FirstStarted();
    });
}

void AdmobVsMaxMediationManager::FirstStarted() {
    // Opens the gate for the first network's interstitial and rewarded loads. It is set whatever
    // result the start reported, and second-network loads that finished earlier were not able to
    // request a floor unit.
    isInit = true;
    initingAdmob = false;
    auto* c = Control();
    if (c && c->banner_type == 1) {
        if (auto* banner = c->admobBanner.get()) banner->LoadBannerAdMob();
        c->isCanShowBanner = true;
    }
    // Open ads come from one network: type 1 begins here, type 0 in SecondStarted.
    if (typeOpenAd == 1) LoadOpenAds();
}

// ---- choosing and loading the first network's floor unit ---------------------------------

std::string AdmobVsMaxMediationManager::ChooseUnit(const std::vector<StructID>& list,
                                                   const std::optional<StructID>& benchmark, double v,
                                                   bool withBenchmark, double& value) {
    // v is revenue per impression while floors are per thousand. With v 0.012 and valueAdd 3 the
    // target is 15, so floors 10, 20 and 30 give 20. With v 0.05 the target is 53 and no floor
    // reaches it, so the highest, 30, is used.
    const double target = v * 1000.0 + static_cast<double>(valueAdd);
    // The benchmark goes before the list when it covers the target: at target 15 a benchmark of 18
    // is chosen even if the list has a 16.
    if (withBenchmark && benchmark && benchmark->isAvalible() && target <= benchmark->Value) {
        value = benchmark->Value;
        return benchmark->Id;
    }
    // An empty id tells the caller not to load, and value keeps its former number.
    if (list.empty()) return {};
    const StructID* chosen = &list.back();
    for (const auto& s : list)
        if (s.Value >= target) {
            chosen = &s;
            break;
        }
    value = chosen->Value;
    return chosen->Id;
}

// Besides returning the unit, this records its floor in valueFAAdmob. Refusing while an ad is
// ready or loading keeps that number matched to the ad ShowForceAds will compare.
std::string AdmobVsMaxMediationManager::GetIDFA(double v, bool withBenchmark) {
    if (!isInit || isLoadingFAAdmob || FirstAdNetwork::Get().IsReady(interstitialAd)) return {};
    return ChooseUnit(listManualIDFA, benchmarkFA, v, withBenchmark, valueFAAdmob);
}

// Same contract as GetIDFA, with the rewarded list, benchmark and valueRWAdmob.
std::string AdmobVsMaxMediationManager::GetIDRW(double v, bool withBenchmark) {
    if (!isInit || isLoadingRWAdmob || FirstAdNetwork::Get().IsReady(_rewardedAd)) return {};
    return ChooseUnit(listManualIDRW, benchmarkRW, v, withBenchmark, valueRWAdmob);
}

// Requests a floor unit priced from v. Called with the second network's revenue after its load,
// and with the last floor after a first-network ad closes; only the latter allows the benchmark.
void AdmobVsMaxMediationManager::LoadInterstitialAdAdmob(double v, bool withBenchmark) {
    if (!isInit || isLoadingFAAdmob) return;
    const std::string id = GetIDFA(v, withBenchmark);
    if (id.empty()) return;
    isLoadingFAAdmob = true;
    // GetIDFA gave an id, so the ad held here is not ready and can be dropped before its
    // replacement is requested.
    FirstAdNetwork::Get().Destroy(interstitialAd);
    interstitialAd = 0;
    engine::Ref<AdmobVsMaxMediationManager> self(this);
    FirstAdNetwork::Get().Load(AdFormat::Interstitial, id, [self](const AdNetworkService::LoadResult& r) {
        auto* m = self.get();
        if (!m) return;
        m->isLoadingFAAdmob = false;
        // A failure waits for the second network's next load.
        if (!r.ok) return engine::Debug::LogError("interstitial ad failed to load an ad with error : " + r.error);
        engine::Debug::Log("Interstitial ad loaded with response : " + r.unit);
        m->interstitialAd = r.ad;
    });
}

// Rewarded twin of LoadInterstitialAdAdmob, with its own loading flag, so the two formats can load
// at the same time.
void AdmobVsMaxMediationManager::LoadRewardedAdMob(double v, bool withBenchmark) {
    if (!isInit || isLoadingRWAdmob) return;
    const std::string id = GetIDRW(v, withBenchmark);
    if (id.empty()) return;
    isLoadingRWAdmob = true;
    FirstAdNetwork::Get().Destroy(_rewardedAd);
    _rewardedAd = 0;
    engine::Debug::Log("Loading the rewarded ad.");
    engine::Ref<AdmobVsMaxMediationManager> self(this);
    FirstAdNetwork::Get().Load(AdFormat::Rewarded, id, [self](const AdNetworkService::LoadResult& r) {
        auto* m = self.get();
        if (!m) return;
        m->isLoadingRWAdmob = false;
        if (!r.ok) return engine::Debug::LogError("Rewarded ad failed to load an ad with error : " + r.error);
        engine::Debug::Log("Rewarded ad loaded with response : " + r.unit);
        m->_rewardedAd = r.ad;
    });
}

// ---- the second network's loads ------------------------------------------------------------

void AdmobVsMaxMediationManager::LoadInterstitial() {
    engine::Ref<AdmobVsMaxMediationManager> self(this);
    SecondAdNetwork::Get().Load(AdFormat::Interstitial, idFAMax, [self](const AdNetworkService::LoadResult& r) {
        auto* m = self.get();
        if (!m) return;
        if (r.ok) {
            m->interstitialRetryAttempt = 0;
            m->faValueMax = r.revenue;
            m->maxFA_ = r.ad;
            // The revenue just received becomes the price to beat. If the first network still
            // holds a ready ad or is loading, this call changes nothing.
            m->LoadInterstitialAdAdmob(r.revenue, false);
            return;
        }
        ++m->interstitialRetryAttempt;
        engine::Debug::Log("Interstitial failed to load with error code: " + std::to_string(r.errorCode));
        m->Invoke([self] { if (auto* mm = self.get()) mm->LoadInterstitial(); }, RetryDelay(m->interstitialRetryAttempt));
    });
}

// Works as LoadInterstitial does, keeping a separate retry count and passing its revenue to
// LoadRewardedAdMob.
void AdmobVsMaxMediationManager::LoadRewardedAd() {
    engine::Ref<AdmobVsMaxMediationManager> self(this);
    SecondAdNetwork::Get().Load(AdFormat::Rewarded, idRWMax, [self](const AdNetworkService::LoadResult& r) {
        auto* m = self.get();
        if (!m) return;
        if (r.ok) {
            engine::Debug::Log("Rewarded ad loaded");
            m->rewardedRetryAttempt = 0;
            m->rwValueMax = r.revenue;
            m->maxRW_ = r.ad;
            m->LoadRewardedAdMob(r.revenue, false);
            return;
        }
        ++m->rewardedRetryAttempt;
        engine::Debug::Log("Rewarded ad failed to load with error code: " + std::to_string(r.errorCode));
        m->Invoke([self] { if (auto* mm = self.get()) mm->LoadRewardedAd(); }, RetryDelay(m->rewardedRetryAttempt));
    });
}

// Loads the open ad from the network typeOpenAd selects: 0 takes the second, other values the
// first. The type is read again on every retry, so a changed configuration takes effect there.
void AdmobVsMaxMediationManager::LoadOpenAds() {
    engine::Ref<AdmobVsMaxMediationManager> self(this);
    auto failed = [self] {
        auto* m = self.get();
        if (!m) return;
        // Marked done on failure too, so code waiting for the first open-ad answer is not held up
        // by the retries.
        if (auto* c = Control()) c->SetLoadOpenAdsDone(true);
        ++m->openAdsRetryAttempt;
        m->Invoke([self] { if (auto* mm = self.get()) mm->LoadOpenAds(); }, RetryDelay(m->openAdsRetryAttempt));
    };
    if (typeOpenAd != 0) {
        // The previous open ad is released and its id cleared first, so nothing can be shown from
        // this slot until the new load succeeds.
        FirstAdNetwork::Get().Destroy(appOpenAdAdmob);
        appOpenAdAdmob = 0;
        engine::Debug::Log("Loading the app open ad.");
        FirstAdNetwork::Get().Load(AdFormat::AppOpen, idOpenAdAdmob, [self, failed](const AdNetworkService::LoadResult& r) {
            auto* m = self.get();
            if (!m) return;
            if (!r.ok) {
                engine::Debug::LogError("app open ad failed to load an ad with error : " + r.error);
                return failed();
            }
            engine::Debug::Log("App open ad loaded with response : " + r.unit);
            if (auto* c = Control()) c->SetLoadOpenAdsDone(true);
            m->appOpenAdAdmob = r.ad;
        });
        return;
    }
    SecondAdNetwork::Get().Load(AdFormat::AppOpen, idOpenAds, [self, failed](const AdNetworkService::LoadResult& r) {
        auto* m = self.get();
        if (!m) return;
        if (!r.ok) return failed();
        if (auto* c = Control()) c->SetLoadOpenAdsDone(true);
        m->maxOpen_ = r.ad;
    });
}

// ---- showing --------------------------------------------------------------------------------

bool AdmobVsMaxMediationManager::GetFA() const {
    // One ready network is enough, the same test ShowForceAds makes before choosing.
    return (initMax && SecondAdNetwork::Get().IsReady(maxFA_)) || FirstAdNetwork::Get().IsReady(interstitialAd);
}

bool AdmobVsMaxMediationManager::CheckRewardReady() const {
    return SecondAdNetwork::Get().IsReady(maxRW_) || (isInit && FirstAdNetwork::Get().IsReady(_rewardedAd));
}

bool AdmobVsMaxMediationManager::IsAdAvailableIpenAdAdmob() const { return FirstAdNetwork::Get().IsReady(appOpenAdAdmob); }

// Shows at most one interstitial. When neither network is ready it returns with isShowingAds
// untouched, and CallActionFA is not run from here.
void AdmobVsMaxMediationManager::ShowForceAds() {
    auto* c = Control();
    if (!c || c->isShowingAds) return;
    const bool second = initMax && SecondAdNetwork::Get().IsReady(maxFA_);
    const bool first = FirstAdNetwork::Get().IsReady(interstitialAd);
    // For instance, a revenue of 0.025 counts as 25 and beats a floor of 20, while 0.015 counts as
    // 15 and loses to it.
    if (second && first) {
        c->isShowingAds = true;
        // One scale: revenue per thousand against the floor's value; a tie goes to the first network.
        if (faValueMax * 1000.0 > valueFAAdmob) ShowSecondInterstitial();
        else ShowFirstInterstitial();
    } else if (second) {
        c->isShowingAds = true;
        ShowSecondInterstitial();
    } else if (first) {
        c->isShowingAds = true;
        ShowFirstInterstitial();
    }
}

// Makes the same choice as ShowForceAds with the rewarded values. The reward itself is signalled
// later through isGetReward.
void AdmobVsMaxMediationManager::ShowRewarded() {
    auto* c = Control();
    if (!c) return;
    const bool second = SecondAdNetwork::Get().IsReady(maxRW_);
    const bool first = isInit && FirstAdNetwork::Get().IsReady(_rewardedAd);
    if (second && first) {
        c->isShowingAds = true;
        if (rwValueMax * 1000.0 > valueRWAdmob) ShowSecondRewarded();
        else ShowFirstRewarded();
    } else if (second) {
        c->isShowingAds = true;
        ShowSecondRewarded();
    } else if (first) {
        c->isShowingAds = true;
        ShowFirstRewarded();
    }
}

// Ends a second-network show, including one that failed to open. Reloading here also refreshes the
// first network's price, since a successful load calls its floor loader.
void AdmobVsMaxMediationManager::SecondClosed(bool interstitial) {
    auto* c = Control();
    // Cleared before CallActionFA runs, so that call does not find the finished ad still marked as
    // showing.
    if (c) c->isShowingAds = false;
    interstitial ? LoadInterstitial() : LoadRewardedAd();
    if (!c) return;
    c->SetActiveBlockShowFAAds(false);
    if (interstitial) c->CallActionFA();
}

// Ends a first-network show. Only this network is reloaded; an ad the second network still holds
// stays available meanwhile.
void AdmobVsMaxMediationManager::FirstClosed(bool interstitial) {
    auto* c = Control();
    if (c) c->isShowingAds = false;
    StartCoroutine(interstitial ? CalLoadInter() : CalLoadRW());
    if (!c) return;
    c->SetActiveBlockShowFAAds(false);
    if (interstitial) c->CallActionFA();
}

void AdmobVsMaxMediationManager::ShowSecondInterstitial() {
    engine::Ref<AdmobVsMaxMediationManager> self(this);
    AdNetworkService::ShowEvents e;
    e.paid = ReportSecondNetworkRevenue;
    // Failing to open takes the same path as closing. Without it isShowingAds would stay set and
    // ShowForceAds would refuse from then on.
    e.displayFailed = [self](int code, const std::string&) {
        engine::Debug::Log("Interstitial failed to display with error code: " + std::to_string(code));
        if (auto* m = self.get()) m->SecondClosed(true);
    };
    e.hidden = [self] {
        engine::Debug::Log("Interstitial dismissed");
        if (auto* m = self.get()) m->SecondClosed(true);
    };
    SecondAdNetwork::Get().Show(maxFA_, std::move(e));
}

void AdmobVsMaxMediationManager::ShowSecondRewarded() {
    engine::Ref<AdmobVsMaxMediationManager> self(this);
    AdNetworkService::ShowEvents e;
    e.paid = ReportSecondNetworkRevenue;
    e.displayed = [] { engine::Debug::Log("Rewarded ad displayed"); };
    // Earning the reward is separate from closing: hidden alone does not set the flag, so an ad
    // left early gives none.
    e.rewarded = [] {
        if (auto* c = Control()) c->isGetReward = true;
    };
    e.displayFailed = [self](int code, const std::string&) {
        engine::Debug::Log("Rewarded ad failed to display with error code: " + std::to_string(code));
        if (auto* m = self.get()) m->SecondClosed(false);
    };
    e.hidden = [self] {
        engine::Debug::Log("Rewarded ad dismissed");
        if (auto* m = self.get()) m->SecondClosed(false);
    };
    SecondAdNetwork::Get().Show(maxRW_, std::move(e));
}

// First-network counterpart of ShowSecondInterstitial; both endings go to FirstClosed, which
// reloads through a coroutine.
void AdmobVsMaxMediationManager::ShowFirstInterstitial() {
    engine::Ref<AdmobVsMaxMediationManager> self(this);
    AdNetworkService::ShowEvents e;
    e.paid = [](const AdNetworkService::Paid& p) { ReportFirstNetworkRevenue(p); };
    e.displayed = [] { engine::Debug::Log("Interstitial ad full screen content opened."); };
    e.displayFailed = [self](int, const std::string& error) {
        engine::Debug::LogError("Interstitial ad failed to open full screen content with error : " + error);
        if (auto* m = self.get()) m->FirstClosed(true);
    };
    e.hidden = [self] {
        engine::Debug::Log("Interstitial ad full screen content closed.");
        if (auto* m = self.get()) m->FirstClosed(true);
    };
    FirstAdNetwork::Get().Show(interstitialAd, std::move(e));
}

void AdmobVsMaxMediationManager::ShowFirstRewarded() {
    engine::Ref<AdmobVsMaxMediationManager> self(this);
    AdNetworkService::ShowEvents e;
    e.paid = [](const AdNetworkService::Paid& p) { ReportFirstNetworkRevenue(p); };
    e.rewarded = [] {
        if (auto* c = Control()) c->isGetReward = true;
    };
    e.displayFailed = [self](int, const std::string& error) {
        engine::Debug::LogError("Rewarded ad failed to open full screen content with error : " + error);
        if (auto* m = self.get()) m->FirstClosed(false);
    };
    e.hidden = [self] {
        engine::Debug::Log("Rewarded ad full screen content closed.");
        if (auto* m = self.get()) m->FirstClosed(false);
    };
    FirstAdNetwork::Get().Show(_rewardedAd, std::move(e));
}

// Replaces a shown interstitial after short waits. If a load is already running it leaves, as that
// load will fill the slot.
engine::Routine AdmobVsMaxMediationManager::CalLoadInter() {
    if (!isInit || isLoadingFAAdmob) co_return;
    // Held through both waits so that a second-network load finishing in between cannot start a
    // request whose ad this routine would then destroy.
    isLoadingFAAdmob = true;
    co_await engine::WaitForSecondsRealtime(0.3f);
    FirstAdNetwork::Get().Destroy(interstitialAd);
    interstitialAd = 0;
    co_await engine::WaitForSecondsRealtime(0.1f);
    // Has to be cleared before the call below, which returns at once while it is set.
    isLoadingFAAdmob = false;
    // The last floor is turned back into revenue per impression, then valueAdd is applied again.
    // From floor 20 with valueAdd 3 the target is 23, so floors 10, 20 and 30 now give 30, unless
    // a benchmark of at least 23 takes precedence.
    LoadInterstitialAdAdmob(valueFAAdmob / 1000.0, true);
}

// Rewarded version of CalLoadInter, with the same order of flag, waits and release.
engine::Routine AdmobVsMaxMediationManager::CalLoadRW() {
    if (!isInit || isLoadingRWAdmob) co_return;
    isLoadingRWAdmob = true;
    co_await engine::WaitForSecondsRealtime(0.3f);
    FirstAdNetwork::Get().Destroy(_rewardedAd);
    _rewardedAd = 0;
    co_await engine::WaitForSecondsRealtime(0.1f);
    isLoadingRWAdmob = false;
    LoadRewardedAdMob(valueRWAdmob / 1000.0, true);
}

// Shows the open ad of the selected network, or nothing if it is not ready. No load is requested
// in that case, because LoadOpenAds schedules its own retries.
void AdmobVsMaxMediationManager::ShowOpenAdIfReady() {
    auto* c = Control();
    if (!c || c->isShowingAds) return;
    engine::Ref<AdmobVsMaxMediationManager> self(this);
    // Shared by closing and failing to open, so either one frees the flag and loads the next open
    // ad.
    auto ended = [self] {
        if (auto* c2 = Control()) c2->isShowingAds = false;
        if (auto* m = self.get()) m->LoadOpenAds();
    };
    AdNetworkService::ShowEvents e;
    e.hidden = ended;
    e.displayFailed = [ended](int, const std::string&) { ended(); };
    if (typeOpenAd != 0) {
        if (!FirstAdNetwork::Get().IsReady(appOpenAdAdmob)) return;
        e.paid = [](const AdNetworkService::Paid& p) {
            ReportFirstNetworkRevenue(p, admobAdapterForAdjust);
            engine::Debug::Log("App open ad paid " + std::to_string(p.micros) + " " + p.currency + ".");
        };
        FirstAdNetwork::Get().Show(appOpenAdAdmob, std::move(e));
        return;
    }
    if (!SecondAdNetwork::Get().IsReady(maxOpen_)) return;
    c->isShowingAds = true;
    e.paid = ReportSecondNetworkRevenue;
    SecondAdNetwork::Get().Show(maxOpen_, std::move(e));
}

// The flag makes repeated calls harmless, and it is set before the network is chosen. With no
// AdsControl the second network's banner is used, as for banner_type 0.
void AdmobVsMaxMediationManager::ShowBanner() {
    if (isShowingBanner) return;
    isShowingBanner = true;
    auto* c = Control();
    if (c && c->banner_type != 0) {
        engine::Debug::LogError("ShowAdmobBanner");
        if (auto* banner = c->admobBanner.get()) banner->ShowAdmobBanner();
    } else {
        engine::Debug::LogError("AdsControl.Instance.Banner_type = 0");
        engine::Debug::LogError("idBNMax " + idBNMax);
        SecondAdNetwork::Get().ShowBanner(maxBanner_);
    }
}

// Does nothing unless ShowBanner ran before. banner_type is read afresh, so it must not change
// between the two calls if the same banner is to be hidden.
void AdmobVsMaxMediationManager::HiddenBanner() {
    if (!isShowingBanner) return;
    isShowingBanner = false;
    auto* c = Control();
    if (c && c->banner_type != 0) {
        if (auto* banner = c->admobBanner.get()) banner->HiddenAdmobBanner();
    } else {
        SecondAdNetwork::Get().HideBanner(maxBanner_);
    }
}

}  // namespace Services
