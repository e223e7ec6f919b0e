#pragma once
// Stand-in for the remote configuration service client: a dependency check, a fetch from the
// server, the activation of what was fetched and the active values by key, all as text. The
// check and the fetch answer asynchronously from the service's own thread after a latency of
// wall-clock time, through the main-thread queue. What the server holds and how a fetch ends
// (it succeeds, fails, or times out and then fails) come from assets/sdk/remote_config.json;
// tests replace them through SetBehaviour and QueueFetch, and can hold a fetch open until they
// end it.
//
// The values activated are the ones of the last successful fetch, active at once when the
// activation is asked for; a key with no active value reads as empty text.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/System.h"
#include "engine/sdk/SdkWorker.h"

namespace engine::sdk {

/// How a fetch ends.
enum class FetchOutcome {
    Success,
    /// The server cannot be reached: fails after the latency.
    Failure,
    /// The server does not answer: fails after the time-out.
    Timeout,
    /// Stays open until a test ends it (CompleteHeldFetch).
    Held,
};

/// What a finished fetch task reports.
enum class FetchStatus { Succeeded, Failed };

struct RemoteConfigBehaviour {
    bool dependenciesAvailable = true;
    FetchOutcome fetch = FetchOutcome::Success;
    /// Wall-clock seconds before the check or the fetch answers.
    double latencySeconds = 0.0;
    /// Wall-clock seconds before a fetch that times out fails.
    double timeoutSeconds = 10.0;
    /// What the server holds, by key.
    std::map<std::string, std::string> values;
};

class RemoteConfigService final : public System {
public:
    RemoteConfigService();
    ~RemoteConfigService() override;
    SystemSlot slot() const override { return SystemSlot::Registry; }

    /// The service of the current world.
    static RemoteConfigService& Get();

    /// Reads a settings object ("dependencies": "available" | "unavailable", "fetch": "success"
    /// | "failure" | "timeout", "latencySeconds", "timeoutSeconds", "values": key to text, number,
    /// flag or JSON, which become text). The behaviour and the problems found.
    struct ReadResult {
        RemoteConfigBehaviour behaviour;
        std::vector<std::string> problems;
    };
    static ReadResult ReadBehaviour(const Json& settings);

    // ---- the client's calls --------------------------------------------------------------
    /// Checks and mends the service's dependencies; `done(available)` runs on the main thread.
    void CheckAndFixDependenciesAsync(std::function<void(bool)> done);
    /// Fetches from the server, whatever the cache holds when `cacheAgeSeconds` is 0;
    /// `done(status)` runs on the main thread.
    void FetchAsync(double cacheAgeSeconds, std::function<void(FetchStatus)> done);
    /// Makes the last successful fetch's values the active ones; `done(changed)`, when given,
    /// runs on the main thread later.
    void ActivateAsync(std::function<void(bool)> done = {});
    /// The active value of `key` as text; empty when there is none.
    std::string GetValue(std::string_view key) const;

    // ---- test hooks ----------------------------------------------------------------------
    const RemoteConfigBehaviour& behaviour() const { return behaviour_; }
    void SetBehaviour(RemoteConfigBehaviour b) { behaviour_ = std::move(b); }
    /// The next fetch ends as `outcome`, with `values` on the server when given.
    void QueueFetch(FetchOutcome outcome, std::optional<std::map<std::string, std::string>> values = std::nullopt);
    /// Fetches held open now.
    int heldFetches() const { return static_cast<int>(held_.size()); }
    /// Ends the oldest held fetch as `outcome` (after the latency, from the service's thread).
    bool CompleteHeldFetch(FetchOutcome outcome);
    int dependencyChecks() const { return dependencyChecks_; }
    int fetchCalls() const { return fetchCalls_; }
    int activations() const { return activations_; }
    /// The cache age of the last fetch asked for.
    double lastCacheAge() const { return lastCacheAge_; }
    /// Blocks until every answer has been handed to the main thread.
    void WaitIdle() { worker_.WaitIdle(); }

private:
    struct Fetch {
        std::map<std::string, std::string> values;
        std::function<void(FetchStatus)> done;
    };
    void End(Fetch fetch, FetchOutcome outcome);

    RemoteConfigBehaviour behaviour_;
    std::deque<std::pair<FetchOutcome, std::optional<std::map<std::string, std::string>>>> queued_;
    std::deque<Fetch> held_;
    // Main thread only: the fetched and the active values.
    std::map<std::string, std::string> fetched_;
    bool hasFetched_ = false;
    mutable std::mutex activeMutex_;
    std::map<std::string, std::string> active_;
    int dependencyChecks_ = 0;
    int fetchCalls_ = 0;
    int activations_ = 0;
    double lastCacheAge_ = -1.0;
    // Last, so it stops before the state its jobs touch goes.
    SdkWorker worker_;
};

}  // namespace engine::sdk
