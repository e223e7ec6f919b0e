#pragma once
// Stand-ins for the two ad networks the game's mediation uses. Each network starts, loads
// app-open, interstitial, rewarded, banner and native ads by unit id, and shows them; every
// answer comes from the network's own thread after a latency, through the main-thread queue,
// never inline inside the call. Whether a load fills, the revenue it reports, how long the
// player must watch and how a headless show ends come from assets/sdk/ad_network_first.json
// and assets/sdk/ad_network_second.json; tests script single loads and shows on top.
//
// In a window (playerWatches) a shown ad is an overlay over the game, drawn with the UI layer:
// a full-screen card whose close control appears after its time (a rewarded card grants only
// when watched to its end), a banner strip, and native assets for the game's own card. Without
// a window a show ends at once by the configured outcome.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/System.h"
#include "engine/sdk/SdkWorker.h"

namespace engine::sdk {

enum class AdFormat { AppOpen, Interstitial, Rewarded, Banner, Native };
/// The format's name in the networks' reports ("APPOPEN", "INTER", "REWARDED", "BANNER", "NATIVE").
const char* FormatName(AdFormat f);

/// How a shown full-screen ad ends.
enum class AdShowOutcome {
    /// Closed by the player; a rewarded ad closed early grants nothing.
    Closed,
    /// Watched to its end, then closed (a rewarded ad grants first).
    Watched,
    /// The network could not put it on screen.
    DisplayFailed,
    /// Stays on screen until a test ends it (FinishShow).
    Pending,
};

/// How one scripted load ends.
struct AdLoadScript {
    enum class Kind { Fill, Fail, Pending } kind = Kind::Fill;
    /// Revenue per impression reported with a fill (negative: the behaviour's).
    double revenue = -1.0;
    int errorCode = 204;
};

struct AdNetworkBehaviour {
    /// The network's name in its reports.
    std::string name;
    bool startSucceeds = true;
    /// Wall-clock seconds before a start, a load or a headless show answers.
    double latencySeconds = 1.0;
    /// Share of loads that fill (evenly spread, no chance involved): 1 every load, 0 none.
    double fill = 1.0;
    /// Error code of a load that does not fill ("no fill").
    int failCode = 204;
    /// Revenue per impression in US dollars, reported with each load and paid at each show.
    double revenue = 0.002;
    /// Revenue by unit id, over `revenue`.
    std::map<std::string, double> unitRevenue;
    /// How a show ends without a window.
    AdShowOutcome headlessShow = AdShowOutcome::Watched;
    /// Real seconds before an interstitial's or app-open card's close control appears.
    double closeAfterSeconds = 5.0;
    /// Real seconds a rewarded ad must be watched.
    double rewardSeconds = 5.0;
};

class AdNetworkService : public System {
public:
    using AdId = std::uint64_t;

    struct Paid {
        std::int64_t micros = 0;
        double revenue = 0.0;
        std::string currency = "USD";
        std::string unit, format, network;
    };
    struct LoadResult {
        bool ok = false;
        AdId ad = 0;
        double revenue = 0.0;
        std::string unit, format, network;
        int errorCode = 0;
        std::string error;
    };
    /// The events of one shown full-screen ad, each on the main thread.
    struct ShowEvents {
        std::function<void()> displayed;
        std::function<void()> rewarded;
        std::function<void()> hidden;
        std::function<void(int code, const std::string& error)> displayFailed;
        std::function<void(const Paid&)> paid;
    };
    struct BannerEvents {
        std::function<void()> loaded;
        std::function<void(int code)> failed;
        std::function<void(const Paid&)> paid;
    };
    struct NativeAssets {
        std::string headline, body, callToAction;
        int logoWidth = 0, logoHeight = 0;
        int imageWidth = 0, imageHeight = 0;
    };
    /// One call the game made, for tests.
    struct Call {
        std::string what;
        AdFormat format = AdFormat::Interstitial;
        std::string unit;
        /// Game time of the call.
        double time = 0.0;
        std::map<std::string, std::string> extras;
    };

    struct ReadResult {
        AdNetworkBehaviour behaviour;
        std::vector<std::string> problems;
    };
    static ReadResult ReadBehaviour(const Json& settings, const std::string& source);

    /// Set by the windowed game: shown ads wait for the player.
    static inline std::atomic<bool> playerWatches{false};

    ~AdNetworkService() override;
    SystemSlot slot() const override { return SystemSlot::Registry; }

    void Start(std::function<void(bool ok)> done);
    void Load(AdFormat format, const std::string& unit, std::function<void(const LoadResult&)> done);
    /// Loaded, not yet shown and not destroyed.
    bool IsReady(AdId ad) const;
    void Show(AdId ad, ShowEvents events);
    void Destroy(AdId ad);

    /// A banner view for `unit`, hidden, at the top right or the bottom of the screen.
    AdId CreateBanner(const std::string& unit, bool top, BannerEvents events);
    void LoadBanner(AdId banner, std::map<std::string, std::string> extras = {});
    void SetBannerExtra(AdId banner, const std::string& key, const std::string& value);
    void ShowBanner(AdId banner);
    void HideBanner(AdId banner);
    void DestroyBanner(AdId banner);
    bool BannerShown(AdId banner) const;

    /// A native ad for `unit`; a load that does not fill reports nothing.
    void LoadNative(const std::string& unit, std::function<void(AdId, const NativeAssets&)> loaded);

    // ---- test hooks ----------------------------------------------------------------------
    const AdNetworkBehaviour& behaviour() const { return behaviour_; }
    void SetBehaviour(AdNetworkBehaviour b) { behaviour_ = std::move(b); }
    /// The next load of `format` ends as scripted (before the behaviour's fill).
    void QueueLoad(AdFormat format, AdLoadScript script);
    /// The next show ends as scripted (before the behaviour's headless outcome).
    void QueueShow(AdShowOutcome outcome);
    /// Ends the show held by AdShowOutcome::Pending; false when none is held.
    bool FinishShow(AdShowOutcome outcome);
    /// Ends a held load; false when none of `format` is held.
    bool FinishLoad(AdFormat format, AdLoadScript script);
    const std::vector<Call>& calls() const { return calls_; }
    int Count(const std::string& what, AdFormat format) const;
    void WaitIdle() { worker_.WaitIdle(); }

protected:
    explicit AdNetworkService(std::string settingsName);

private:
    struct Ad;
    struct Banner;
    struct Shared;
    void Record(std::string what, AdFormat format, std::string unit, std::map<std::string, std::string> extras = {});
    void EndShow(AdId ad, AdShowOutcome outcome, ShowEvents events, double delay);
    void Answer(double seconds, std::function<void()> fn);

    AdNetworkBehaviour behaviour_;
    std::shared_ptr<Shared> shared_;
    std::map<AdFormat, std::deque<AdLoadScript>> loadScripts_;
    std::deque<AdShowOutcome> showScripts_;
    std::map<AdFormat, int> loadsDone_;
    std::vector<Call> calls_;
    SdkWorker worker_;
};

/// The first network (floor units, banner, native).
class FirstAdNetwork final : public AdNetworkService {
public:
    FirstAdNetwork() : AdNetworkService("ad_network_first") {}
    static FirstAdNetwork& Get();
};

/// The second network (mediated ads that report their revenue).
class SecondAdNetwork final : public AdNetworkService {
public:
    SecondAdNetwork() : AdNetworkService("ad_network_second") {}
    static SecondAdNetwork& Get();
};

}  // namespace engine::sdk
