#pragma once
// The ad-revenue report the ad network managers raise for every paid impression: the analytics
// service's standard ad-impression event and "super_impression_ads", each with its own remote
// multiplier of the revenue, then the plain revenue to the attribution service. Nothing is
// reported while remote configuration is still fetching.

#include <string>

#include "engine/core/Component.h"

namespace Services {

class FirebaseEvent : public engine::Component {
public:
    static constexpr const char* nameSuperAdsimpression = "super_impression_ads";

    /// `platform` names the network for attribution, `adRev` is the impression's revenue in US
    /// dollars; `adsPlacment` is not used.
    static void LogEventAdsImpresstion(const std::string& platform, const std::string& adsUnitName,
                                       const std::string& adsPlacment, const std::string& adFormat, double adRev,
                                       const std::string& adNetwork);
};

}  // namespace Services
