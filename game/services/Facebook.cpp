/*
 * Starts the social SDK or, when it is already running, only reports the activation, and stops and
 * restarts game time as the SDK hides and shows the game.
 */
#include "game/services/Facebook.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/SocialService.h"
#include "game/frame/PauseMenu.h"

namespace Services {

using engine::sdk::SocialService;

void facebook::Awake() {
    SocialService& sdk = SocialService::Get();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        engine::Debug::Log("Facebook SDK activated");
        return;
    }
    // The callbacks run later, when this object may be gone, so they hold a Ref and do nothing
    // once it gives null.
    engine::Ref<facebook> self(this);
    sdk.Init(
        [self] {
            if (auto* f = self.get()) f->InitCallback();
        },
        [self](bool shown) {
            if (auto* f = self.get()) f->OnHideUnity(shown);
        });
}

void facebook::InitCallback() {
    SocialService& sdk = SocialService::Get();
    // This callback also follows a failed start, so the SDK itself is asked for the outcome.
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        engine::Debug::Log("Facebook SDK initialized");
    } else {
        engine::Debug::Log("Failed to Initialize the Facebook SDK");
    }
}

void facebook::OnHideUnity(bool isGameShown) {
    if (isGameShown) {
        // The pause menu keeps the world stopped behind it.
        if (!Menus::PauseMenu::IsPaused) engine::Time::timeScale = 1.f;
        engine::Debug::Log("Facebook shows the game");
    } else {
        // The scale in force before is not kept; showing the game again sets 1.
        engine::Time::timeScale = 0.f;
        engine::Debug::Log("Facebook hides the game");
    }
}

}  // namespace Services
