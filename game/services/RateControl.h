#pragma once
// Wraps the store's in-app review: it prepares review info when its scene starts, launches the
// review flow when the player submits the rating panel, and opens the app's store page when the
// flow cannot be prepared on demand or fails to show. Its object survives scene loads.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine::sdk {
class ReviewService;
struct ReviewInfo;
}  // namespace engine::sdk

namespace Services {

class RateControl : public engine::Component {
public:
    static inline engine::Ref<RateControl> Instance;

    /// The app's package id in the store (assets/sdk/store.json).
    std::string packageId;
    /// The review service handle, made on first use.
    engine::sdk::ReviewService* reviewManager = nullptr;
    /// Review info prepared in advance, or none.
    std::shared_ptr<const engine::sdk::ReviewInfo> playReviewInfo;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Prepares review info; without it, `force` opens the store page instead.
    engine::Routine InitReview(bool force);
    /// Launches the review flow (preparing it first when needed), then runs `action`.
    engine::Routine LaunchReview(std::function<void()> action);
    void RateAndReview(std::function<void()> action);
    /// Opens the app's page in the store.
    void DirectlyOpen();
    /// The store page link.
    std::string StoreLink() const;

    /// The package id of assets/sdk/store.json; empty (with an error) when it does not read.
    static std::string ReadPackageId();

private:
    engine::Coroutine preparation_;
};

}  // namespace Services
