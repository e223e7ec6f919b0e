#pragma once
// The player's component in the hub-object mode, a serving state: with an object that offers
// the hand, the hand cursor is on while the object is in use.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/input/InputAction.h"
#include "game/frame/IHubManager.h"
#include "game/frame/IHubObjectController.h"
#include "game/player/HandingState.h"

namespace Menus {
class PauseMenu;
}

namespace Hub {

class HubObjectController : public Player::HandingState, public IHubObjectController {
public:
    /// The hub service's socket.
    std::shared_ptr<HubManagerSocket> hubManagerSocket;

private:
    bool _withHanding = false;
    /// A cancel waits for the pause menu; further cancels meanwhile are ignored.
    bool _cancelWaiting = false;

public:
    /// Run when the component is enabled and disabled (set in the scene).
    std::vector<std::function<void()>> OnEnabled;
    std::vector<std::function<void()>> OnDisabled;
    engine::Ref<Menus::PauseMenu> pauseMenu;

    bool WithHanding() const { return _withHanding; }
    /// Stores the flag; true starts the handing stage, which leaves only the hand cursor on.
    void SetWithHanding(bool value) override;

    /// The proceed action ends the use of an object that allows it.
    void Proceed(const engine::InputAction::CallbackContext& context);

    void OnEnable() override;
    /// Escape, with the hand offered and the game not paused, tries to leave the object.
    void Update() override;
    void StartHandingStage() override;
    void ManageCamerasTransition() override;
    void OnDisable() override;

    /// At the routes table a scrollbar being edited holds the cancel back and a shown
    /// leaderboard is only hidden; otherwise the object is left once the pause menu has let
    /// the key go.
    void TryCancelInteraction();

private:
    engine::Routine CancelAfterPauseMenu();
};

}  // namespace Hub
