#pragma once
// A route's leaderboard panel over the routes book: a day board and a night board in one
// scrolled list, the background picture of the board shown, and the night-shift label of the
// night board. Shown, it tells the book (which puts the hand cursor away); hidden, likewise.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

class SelectableScrollbar;

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace Routes {

class Route;
class RouteLeaderboardRowObject;

class RouteLeaderboard : public engine::Component {
public:
    std::shared_ptr<const Route> route;
    /// Held only.
    std::string regularLeaderboardName, nightLeaderboardName;
    engine::Ref<engine::GameObject> regularLeaderboard, nightLeaderboard, nightShiftLabel;
    engine::Ref<SelectableScrollbar> scrollbar;
    engine::Ref<engine::Image> leaderboardBackground;
    engine::Ref<engine::RectTransform> scrollableContent;
    std::string regularLeaderboardSprite, nightLeaderboardSprite;
    /// Makes one row under the given parent.
    std::function<RouteLeaderboardRowObject*(engine::Transform* parent)> rowObjectPrefab;
    std::string fNoteSprite, eNoteSprite, dNoteSprite, cNoteSprite, bNoteSprite, aNoteSprite, sNoteSprite;
    engine::Ref<engine::Button> nightShiftButton;
    engine::Event<> OnActivate;
    engine::Event<> OnDeactivate;

    void OnEnable() override;
    void OnDisable() override;

    void ChangeLeaderboard(bool isNight);
    SelectableScrollbar* Scrollbar() const { return scrollbar.get(); }
};

}  // namespace Routes
