/*
 * Plays a configuration server whose answers are set by data. Three sets of values follow one
 * another: what the server holds (behaviour_), what the last successful fetch brought (fetched_)
 * and what GetValue reads (active_). FetchAsync takes a copy of the first, End moves it into the
 * second when the answer arrives, and ActivateAsync copies it into the third, so a fetched value
 * stays unseen until an activation follows. Answers go through worker_, which calls back later on
 * the main thread.
 */
#include "engine/sdk/RemoteConfigService.h"

#include "engine/core/Format.h"
#include "engine/core/World.h"
#include "engine/sdk/SdkSettings.h"

namespace engine::sdk {

namespace {
// A server value as the service hands it out: text as it is, anything else as its JSON text.
std::optional<std::string> ValueText(const Json& v) {
    // Taken as it is because dump() would put quotes around it: "a" must stay a, not become "a"
    // with its quotes.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return v.dump();
    if (v.is_number_float()) return ToString(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_object() || v.is_array()) return v.dump();
    // Null ends here; ReadBehaviour reports such a member and still keeps the others.
    return std::nullopt;
}
}  // namespace

RemoteConfigService::ReadResult RemoteConfigService::ReadBehaviour(const Json& settings) {
    ReadResult r;
    SettingsReader s(settings, "sdk/remote_config.json");
    s.Choice("dependencies", r.behaviour.dependenciesAvailable, {{"available", true}, {"unavailable", false}});
    s.Choice("fetch", r.behaviour.fetch,
             {{"success", FetchOutcome::Success}, {"failure", FetchOutcome::Failure}, {"timeout", FetchOutcome::Timeout}});
    s.Number("latencySeconds", r.behaviour.latencySeconds);
    s.Number("timeoutSeconds", r.behaviour.timeoutSeconds);
    if (const Json* values = s.Member("values")) {
        if (!values->is_object()) {
            s.Problem("values", "is not an object");
        } else {
            for (auto it = values->begin(); it != values->end(); ++it) {
                if (auto text = ValueText(it.value())) r.behaviour.values[it.key()] = *text;
                else s.Problem("values", "member \"" + it.key() + "\" has no text form");
            }
        }
    }
    r.problems = s.problems();
    return r;
}

RemoteConfigService::RemoteConfigService() : worker_(World::Current()) {
    // The problems can be dropped here because SettingsReader has already logged each one. Without
    // a readable file the defaults of RemoteConfigBehaviour stay.
    if (auto json = ReadSettings("remote_config")) behaviour_ = ReadBehaviour(*json).behaviour;
}

RemoteConfigService::~RemoteConfigService() = default;

RemoteConfigService& RemoteConfigService::Get() { return World::Current().GetSystem<RemoteConfigService>(); }

void RemoteConfigService::CheckAndFixDependenciesAsync(std::function<void(bool)> done) {
    ++dependencyChecks_;
    // Read now, so a SetBehaviour before the answer does not change it.
    const bool available = behaviour_.dependenciesAvailable;
    worker_.Answer(behaviour_.latencySeconds, [done = std::move(done), available] {
        if (done) done(available);
    });
}

void RemoteConfigService::FetchAsync(double cacheAgeSeconds, std::function<void(FetchStatus)> done) {
    ++fetchCalls_;
    lastCacheAge_ = cacheAgeSeconds;
    FetchOutcome outcome = behaviour_.fetch;
    Fetch fetch{behaviour_.values, std::move(done)};
    // A queued entry is used up by one fetch and goes before the behaviour's own outcome. Without
    // values of its own it leaves the behaviour's in place.
    if (!queued_.empty()) {
        outcome = queued_.front().first;
        if (queued_.front().second) fetch.values = *queued_.front().second;
        queued_.pop_front();
    }
    if (outcome == FetchOutcome::Held) {
        // The worker gets no job for a held fetch, so WaitIdle does not wait for it.
        held_.push_back(std::move(fetch));
        return;
    }
    End(std::move(fetch), outcome);
}

void RemoteConfigService::End(Fetch fetch, FetchOutcome outcome) {
    const bool ok = outcome == FetchOutcome::Success;
    // Held never gets here, as both callers turn it away. For a held fetch the delay starts when
    // it is ended, not when it was asked for.
    const double delay = outcome == FetchOutcome::Timeout ? behaviour_.timeoutSeconds : behaviour_.latencySeconds;
    worker_.Answer(delay, [this, ok, fetch = std::move(fetch)]() mutable {
        // On the main thread: the service's state is only touched here.
        if (ok) {
            // Stored before `done` runs, so `done` may call ActivateAsync and get these values.
            fetched_ = std::move(fetch.values);
            hasFetched_ = true;
        }
        if (fetch.done) fetch.done(ok ? FetchStatus::Succeeded : FetchStatus::Failed);
    });
}

bool RemoteConfigService::CompleteHeldFetch(FetchOutcome outcome) {
    if (held_.empty() || outcome == FetchOutcome::Held) return false;
    Fetch fetch = std::move(held_.front());
    held_.pop_front();
    End(std::move(fetch), outcome);
    return true;
}

void RemoteConfigService::QueueFetch(FetchOutcome outcome, std::optional<std::map<std::string, std::string>> values) {
    queued_.emplace_back(outcome, std::move(values));
}

void RemoteConfigService::ActivateAsync(std::function<void(bool)> done) {
    ++activations_;
    bool changed = false;
    // Before the first successful fetch there is nothing to activate: active_ stays as it is and
    // `done` gets false. Activating the same fetch twice also gives false the second time.
    if (hasFetched_) {
        std::lock_guard lock(activeMutex_);
        changed = active_ != fetched_;
        active_ = fetched_;
    }
    worker_.Answer(0.0, [done = std::move(done), changed] {
        if (done) done(changed);
    });
}

std::string RemoteConfigService::GetValue(std::string_view key) const {
    std::lock_guard lock(activeMutex_);
    auto it = active_.find(std::string(key));
    // Returns a copy made under the lock, so a later activation cannot change the text the caller
    // holds.
    return it == active_.end() ? std::string() : it->second;
}

}  // namespace engine::sdk
