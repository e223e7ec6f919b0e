/*
 * Hands out single-use review tokens and plays the store's answers to them. RequestReviewFlow
 * issues a token and LaunchReviewFlow spends it; both return at once with an object that the
 * caller polls until isDone, filled in later on the main thread through worker_. OpenStoreLink has
 * no such delay and does its work inside the call.
 */
#include "engine/sdk/ReviewService.h"

#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/sdk/SdkNotice.h"
#include "engine/sdk/SdkSettings.h"

namespace engine::sdk {

ReviewService::ReadResult ReviewService::ReadBehaviour(const Json& settings) {
    ReadResult r;
    SettingsReader s(settings, "sdk/review.json");
    s.Choice("request", r.behaviour.requestGivesInfo, {{"info", true}, {"error", false}});
    s.Choice("launch", r.behaviour.launchSucceeds, {{"done", true}, {"error", false}});
    s.Number("latencySeconds", r.behaviour.latencySeconds);
    // Number writes to a double while noticeSeconds is a float, so the value goes through a local
    // that starts as the default and keeps it when the member is absent or bad.
    double notice = r.behaviour.noticeSeconds;
    s.Number("noticeSeconds", notice);
    r.behaviour.noticeSeconds = static_cast<float>(notice);
    r.problems = s.problems();
    return r;
}

ReviewService::ReviewService() : worker_(World::Current()) {
    if (auto json = ReadSettings("review")) behaviour_ = ReadBehaviour(*json).behaviour;
}

ReviewService::~ReviewService() = default;

ReviewService& ReviewService::Get() { return World::Current().GetSystem<ReviewService>(); }

std::shared_ptr<const ReviewRequest> ReviewService::RequestReviewFlow() {
    ++requests_;
    auto request = std::make_shared<ReviewRequest>();
    const bool ok = behaviour_.requestGivesInfo;
    // Real tokens count up from 1, so 0, also the default of ReviewInfo, is never in issued_ and
    // cannot be launched.
    const std::uint64_t token = ok ? nextToken_++ : 0;
    if (ok) issued_.insert(token);
    // The job shares ownership of the request, so the caller may drop its pointer before the
    // answer comes.
    worker_.Answer(behaviour_.latencySeconds, [request, ok, token] {
        if (ok) request->info = std::make_shared<ReviewInfo>(ReviewInfo{token});
        else request->error = "The review service is not available";
        request->isDone = true;
    });
    return request;
}

std::shared_ptr<const ReviewLaunch> ReviewService::LaunchReviewFlow(const ReviewInfo& info) {
    ++launches_;
    auto launch = std::make_shared<ReviewLaunch>();
    std::string error;
    // erase both checks and spends the token: it returns 0 for one that is unknown or already
    // used. A launch that then fails through launchSucceeds has used its token too, so another try
    // needs a new request.
    if (issued_.erase(info.token) == 0) error = "The review info is not valid";
    else if (!behaviour_.launchSucceeds) error = "The review flow could not be shown";
    const float seconds = behaviour_.noticeSeconds;
    worker_.Answer(behaviour_.latencySeconds, [launch, error, seconds] {
        launch->error = error;
        launch->isDone = true;
        if (error.empty())
            SdkNotice::Show("Store  ·  Rate this app", "Thanks for your review!",
                            "The review service (stand-in) took the player's review.", seconds);
        else
            SdkNotice::Show("Store  ·  Rate this app", "No review sheet", error + " (review service stand-in).",
                            seconds);
    });
    return launch;
}

void ReviewService::OpenStoreLink(const std::string& url) {
    storeLinks_.push_back(url);
    Application::OpenURL(url);
    SdkNotice::Show("Store", "The store page would open", url, behaviour_.noticeSeconds);
}

}  // namespace engine::sdk
