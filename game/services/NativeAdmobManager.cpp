/*
 * Keeps at most one native ad loaded and fills a card view from it. The remote JSON gives the
 * switch, the lifetime and the unit list; CheckNative starts a load when an ad is wanted, and the
 * network's callback stores the ad with its time of arrival. Closing a view reports back through
 * AdsControl, and an ad that has outlived its time is then destroyed and requested anew.
 * InitNativeData has to come first, since no request is made without a configuration.
 */
#include "game/services/NativeAdmobManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/services/AdsControl.h"
#include "game/services/RemoteConfigController.h"

namespace Services {

using engine::sdk::FirstAdNetwork;

std::optional<NativeConfigRemote> NativeConfigRemote::Read(std::string_view text) {
    if (text.empty()) return std::nullopt;
    auto json = RemoteConfigController::ParseRemoteJson("ads_config_native", text);
    if (!json || !json->is_object()) return std::nullopt;
    NativeConfigRemote c;
    // A missing key or a value of another kind leaves the default: "IsEnable" is then off, and
    // "TimeDestroy" is 0, which lets the first closed view replace the ad whatever its age.
    if (auto it = json->find("IsEnable"); it != json->end() && it->is_boolean()) c.IsEnable = it->get<bool>();
    if (auto it = json->find("TimeDestroy"); it != json->end() && it->is_number())
        c.TimeDestroy = static_cast<float>(it->get<double>());
    // Entries that are not strings are dropped and the later ones move up, so [5, "a"] puts "a" at
    // position 0.
    if (auto it = json->find("ListId"); it != json->end() && it->is_array())
        for (const auto& id : *it)
            if (id.is_string()) c.ListId.push_back(id.get<std::string>());
    return c;
}

void NativeAdmobManager::InitNativeData() {
    const auto* remote = RemoteConfigController::instance.get();
    // With no remote configuration object the empty text makes Read return nothing, which also
    // replaces a configuration read earlier.
    nativeConfigRemote = NativeConfigRemote::Read(remote ? std::string_view(remote->ads_config_native) : std::string_view());
}

bool NativeAdmobManager::CheckNative() {
    if (!nativeConfigRemote) return false;
    // A held ad is not reported while the switch is off, but it is not destroyed either.
    if (nativeAd && nativeConfigRemote->IsEnable) return true;
    // The load ends in a callback, so this call answers false even when it has just asked; a later
    // call finds the ad.
    if (nativeConfigRemote->IsEnable) RequestNativeAd(index);
    return false;
}

void NativeAdmobManager::RequestNativeAd(int i) {
    // A held ad blocks a request just as a running load does, which is what limits the manager to
    // one ad. Callers that want a new one have to clear the old one first.
    if (!nativeConfigRemote || nativeAd || isLoadingNativeAds || isWaitingLoad) return;
    isLoadingNativeAds = true;
    const auto& list = nativeConfigRemote->ListId;
    const std::string unit = i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[i] : std::string();
    // An empty unit, or a load that never fills, keeps the mark: no further request this run.
    if (unit.empty()) return;
    // The load can outlast this component, so the callback goes through a Ref and does nothing
    // once that yields null.
    engine::Ref<NativeAdmobManager> self(this);
    FirstAdNetwork::Get().LoadNative(unit, [self](engine::sdk::AdNetworkService::AdId id,
                                                  const engine::sdk::AdNetworkService::NativeAssets& assets) {
        auto* m = self.get();
        if (!m) return;
        m->isLoadingNativeAds = false;
        m->nativeAd = NativeAd{id, assets};
        m->index = 0;
        m->indexContinue = 0;
        // The ad's age counts from its arrival, not from the request, so a slow load does not
        // shorten its life.
        m->lastTimeLoadedNativeAds = engine::Time::time;
    });
}

void NativeAdmobManager::CallWhenDestroyNative(bool isCheck) {
    if (!isCheck || !nativeConfigRemote) return;
    // With an arrival at 100 s and a "TimeDestroy" of 30, a view closed at 129 s keeps the ad and
    // one closed at 130 s replaces it.
    if (engine::Time::time < lastTimeLoadedNativeAds + nativeConfigRemote->TimeDestroy) return;
    if (isLoadingNativeAds || isWaitingLoad) return;
    // This has to precede the request, which returns at once while an ad is held.
    ClearNativeAds();
    isLoadingNativeAds = false;
    isWaitingLoad = false;
    index = 0;
    RequestNativeAd(0);
}

// Dropping both marks lets a request through even when an earlier one never ended. An ad that is
// still held blocks it all the same.
void NativeAdmobManager::RequestNativeDelay() {
    isLoadingNativeAds = false;
    isWaitingLoad = false;
    index = 0;
    RequestNativeAd(0);
}

void NativeAdmobManager::ClearNativeAds() {
    // The handle is read from the stored ad, so the network is told before the optional is
    // emptied.
    if (nativeAd) FirstAdNetwork::Get().Destroy(nativeAd->id);
    nativeAd.reset();
}

engine::Prefab NativeUI::Template() {
    return engine::Prefab{"NativeAdView", [] {
        using engine::Color;
        using engine::TextAnchor;
        auto card = engine::MakeUi("NativeAdView", static_cast<engine::Transform*>(nullptr));
        card.Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {780.f, 640.f})
            .AddImage(Color(0.97f, 0.97f, 0.98f, 1.f));
        auto* ui = card.Add<NativeUI>();
        // Cards made from this template take part in the replacement: closing one passes true to
        // CallWhenDestroyNative.
        ui->checkEndNAtive = true;
        auto& t = card.transform();
        auto tag = engine::MakeUi("AdTag", &t);
        tag.Rect({0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}, {16.f, -16.f}, {52.f, 28.f}).AddImage(Color(0.95f, 0.75f, 0.2f, 1.f));
        engine::MakeUi("AdTagText", &tag.transform()).Fill().AddLabel("Ad", 18.f, TextAnchor::MiddleCenter)->color =
            Color(0.1f, 0.08f, 0.05f, 1.f);
        ui->adChoice = engine::MakeUi("AdChoices", &t)
                           .Rect({1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}, {-16.f, -16.f}, {40.f, 40.f})
                           .AddImage(Color(0.45f, 0.6f, 0.85f, 1.f));
        ui->img = engine::MakeUi("Image", &t)
                      .Rect({0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -60.f}, {730.f, 400.f})
                      .AddImage(Color(0.22f, 0.3f, 0.45f, 1.f));
        ui->txtTitle = engine::MakeUi("Title", &t)
                           .Rect({0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 120.f}, {-48.f, 44.f})
                           .AddLabel("", 30.f, TextAnchor::MiddleLeft);
        ui->txtTitle->color = Color(0.08f, 0.09f, 0.12f, 1.f);
        ui->txtTitle->fontStyle = engine::FontStyle::Bold;
        ui->txtDes = engine::MakeUi("Description", &t)
                         .Rect({0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {-90.f, 66.f}, {-228.f, 56.f})
                         .AddLabel("", 21.f, TextAnchor::UpperLeft);
        ui->txtDes->color = Color(0.25f, 0.27f, 0.32f, 1.f);
        auto cta = engine::MakeUi("CallToAction", &t);
        cta.Rect({1.f, 0.f}, {1.f, 0.f}, {1.f, 0.f}, {-24.f, 24.f}, {170.f, 56.f}).AddImage(Color(0.18f, 0.55f, 0.3f, 1.f));
        cta.AddButton();
        ui->txtCallToAction = engine::MakeUi("CallToActionText", &cta.transform()).Fill().AddLabel("", 24.f, TextAnchor::MiddleCenter);
        ui->txtCallToAction->color = Color(1.f, 1.f, 1.f, 1.f);
        ui->txtCallToAction->fontStyle = engine::FontStyle::Bold;
        // The card stays hidden until Init receives an ad, so its empty labels are not seen.
        card.go()->SetActive(false);
        return card.go();
    }};
}

void NativeUI::Init(std::optional<NativeAd> ad) {
    nativeAd = std::move(ad);
    // No ad means the view closes, and that also runs the replacement check.
    if (!nativeAd) return Deactive();
    gameObject().SetActive(true);
    const auto& a = nativeAd->assets;
    // Init may fill the same view more than once; without this the names would pile up.
    registered.clear();
    if (auto* t = txtTitle.get()) t->SetText(a.headline);
    if (auto* t = txtDes.get()) t->SetText(a.body);
    if (auto* t = txtCallToAction.get()) t->SetText(a.callToAction.empty() ? "GET IT!" : a.callToAction);
    using Axis = engine::RectTransform::Axis;
    if (auto* logo = adChoice.get()) {
        if (a.logoWidth > 0 || a.logoHeight > 0) {
            logo->gameObject().SetActive(true);
            const int r = a.logoHeight == 0 ? 0 : a.logoWidth / a.logoHeight;
            auto& rt = logo->rectTransform();
            if (r > 0) {
                rt.SetSizeWithCurrentAnchors(Axis::Vertical, 40.f * r);
                rt.SetSizeWithCurrentAnchors(Axis::Horizontal, 40.f);
            } else {
                rt.SetSizeWithCurrentAnchors(Axis::Horizontal, 40.f * r);
                rt.SetSizeWithCurrentAnchors(Axis::Vertical, 40.f);
            }
        } else {
            logo->gameObject().SetActive(false);
        }
    }
    if (auto* picture = img.get(); picture && (a.imageWidth > 0 || a.imageHeight > 0)) {
        const int r = a.imageHeight == 0 ? 0 : a.imageWidth / a.imageHeight;
        auto& rt = picture->rectTransform();
        if (r > 1) {
            rt.SetSizeWithCurrentAnchors(Axis::Vertical, 400.f * r);
            rt.SetSizeWithCurrentAnchors(Axis::Horizontal, 730.f);
        } else {
            rt.SetSizeWithCurrentAnchors(Axis::Horizontal, 730.f * r);
            rt.SetSizeWithCurrentAnchors(Axis::Vertical, 400.f);
        }
    }
    // The names follow the ad's own assets, not what the labels show: with an empty call to action
    // the button reads "GET IT!" but "callToAction" is not registered.
    if (!a.headline.empty()) registered.push_back("title");
    if (!a.body.empty()) registered.push_back("description");
    if (!a.callToAction.empty()) registered.push_back("callToAction");
    if (a.logoWidth > 0 || a.logoHeight > 0) registered.push_back("adChoice");
    if (a.imageWidth > 0 || a.imageHeight > 0) registered.push_back("image");
}

void NativeUI::Deactive() {
    if (gameObject().activeSelf()) gameObject().SetActive(false);
    // The report is made even when the card was already hidden, so a view closed and then
    // destroyed reports twice. While a load started by the first report is still running, the
    // second changes nothing. The null checks cover a teardown in which the ad layer has gone
    // first.
    if (auto* c = AdsControl::Instance.get())
        if (auto* m = c->NativeManager()) m->CallWhenDestroyNative(checkEndNAtive);
}

// A view destroyed without being closed still has to report, or an old ad would miss its
// replacement.
void NativeUI::OnDestroy() { Deactive(); }

}  // namespace Services
