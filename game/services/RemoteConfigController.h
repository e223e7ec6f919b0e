#pragma once
// Reads the game's settings from remote configuration: the ad mediation set-up, the placement
// table, the native-ad settings, the banner choices, the two revenue multipliers, whether the
// launch waits for the app-open ad and the pace of the travel-pass lesson. Each value keeps a
// built-in default until a fetch gives a readable one. The launch starts the first fetch and
// waits for it to end; everyone else reads the fields through `instance`, for the whole run
// (the object survives scene loads). It fetches again when the app regains focus without a
// successful fetch.
//
// Remote values are read one key at a time: an empty text keeps the field; a number is read as
// a decimal with a point and truncated toward zero; a value that does not read, or a whole
// number outside 32 bits, keeps the field.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "game/services/AdsMediationRecords.h"
#include "game/services/IAdsControl.h"

namespace Services {

class RemoteConfigController : public engine::Component {
public:
    /// The live controller.
    static inline engine::Ref<RemoteConfigController> instance;

    /// A fetch has succeeded since the last (re)start.
    bool IsFetch = false;
    /// The first fetch attempt has ended, successfully or not.
    bool isInit = false;
    /// A dependency check or a fetch is under way.
    bool isFetching = true;

    std::string my_mediation;
    std::string ads_config_native;
    int banner_collab = 0;
    int value_super_impression_ads = 1;
    int value_impress_ads = 1;
    int banner_type = 0;
    std::string dataAdsConfig;
    int isShowOA = 0;
    int isWaitOpen = 0;
    int timeTutCard = 0;
    /// Set when the scene starts; the focus handler waits for it.
    bool isStart = false;

    /// The ad mediation layer, set up again after a successful re-fetch.
    engine::Ref<IAdsControl> adsControl;

    // One property per remote key.
    int IsShowOA() const { return isShowOA; }
    void SetIsShowOA(int v) { isShowOA = v; }
    const std::string& My_mediation() const { return my_mediation; }
    void SetMy_mediation(std::string v) { my_mediation = std::move(v); }
    const std::string& DataAdsConfig() const { return dataAdsConfig; }
    void SetDataAdsConfig(std::string v) { dataAdsConfig = std::move(v); }
    int Banner_collab() const { return banner_collab; }
    void SetBanner_collab(int v) { banner_collab = v; }
    int Banner_type() const { return banner_type; }
    void SetBanner_type(int v) { banner_type = v; }
    const std::string& Ads_config_native() const { return ads_config_native; }
    void SetAds_config_native(std::string v) { ads_config_native = std::move(v); }
    int Value_impress_ads() const { return value_impress_ads; }
    void SetValue_impress_ads(int v) { value_impress_ads = v; }
    int Value_super_impression_ads() const { return value_super_impression_ads; }
    void SetValue_super_impression_ads(int v) { value_super_impression_ads = v; }
    int IsWaitOpen() const { return isWaitOpen; }
    void SetIsWaitOpen(int v) { isWaitOpen = v; }
    int TimeTutCard() const { return timeTutCard; }
    void SetTimeTutCard(int v) { timeTutCard = v; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

    /// The first fetch: checks the service's dependencies, then fetches (returns at once).
    void Init();
    /// A fetch started again.
    void Reinit();
    /// One fetch and its continuation.
    void Fetch();
    void ReFetch();
    /// Reads the ten keys, then marks the first attempt as ended.
    void RefrectProperties();
    /// Reads the ten keys.
    void RefrectPropertiesAgain();
    /// The remote service's value for `key` (empty when it has none).
    static std::string GetValue(std::string_view key);

    /// `instance`, or a new object carrying a controller when there is none.
    static RemoteConfigController* GetInstance();
    bool CheckFetch() const { return IsFetch || !isFetching; }
    bool CheckInit() const { return isInit; }
    void InitData() { Fetch(); }
    /// These three do nothing: the defaults are the fields' own values.
    void SetDefaultValue() {}
    void LoadDefaultValue() {}
    void SaveValue() {}
    /// A mediation set-up nothing fills; SSSSS writes it to the debug log.
    DataAdsMediationConfig dataConfig;
    void SSSSS() const;

    /// Reads a remote whole number: a decimal with a point, truncated toward zero. False (and
    /// `out` untouched) for empty text, text that is no number, and values outside 32 bits.
    static bool ReadWholeNumber(std::string_view text, int& out);

    /// Caps on the JSON texts of the remote keys (and of the stored copy of the set-up).
    static constexpr std::size_t kMaxJsonBytes = 64u << 10;
    static constexpr int kMaxJsonDepth = 16;
    /// Parses the JSON text of a remote key for its reader; nothing (with a warning) for text
    /// that is malformed, longer than kMaxJsonBytes or nested deeper than kMaxJsonDepth.
    static std::optional<engine::Json> ParseRemoteJson(std::string_view key, std::string_view text);

private:
    void ReadKeys();
    void Fetched(bool ok);
    void ReFetched(bool ok);
};

}  // namespace Services
