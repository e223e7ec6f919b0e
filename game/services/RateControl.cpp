/*
 * Requests review info once at start-up, where a failure is left without reaction, and spends it
 * on the next launch, so a launch after that has to request anew. InitReview() and LaunchReview()
 * are coroutines that poll the service's isDone and share playReviewInfo: the first fills it, the
 * second uses and clears it. A failed request opens the store page only when it was made on
 * demand, for a launch that found no info.
 */
#include "game/services/RateControl.h"

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sdk/ReviewService.h"

namespace Services {

using engine::sdk::ReviewService;

std::string RateControl::ReadPackageId() {
    auto json = engine::Assets::ReadJson("sdk/store.json");
    if (json && json->is_object())
        if (auto it = json->find("packageId"); it != json->end() && it->is_string() && !it->get<std::string>().empty())
            return it->get<std::string>();
    engine::Debug::LogError("sdk/store.json gives no \"packageId\" for the store link");
    return {};
}

void RateControl::Awake() {
    engine::DontDestroyOnLoad(&gameObject());
    Instance = this;
}

void RateControl::OnDestroy() {
    // A newer object may have taken Instance over in Awake(); the old one must not clear it then.
    if (Instance.get() == this) Instance.reset();
}

void RateControl::Start() { preparation_ = StartCoroutine(InitReview(false)); }

engine::Routine RateControl::InitReview(bool force) {
    if (!reviewManager) reviewManager = &ReviewService::Get();
    auto request = reviewManager->RequestReviewFlow();
    const engine::sdk::ReviewRequest* r = request.get();
    engine::WaitUntil done([r] { return r->isDone; });
    co_await done;
    if (request->error.empty()) playReviewInfo = request->info;
    else if (force) DirectlyOpen();
}

engine::Routine RateControl::LaunchReview(std::function<void()> action) {
    if (!playReviewInfo) {
        // A start-up preparation that still waits is stopped, so that it cannot write
        // playReviewInfo beside the forced one.
        if (preparation_) StopCoroutine(preparation_);
        preparation_ = engine::Coroutine();
        co_await InitReview(true);
        // Without info the store page is open already.
        if (!playReviewInfo) co_return;
    }
    if (!reviewManager) reviewManager = &ReviewService::Get();
    auto launch = reviewManager->LaunchReviewFlow(*playReviewInfo);
    const engine::sdk::ReviewLaunch* l = launch.get();
    engine::WaitUntil done([l] { return l->isDone; });
    co_await done;
    // Info serves a single launch and is dropped even if that launch failed.
    playReviewInfo.reset();
    if (!launch->error.empty()) DirectlyOpen();
    if (action) action();
}

void RateControl::RateAndReview(std::function<void()> action) { StartCoroutine(LaunchReview(std::move(action))); }

std::string RateControl::StoreLink() const { return "market://details?id=" + packageId; }

void RateControl::DirectlyOpen() { ReviewService::Get().OpenStoreLink(StoreLink()); }

}  // namespace Services
