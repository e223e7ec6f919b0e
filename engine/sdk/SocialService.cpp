/*
 * Imitates an SDK start whose outcome and delay come from settings. Init queues an answer that, on
 * the main thread, marks the service initialised and keeps the hide callback if the start
 * succeeds; RaiseGameShown takes the same route and calls what was kept.
 */
#include "engine/sdk/SocialService.h"

#include "engine/core/World.h"
#include "engine/sdk/SdkSettings.h"

namespace engine::sdk {

SocialService::ReadResult SocialService::ReadBehaviour(const Json& settings) {
    ReadResult r;
    SettingsReader s(settings, "sdk/social.json");
    s.Flag("initSucceeds", r.behaviour.initSucceeds);
    s.Number("latencySeconds", r.behaviour.latencySeconds);
    r.problems = s.problems();
    return r;
}

SocialService::SocialService() : worker_(World::Current()) {
    if (auto json = ReadSettings("social")) behaviour_ = ReadBehaviour(*json).behaviour;
}

SocialService::~SocialService() = default;

SocialService& SocialService::Get() { return World::Current().GetSystem<SocialService>(); }

void SocialService::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHide) {
    ++initCalls_;
    // Read at the call, so a later SetBehaviour does not alter an Init already under way.
    const bool ok = behaviour_.initSucceeds;
    worker_.Answer(behaviour_.latencySeconds, [this, ok, onInitComplete = std::move(onInitComplete),
                                               onHide = std::move(onHide)]() mutable {
        if (ok) {
            initialized_ = true;
            onHide_ = std::move(onHide);
        }
        // Runs after a failed start too; the caller tells the two apart with IsInitialized.
        if (onInitComplete) onInitComplete();
    });
}

void SocialService::ActivateApp() { ++activations_; }

void SocialService::RaiseGameShown(bool shown) {
    worker_.Answer(0.0, [this, shown] {
        if (onHide_) onHide_(shown);
    });
}

}  // namespace engine::sdk
