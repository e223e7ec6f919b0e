#pragma once
// The book of routes on the hub's table: one page per route made from the page template, page
// turning while the player uses the book, the saved grades handed to every page, and the
// leaderboard panel of the open page. While a leaderboard is shown the pages stay put and the
// hand cursor is off.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputTypes.h"
#include "game/frame/SerializableDictionary.h"

namespace engine {
class Animator;
class AudioSource;
class Transform;
}  // namespace engine
namespace Player {
class HandController;
}
namespace Utils {
class AsyncLoader;
}

namespace Routes {

class Route;
class RouteLeaderboard;
class RoutePage;

class RoutesBook : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<Utils::AsyncLoader> asyncLoader;
    /// Makes one page under the given parent.
    std::function<RoutePage*(engine::Transform* parent)> routePagePrefab;
    engine::Ref<engine::Transform> pageSpawnLocation;
    engine::Ref<engine::AudioSource> flipPageSound;
    /// One panel per page, in page order.
    std::vector<engine::Ref<RouteLeaderboard>> leaderboards;
    engine::Ref<Player::HandController> handController;

    void Start() override;

    void InitializeRoutes(const std::vector<std::shared_ptr<const Route>>& routes);
    /// Day and night grades by the route's day scene.
    using NotesMap = DataPersistance::SerializableTypes::SerializableDictionary<int, char>;
    void PopulateRoutesNotes(const NotesMap& routesNotes, const NotesMap& nightRoutesNotes);
    void StartInteraction();
    void StopInteraction();
    void FlipPageLeft();
    void FlipPageRight();
    /// Input callbacks: each acts on a performed action while the game is not paused.
    void FlipPageLeftWrapper(const engine::InputAction::CallbackContext& context);
    void FlipPageRightWrapper(const engine::InputAction::CallbackContext& context);
    /// Shows the open page's leaderboard, or hides it when a leaderboard is shown.
    void ShowLeaderboardWrapper(const engine::InputAction::CallbackContext& context);
    void ShowLeaderboard();
    void HideLeaderboard();
    void HideAllLeaderboards();
    void UnsetAnimationIsPlaying() { _animationPlaying = false; }
    void UnlockAllRoutesTemp();
    void OnDisable() override { _inInteraction = false; }

    bool IsLeaderboardActive() const { return _leaderboardShowing; }
    /// True while a leaderboard's scrollbar is in its keyboard and gamepad edit mode.
    bool IsLeaderboardScrollbarEditing() const;
    bool AnimationPlaying() const { return _animationPlaying; }
    int CurrentPageIndex() const { return _currentPageIndex; }
    const std::vector<engine::Ref<RoutePage>>& Pages() const { return _routePages; }

private:
    void PlayFlip();
    void OnActionChange(engine::InputAction& action, engine::InputActionChange change);

    bool _animationPlaying = false;
    std::vector<engine::Ref<RoutePage>> _routePages;
    int _currentPageIndex = 0;
    bool _inInteraction = false;
    bool _leaderboardShowing = false;
};

}  // namespace Routes
