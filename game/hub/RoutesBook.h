#pragma once
// The book of routes on the hub's table: one page per route made from the page template, page
// turning while the player uses the book, and the saved grades handed to every page.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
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
class RoutePage;

class RoutesBook : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<Utils::AsyncLoader> asyncLoader;
    /// Makes one page under the given parent.
    std::function<RoutePage*(engine::Transform* parent)> routePagePrefab;
    engine::Ref<engine::Transform> pageSpawnLocation;
    engine::Ref<engine::AudioSource> flipPageSound;
    engine::Ref<Player::HandController> handController;

    void InitializeRoutes(const std::vector<std::shared_ptr<const Route>>& routes);
    /// Day and night grades by the route's day scene.
    using NotesMap = DataPersistance::SerializableTypes::SerializableDictionary<int, char>;
    void PopulateRoutesNotes(const NotesMap& routesNotes, const NotesMap& nightRoutesNotes);
    void StartInteraction();
    void StopInteraction();
    void FlipPageLeft();
    void FlipPageRight();
    void ShowLeaderboard();
    void HideLeaderboard();
    void UnsetAnimationIsPlaying() { _animationPlaying = false; }
    void UnlockAllRoutesTemp();
    void OnDisable() override { _inInteraction = false; }

    bool IsLeaderboardActive() const { return _leaderboardShowing; }
    bool AnimationPlaying() const { return _animationPlaying; }
    int CurrentPageIndex() const { return _currentPageIndex; }
    const std::vector<engine::Ref<RoutePage>>& Pages() const { return _routePages; }

private:
    void PlayFlip();

    bool _animationPlaying = false;
    std::vector<engine::Ref<RoutePage>> _routePages;
    int _currentPageIndex = 0;
    bool _inInteraction = false;
    bool _leaderboardShowing = false;
};

}  // namespace Routes
