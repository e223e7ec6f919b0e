/*
 * Loads, shows, hides and destroys one ad banner, held as a handle where 0 means no view. A load
 * creates the view if needed, hides it and requests an ad; showing is a separate call. A failed
 * load schedules another after a delay taken from the retry count, which a success resets.
 */
#include "game/services/AdmobBanner.h"

#include "engine/core/Log.h"
#include "game/services/AdsControl.h"
#include "game/services/MaxMediation.h"

namespace Services {

using engine::sdk::FirstAdNetwork;

void AdmobBanner::LoadBannerAdMob() {
    if (_adUnitId.empty()) return;
    if (_bannerView == 0) CreateBannerView();
    // This also clears isShowing, without which a later ShowAdmobBanner would return early.
    HiddenAdmobBanner();
    std::map<std::string, std::string> extras;
    auto* c = AdsControl::Instance.get();
    if (c && c->banner_collab == 0) extras["collapsible"] = "bottom";
    FirstAdNetwork::Get().LoadBanner(_bannerView, std::move(extras));
}

void AdmobBanner::LoadBannerAdMobAgain() { FirstAdNetwork::Get().LoadBanner(_bannerView); }

void AdmobBanner::CreateBannerView() {
    DestroyBannerView();
    // The callbacks and the delayed retry may run after this component is gone, so they hold a Ref
    // and check it before each use.
    engine::Ref<AdmobBanner> self(this);
    engine::sdk::AdNetworkService::BannerEvents e;
    e.loaded = [self] {
        if (auto* b = self.get()) b->bannerRetryAttempt = 0;
    };
    e.failed = [self](int) {
        auto* b = self.get();
        if (!b) return;
        ++b->bannerRetryAttempt;
        b->Invoke([self] { if (auto* bb = self.get()) bb->LoadBannerAdMobAgain(); }, RetryDelay(b->bannerRetryAttempt));
    };
    e.paid = [](const engine::sdk::AdNetworkService::Paid& p) { ReportFirstNetworkRevenue(p); };
    _bannerView = FirstAdNetwork::Get().CreateBanner(_adUnitId, false, std::move(e));
}

void AdmobBanner::DestroyBannerView() {
    if (_bannerView == 0) return;
    engine::Debug::Log("Destroying banner view.");
    FirstAdNetwork::Get().DestroyBanner(_bannerView);
    // Back to 0, so the next load creates a fresh view.
    _bannerView = 0;
}

void AdmobBanner::ShowAdmobBanner() {
    if (_adUnitId.empty() || isShowing) return;
    if (_bannerView == 0) return;
    FirstAdNetwork::Get().ShowBanner(_bannerView);
    isShowing = true;
}

void AdmobBanner::HiddenAdmobBanner() {
    if (_adUnitId.empty()) return;
    isShowing = false;
    if (_bannerView != 0) FirstAdNetwork::Get().HideBanner(_bannerView);
}

}  // namespace Services
