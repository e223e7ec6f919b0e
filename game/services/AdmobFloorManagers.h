#pragma once
// The first ad network's own loaders of mediation modes 1 and 2. Each keeps one interstitial
// and one rewarded ad loaded by walking its units from the highest floor down, one step after
// each failed load:
//   AdmobAutoFloorManager (mode 2): the list, then "IdHi", then "IdMe", then a pause
//     ("TimeDelayReload") before the ladder starts again from its top;
//   AdmobManualManager (mode 1): the list only, wrapping to its top at once; its GetFA/GetRW
//     give the loaded unit's floor per impression for the comparison with the second network.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/sdk/AdNetworkService.h"
#include "game/services/AdsMediationRecords.h"

namespace Services {

class AdmobFloorLoader : public engine::Component {
public:
    using AdId = engine::sdk::AdNetworkService::AdId;

    /// One format's ladder and where it stands.
    struct Ladder {
        std::optional<DataAdmobAutoFloor> data;
        bool isLoading = false;
        double value = 0.0;
        int index = 0;
        AdId ad = 0;
    };

    bool isInit = false;
    bool initAdmob = false;
    float delayTime = 0.f;
    static constexpr const char* admobAdapterForAdjust = "admob_sdk";
    Ladder fa, rw;

    void InitAdmobSDK();
    void CallLoadFA() { CallLoad(fa, true); }
    void CallLoadRW() { CallLoad(rw, false); }
    void ShowFAAd();
    void ShowAdRW();
    /// The loaded interstitial or rewarded ad can show.
    bool CanShowFA() const;
    bool CanShowRW() const;

protected:
    /// Mode 2 climbs "IdHi" and "IdMe" and pauses before a new pass; mode 1 wraps at once.
    virtual bool autoFloor() const = 0;
    virtual float reloadDelay() const { return 0.f; }
    void Store(std::optional<DataAdmobAutoFloor> faData, std::optional<DataAdmobAutoFloor> rwData, float delay);

private:
    void CallLoad(Ladder& l, bool interstitial);
    void LoadAd(Ladder& l, bool interstitial, const std::string& unit);
    void Closed(bool interstitial);
};

class AdmobAutoFloorManager final : public AdmobFloorLoader {
public:
    float delayReload = 0.f;
    void Init(std::optional<DataAdmobAutoFloor> dataFA, std::optional<DataAdmobAutoFloor> dataRW,
              std::optional<DataAdmobAutoFloor> dataBN, float delayLoad, float delayReloadSeconds);
    bool GetFA() const { return CanShowFA(); }
    bool GetRW() const { return CanShowRW(); }

private:
    bool autoFloor() const override { return true; }
    float reloadDelay() const override { return delayReload; }
};

class AdmobManualManager final : public AdmobFloorLoader {
public:
    void Init(std::optional<std::vector<StructID>> listFA, std::optional<std::vector<StructID>> listRW,
              std::optional<std::vector<StructID>> listBN, float delayLoad);
    /// The loaded interstitial's floor per impression, or -1 when none can show.
    double GetFA() const { return isInit && CanShowFA() ? fa.value : -1.0; }
    double GetRW() const { return isInit && CanShowRW() ? rw.value : -1.0; }

private:
    bool autoFloor() const override { return false; }
};

}  // namespace Services
