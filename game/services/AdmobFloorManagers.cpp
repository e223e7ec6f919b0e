/*
 * Keeps one interstitial and one rewarded ad of the first network loaded, shown and replaced for
 * both mediation modes. Each Init turns its configuration into ladders and hands them to Store,
 * which starts the network once; the start callback then makes the first loads. CallLoad picks the
 * unit for the ladder's index and LoadAd requests it: a failure moves the index on, a success
 * returns it to 0. A show ends in Closed, which requests the next ad. The show methods share
 * AdsControl's isShowingAds flag and do nothing while it is set.
 */
#include "game/services/AdmobFloorManagers.h"

#include "engine/core/Log.h"
#include "game/services/AdmobBanner.h"
#include "game/services/AdsControl.h"
#include "game/services/MaxMediation.h"

namespace Services {

using engine::sdk::AdFormat;
using engine::sdk::AdNetworkService;
using engine::sdk::FirstAdNetwork;

namespace {
// CallLoad reads the list from its end, so the highest floor has to be last. Missing data or a
// missing list passes through unchanged.
std::optional<DataAdmobAutoFloor> Sorted(std::optional<DataAdmobAutoFloor> d) {
    if (d && d->ListManualID && !d->ListManualID->empty()) SortFloors(*d->ListManualID);
    return d;
}
}  // namespace

// Only the first call leads to a network start. Later calls swap the data and request nothing; a
// running ladder meets the new list at its next CallLoad, which also copes with an index beyond a
// shorter list.
void AdmobFloorLoader::Store(std::optional<DataAdmobAutoFloor> faData, std::optional<DataAdmobAutoFloor> rwData,
                             float delay) {
    // A re-read replaces the ladders and the delay; the positions stay where they were.
    fa.data = Sorted(std::move(faData));
    rw.data = Sorted(std::move(rwData));
    delayTime = delay;
    InitAdmobSDK();
}

void AdmobAutoFloorManager::Init(std::optional<DataAdmobAutoFloor> dataFA, std::optional<DataAdmobAutoFloor> dataRW,
                                 std::optional<DataAdmobAutoFloor>, float delayLoad, float delayReloadSeconds) {
    // Set before Store, since Store can begin the start whose loads read this pause through
    // reloadDelay.
    delayReload = delayReloadSeconds;
    Store(std::move(dataFA), std::move(dataRW), delayLoad);
}

void AdmobManualManager::Init(std::optional<std::vector<StructID>> listFA, std::optional<std::vector<StructID>> listRW,
                              std::optional<std::vector<StructID>>, float delayLoad) {
    // Wraps a bare list so that both modes share CallLoad. An absent list stays absent and
    // switches that format off, and the two extra ids are not read in this mode.
    auto ladder = [](std::optional<std::vector<StructID>> list) -> std::optional<DataAdmobAutoFloor> {
        if (!list) return std::nullopt;
        DataAdmobAutoFloor d;
        d.ListManualID = std::move(list);
        return d;
    };
    Store(ladder(std::move(listFA)), ladder(std::move(listRW)), delayLoad);
}

void AdmobFloorLoader::InitAdmobSDK() {
    if (initAdmob) return;
    // Set before the callback arrives, so a second Init during the start does not start the
    // network again.
    initAdmob = true;
    engine::Ref<AdmobFloorLoader> self(this);
    FirstAdNetwork::Get().Start([self](bool) {
        auto* m = self.get();
        if (!m) return;
        // The start's result is ignored, so loads are tried either way. The flag must come before
        // the two calls below, because LoadAd returns at once without it.
        m->isInit = true;
        m->CallLoadFA();
        m->CallLoadRW();
        auto* c = AdsControl::Instance.get();
        if (c && c->banner_type == 1) {
            if (auto* banner = c->admobBanner.get()) banner->LoadBannerAdMob();
            c->isCanShowBanner = true;
        }
    });
}

// Turns the ladder's index into a unit. With three list entries, indexes 0, 1 and 2 give elements
// 2, 1 and 0; in mode 2, index 3 then gives IdHi, 4 gives IdMe and 5 ends the pass.
void AdmobFloorLoader::CallLoad(Ladder& l, bool interstitial) {
    const std::size_t n = l.data && l.data->ListManualID ? l.data->ListManualID->size() : 0;
    if (!l.data) return;
    if (autoFloor()) {
        if (n == 0 && l.data->IdHi.empty() && l.data->IdMe.empty()) return;
    } else if (n == 0) {
        return;
    }
    const std::size_t i = static_cast<std::size_t>(l.index);
    std::string unit;
    if (autoFloor()) {
        if (i >= n + 2) {
            // The index returns to the top now, but the next pass begins only after the reload
            // pause.
            l.index = 0;
            engine::Ref<AdmobFloorLoader> self(this);
            Invoke([self, interstitial] {
                if (auto* m = self.get()) interstitial ? m->CallLoadFA() : m->CallLoadRW();
            }, reloadDelay());
            return;
        }
        if (i < n) {
            const StructID& s = (*l.data->ListManualID)[n - 1 - i];
            unit = s.Id;
            // Converts a floor per thousand impressions to one impression: 2500 becomes 2.5.
            l.value = static_cast<float>(s.Value / 1000.f);
        } else {
            // These two units have no floor of their own, so l.value keeps its earlier number.
            unit = i == n ? l.data->IdHi : l.data->IdMe;
        }
    } else {
        // With three entries, index 3 becomes 0 and the highest floor is asked for again in this
        // same call.
        if (i >= n) l.index = 0;
        const StructID& s = (*l.data->ListManualID)[n - 1 - static_cast<std::size_t>(l.index)];
        unit = s.Id;
        l.value = static_cast<float>(s.Value / 1000.f);
    }
    LoadAd(l, interstitial, unit);
}

void AdmobFloorLoader::LoadAd(Ladder& l, bool interstitial, const std::string& unit) {
    // One request per format at a time; a call during a load is dropped, not queued.
    if (!isInit || l.isLoading) return;
    l.isLoading = true;
    FirstAdNetwork::Get().Destroy(l.ad);
    l.ad = 0;
    if (!interstitial) engine::Debug::Log("Loading the rewarded ad.");
    engine::Ref<AdmobFloorLoader> self(this);
    FirstAdNetwork::Get().Load(interstitial ? AdFormat::Interstitial : AdFormat::Rewarded, unit,
                               [self, interstitial](const AdNetworkService::LoadResult& r) {
                                   auto* m = self.get();
                                   if (!m) return;
                                   Ladder& lad = interstitial ? m->fa : m->rw;
                                   lad.isLoading = false;
                                   if (!r.ok) {
                                       engine::Debug::LogError(std::string(interstitial ? "interstitial ad failed to load an ad with error : "
                                                                                        : "Rewarded ad failed to load an ad with error : ") +
                                                               r.error);
                                       // The next step waits delayTime. The index moves before the
                                       // call is queued, so CallLoad then picks the following
                                       // unit.
                                       ++lad.index;
                                       m->Invoke([self, interstitial] {
                                           if (auto* mm = self.get()) interstitial ? mm->CallLoadFA() : mm->CallLoadRW();
                                       }, m->delayTime);
                                       return;
                                   }
                                   engine::Debug::Log(std::string(interstitial ? "Interstitial ad loaded with response : "
                                                                               : "Rewarded ad loaded with response : ") +
                                                      r.unit);
                                   lad.ad = r.ad;
                                   // The next load, after this ad has been shown, begins at the
                                   // highest floor again.
                                   lad.index = 0;
                               });
}

bool AdmobFloorLoader::CanShowFA() const { return FirstAdNetwork::Get().IsReady(fa.ad); }
bool AdmobFloorLoader::CanShowRW() const { return FirstAdNetwork::Get().IsReady(rw.ad); }

// Common end of a show, whether the ad was closed or failed to open. CallActionFA therefore runs
// after a failed interstitial too, while a rewarded ad has no such call.
void AdmobFloorLoader::Closed(bool interstitial) {
    auto* c = AdsControl::Instance.get();
    if (c) c->isShowingAds = false;
    interstitial ? CallLoadFA() : CallLoadRW();
    if (c) {
        c->SetActiveBlockShowFAAds(false);
        if (interstitial) c->CallActionFA();
    }
}

void AdmobFloorLoader::ShowFAAd() {
    auto* c = AdsControl::Instance.get();
    if (!c || c->isShowingAds) return;
    if (!CanShowFA()) {
        engine::Debug::LogError("Interstitial ad is not ready yet.");
        return;
    }
    engine::Debug::Log("Showing interstitial ad.");
    c->isShowingAds = true;
    engine::Ref<AdmobFloorLoader> self(this);
    AdNetworkService::ShowEvents e;
    e.paid = [](const AdNetworkService::Paid& p) { ReportFirstNetworkRevenue(p); };
    e.hidden = [self] {
        engine::Debug::Log("Interstitial ad full screen content closed.");
        if (auto* m = self.get()) m->Closed(true);
    };
    e.displayFailed = [self](int, const std::string& error) {
        engine::Debug::LogError("Interstitial ad failed to open full screen content with error : " + error);
        if (auto* m = self.get()) m->Closed(true);
    };
    FirstAdNetwork::Get().Show(fa.ad, std::move(e));
}

void AdmobFloorLoader::ShowAdRW() {
    auto* c = AdsControl::Instance.get();
    if (!c || c->isShowingAds) return;
    if (!CanShowRW()) {
        engine::Debug::LogError("RW ad is not ready yet.");
        return;
    }
    if (!autoFloor()) engine::Debug::Log("Showing Rw ad.");
    c->isShowingAds = true;
    engine::Ref<AdmobFloorLoader> self(this);
    AdNetworkService::ShowEvents e;
    // Both loaders report as the first network (mode 1's rewarded report too).
    e.paid = [](const AdNetworkService::Paid& p) { ReportFirstNetworkRevenue(p); };
    // Only this event sets the reward flag; closing the ad early does not.
    e.rewarded = [] {
        if (auto* c2 = AdsControl::Instance.get()) c2->isGetReward = true;
    };
    e.hidden = [self] {
        engine::Debug::Log("Rewarded ad full screen content closed.");
        if (auto* m = self.get()) m->Closed(false);
    };
    e.displayFailed = [self](int, const std::string& error) {
        engine::Debug::LogError("Rewarded ad failed to open full screen content with error : " + error);
        if (auto* m = self.get()) m->Closed(false);
    };
    FirstAdNetwork::Get().Show(rw.ad, std::move(e));
}

}  // namespace Services
