#pragma once
// Stand-in for the store's in-app review service and for opening the store's page of the app.
// A review flow is requested (it yields review info, or an error) and then launched with that
// info (it yields done, or an error); each answer comes from the service's own thread after a
// latency, through the main-thread queue. A launched flow shows the stand-in's answer as a
// notice over the game, and so does an opened store page. Review info is good for one launch.
// The answers and the latency come from assets/sdk/review.json ("request": "info" | "error",
// "launch": "done" | "error", "latencySeconds").

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/System.h"
#include "engine/sdk/SdkWorker.h"

namespace engine::sdk {

/// What the store needs to show its review sheet once.
struct ReviewInfo {
    std::uint64_t token = 0;
};

/// A request of the review flow; changes on the main thread.
struct ReviewRequest {
    bool isDone = false;
    /// Set when it succeeded.
    std::shared_ptr<const ReviewInfo> info;
    /// Why it failed (empty when it did not).
    std::string error;
};

/// A launch of the review flow; changes on the main thread.
struct ReviewLaunch {
    bool isDone = false;
    std::string error;
};

class ReviewService final : public System {
public:
    struct Behaviour {
        bool requestGivesInfo = true;
        bool launchSucceeds = true;
        double latencySeconds = 0.0;
        /// Real seconds the answer stays on screen.
        float noticeSeconds = 4.f;
    };
    struct ReadResult {
        Behaviour behaviour;
        std::vector<std::string> problems;
    };
    static ReadResult ReadBehaviour(const Json& settings);

    ReviewService();
    ~ReviewService() override;
    SystemSlot slot() const override { return SystemSlot::Registry; }
    static ReviewService& Get();

    std::shared_ptr<const ReviewRequest> RequestReviewFlow();
    /// Launches the flow with info from a request; used or unknown info ends in an error.
    std::shared_ptr<const ReviewLaunch> LaunchReviewFlow(const ReviewInfo& info);
    /// Opens a store link (recorded by Application::OpenURL) and shows that it did.
    void OpenStoreLink(const std::string& url);

    // ---- test hooks ----------------------------------------------------------------------
    const Behaviour& behaviour() const { return behaviour_; }
    void SetBehaviour(Behaviour b) { behaviour_ = b; }
    int requests() const { return requests_; }
    int launches() const { return launches_; }
    const std::vector<std::string>& storeLinks() const { return storeLinks_; }
    void WaitIdle() { worker_.WaitIdle(); }

private:
    Behaviour behaviour_;
    std::set<std::uint64_t> issued_;
    std::uint64_t nextToken_ = 1;
    int requests_ = 0;
    int launches_ = 0;
    std::vector<std::string> storeLinks_;
    SdkWorker worker_;
};

}  // namespace engine::sdk
