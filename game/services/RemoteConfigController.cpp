/*
 * Runs remote fetches in two chains, Init() to Fetched() and Reinit() to ReFetched(), and copies
 * the results into the public fields. Both chains check the dependencies first, then fetch, then
 * read the keys. Only the first sets isInit, while only the second sets the ad mediation up again.
 * IsFetch and isFetching are shared by both, and the focus handler uses them to choose between a
 * new fetch, a mediation check and doing nothing.
 */
#include "game/services/RemoteConfigController.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sdk/RemoteConfigService.h"

namespace Services {

using engine::sdk::FetchStatus;
using engine::sdk::RemoteConfigService;

void RemoteConfigController::Awake() { instance = this; }

void RemoteConfigController::Start() { isStart = true; }

void RemoteConfigController::OnDestroy() {
    // Awake() lets the newest controller take instance over, so an older one may clear it only
    // while it is still the registered one.
    if (instance.get() == this) instance.reset();
}

RemoteConfigController* RemoteConfigController::GetInstance() {
    if (auto* c = instance.get()) return c;
    auto* go = engine::GameObject::Create("RemoteConfigController");
    // Nothing is assigned here because Awake() of the new component registers it in instance.
    return go->AddComponent<RemoteConfigController>();
}

std::string RemoteConfigController::GetValue(std::string_view key) { return RemoteConfigService::Get().GetValue(key); }

bool RemoteConfigController::ReadWholeNumber(std::string_view text, int& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // std::from_chars accepts a leading minus but no leading plus, so "+4" would fail without
    // this.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The end check refuses leftovers: "2,5" stops at the comma and "1.5x" at the x. The finite
    // check is needed because std::from_chars also reads "nan" and "inf" as numbers.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    // Truncating before the range check lets "2147483647.9" through as 2147483647, while
    // "2147483648" is refused. The check must precede the cast, since converting a double outside
    // the range of int is undefined.
    const double whole = std::trunc(value);
    if (whole < static_cast<double>(INT_MIN) || whole > static_cast<double>(INT_MAX)) return false;
    out = static_cast<int>(whole);
    return true;
}

std::optional<engine::Json> RemoteConfigController::ParseRemoteJson(std::string_view key, std::string_view text) {
    std::string error;
    auto json = engine::ParseJson(text, &error, engine::JsonLimits{kMaxJsonBytes, kMaxJsonDepth});
    if (!json) engine::Debug::LogWarning("Remote value \"" + std::string(key) + "\" does not read: " + error);
    return json;
}

void RemoteConfigController::Init() {
    engine::Debug::Log("Init RemoteConfig");
    IsFetch = false;
    isFetching = true;
    // The callback holds a Ref instead of a bare this, because the controller may be destroyed
    // before the service answers; get() then gives null and the answer is dropped.
    engine::Ref<RemoteConfigController> self(this);
    RemoteConfigService::Get().CheckAndFixDependenciesAsync([self](bool available) {
        RemoteConfigController* c = self.get();
        if (!c) return;
        if (available) {
            c->Fetch();
            return;
        }
        // The attempt counts as ended even without a fetch, otherwise whoever waits for isInit
        // would wait forever.
        c->isInit = true;
        engine::Debug::Log("Remote load failed");
        c->isFetching = false;
    });
}

void RemoteConfigController::Reinit() {
    engine::Debug::Log("Reinit RemoteConfig");
    // Clearing the flag makes a failure of this round stop in ReFetched() before the keys are read
    // or the ads are touched.
    IsFetch = false;
    isFetching = true;
    engine::Ref<RemoteConfigController> self(this);
    RemoteConfigService::Get().CheckAndFixDependenciesAsync([self](bool available) {
        RemoteConfigController* c = self.get();
        if (!c) return;
        if (available) {
            engine::Debug::Log("Remote Reload true");
            c->ReFetch();
            return;
        }
        engine::Debug::Log("Remote Reload failed");
        c->isFetching = false;
    });
}

void RemoteConfigController::Fetch() {
    engine::Ref<RemoteConfigController> self(this);
    // The 0.0 is the greatest age accepted for cached values, so the fetch goes to the server.
    RemoteConfigService::Get().FetchAsync(0.0, [self](FetchStatus status) {
        if (auto* c = self.get()) c->Fetched(status == FetchStatus::Succeeded);
    });
}

void RemoteConfigController::Fetched(bool ok) {
    if (!ok) {
        engine::Debug::Log("Fetch failed");
        isInit = true;
        // Init() clears IsFetch, so its failures end here. InitData() does not clear it, so a
        // failure after an earlier success goes on and reads the keys again.
        if (!IsFetch) {
            isFetching = false;
            return;
        }
    } else {
        engine::Debug::Log("Fetch completed");
        IsFetch = true;
    }
    // The activation is not waited for: the keys are read at once.
    RemoteConfigService::Get().ActivateAsync();
    RefrectProperties();
    isFetching = false;
}

void RemoteConfigController::ReFetch() {
    engine::Ref<RemoteConfigController> self(this);
    RemoteConfigService::Get().FetchAsync(0.0, [self](FetchStatus status) {
        if (auto* c = self.get()) c->ReFetched(status == FetchStatus::Succeeded);
    });
}

void RemoteConfigController::ReFetched(bool ok) {
    if (!ok) {
        engine::Debug::Log("ReFetch failed");
        if (!IsFetch) {
            isFetching = false;
            return;
        }
    } else {
        engine::Debug::Log("ReFetch completed");
        IsFetch = true;
    }
    RemoteConfigService::Get().ActivateAsync();
    RefrectPropertiesAgain();
    // This must follow the reading of the keys, because it hands over the my_mediation text just
    // read.
    if (auto* ads = adsControl.get()) ads->ReInitAllData(my_mediation);
    isFetching = false;
}

void RemoteConfigController::ReadKeys() {
    auto text = [](const char* key, std::string& field) {
        std::string v = GetValue(key);
        if (!v.empty()) field = std::move(v);
    };
    // The result of ReadWholeNumber() can be ignored: on failure it leaves the field as it was,
    // and the next key is still read.
    auto number = [](const char* key, int& field) { ReadWholeNumber(GetValue(key), field); };
    number("isShowOA", isShowOA);
    text("my_mediation", my_mediation);
    text("dataAdsConfig", dataAdsConfig);
    text("ads_config_native", ads_config_native);
    number("banner_collab", banner_collab);
    number("value_super_impression_ads", value_super_impression_ads);
    number("value_impress_ads", value_impress_ads);
    number("banner_type", banner_type);
    number("isWaitOpen", isWaitOpen);
    number("timeTutCard", timeTutCard);
}

void RemoteConfigController::RefrectProperties() {
    ReadKeys();
    isInit = true;
}

void RemoteConfigController::RefrectPropertiesAgain() { ReadKeys(); }

void RemoteConfigController::OnApplicationFocus(bool focus) {
    if (!isStart || !focus) return;
    // isFetching is true from construction, so a focus gained before Init() starts nothing, and
    // one gained during a fetch does not start a second.
    if (isFetching) return;
    if (IsFetch) {
        if (auto* ads = adsControl.get()) ads->CheckOnPause();
    } else {
        Reinit();
    }
}

void RemoteConfigController::SSSSS() const { engine::Debug::Log(dataConfig.ToJson()); }

}  // namespace Services
