/*
 * Swaps the parts of one leaderboard panel between day and night, and raises an event on enable
 * and on disable so that RoutesBook can follow its visibility.
 */
#include "game/hub/RouteLeaderboard.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/hub/RouteLeaderboardRowObject.h"
#include "game/hub/SelectableScrollbar.h"

namespace Routes {

namespace {
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* go = o.get()) go->SetActive(on);
}
}  // namespace

void RouteLeaderboard::OnEnable() {
    OnActivate.Raise();
    // Each time the panel is enabled it returns to the day board, whichever was last shown.
    ChangeLeaderboard(false);
}

void RouteLeaderboard::OnDisable() { OnDeactivate.Raise(); }

void RouteLeaderboard::ChangeLeaderboard(bool isNight) {
    if (engine::Image* background = leaderboardBackground.get())
        background->sprite = isNight ? nightLeaderboardSprite : regularLeaderboardSprite;
    Show(regularLeaderboard, !isNight);
    Show(nightLeaderboard, isNight);
    Show(nightShiftLabel, isNight);
}

}  // namespace Routes
