#pragma once
// Stand-in for the social platform SDK: initialisation (with an init-complete callback and a
// callback that says whether the game is shown or hidden behind the SDK's own screens) and the
// app-activation report. Initialisation answers from the service's own thread after a latency,
// through the main-thread queue; the outcome and the latency come from assets/sdk/social.json
// ("initSucceeds", "latencySeconds"). Tests make the SDK hide or show the game with
// RaiseGameShown, which also answers from the service's thread.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/System.h"
#include "engine/sdk/SdkWorker.h"

namespace engine::sdk {

class SocialService final : public System {
public:
    struct Behaviour {
        bool initSucceeds = true;
        double latencySeconds = 0.0;
    };
    struct ReadResult {
        Behaviour behaviour;
        std::vector<std::string> problems;
    };
    static ReadResult ReadBehaviour(const Json& settings);

    SocialService();
    ~SocialService() override;
    SystemSlot slot() const override { return SystemSlot::Registry; }
    static SocialService& Get();

    bool IsInitialized() const { return initialized_; }
    /// Starts the SDK; `onInitComplete` runs once it has tried, `onHide(shown)` whenever the
    /// SDK shows or hides the game from then on (both on the main thread).
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHide);
    /// Reports that the app was activated.
    void ActivateApp();

    // ---- test hooks ----------------------------------------------------------------------
    void SetBehaviour(Behaviour b) { behaviour_ = b; }
    int initCalls() const { return initCalls_; }
    int activations() const { return activations_; }
    /// The SDK shows (true) or hides (false) the game, as told from its own thread.
    void RaiseGameShown(bool shown);
    void WaitIdle() { worker_.WaitIdle(); }

private:
    Behaviour behaviour_;
    bool initialized_ = false;
    std::function<void(bool)> onHide_;
    int initCalls_ = 0;
    int activations_ = 0;
    SdkWorker worker_;
};

}  // namespace engine::sdk
