/*
 * Turns one paid impression into two analytics events and one attribution record through a single
 * static call that keeps no state of its own. The remote configuration is read at each call, so a
 * changed multiplier applies from the next impression on.
 */
#include "game/services/FirebaseEvent.h"

#include "engine/sdk/AnalyticsService.h"
#include "game/services/RemoteConfigController.h"

namespace Services {

using engine::sdk::AnalyticsService;
using engine::sdk::AttributionService;

void FirebaseEvent::LogEventAdsImpresstion(const std::string& platform, const std::string& adsUnitName,
                                           const std::string&, const std::string& adFormat, double adRev,
                                           const std::string& adNetwork) {
    const RemoteConfigController* remote = RemoteConfigController::instance.get();
    // The return drops the impression for good: it is not queued, and the attribution record
    // further down is skipped as well.
    if (remote && remote->isFetching) return;
    // Without a controller both multipliers are 1 and the events carry the plain revenue. With
    // value_impress_ads at 3, a revenue of 0.02 is logged as 0.06.
    const int impress = remote ? remote->value_impress_ads : 1;
    const int super = remote ? remote->value_super_impression_ads : 1;
    auto report = [&](std::string_view event, int multiplier) {
        AnalyticsService::Get().LogEvent(event, {{std::string(AnalyticsService::kParameterAdPlatform), platform},
                                                 {std::string(AnalyticsService::kParameterAdUnitName), adsUnitName},
                                                 {std::string(AnalyticsService::kParameterAdFormat), adFormat},
                                                 {std::string(AnalyticsService::kParameterValue), multiplier * adRev},
                                                 {std::string(AnalyticsService::kParameterCurrency), std::string("USD")},
                                                 {std::string(AnalyticsService::kParameterAdSource), adNetwork}});
    };
    report(AnalyticsService::kEventAdImpression, impress);
    report(nameSuperAdsimpression, super);
    AttributionService::Get().TrackAdRevenue({platform, adRev, "USD"});
}

}  // namespace Services
