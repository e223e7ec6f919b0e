/*
 * Builds the pages from a list of routes, hands them their grades, and turns player input into
 * page flips and leaderboard toggles. InitializeRoutes has to come before PopulateRoutesNotes,
 * which walks the pages it made. Flips work only between StartInteraction and StopInteraction, and
 * are refused while a fold is playing or a leaderboard is up. The leaderboard flag is set by the
 * boards' own events, which Start subscribes to, and not by the input handler. Boards are matched
 * to pages by index, so both lists must keep the same order.
 */
#include "game/hub/RoutesBook.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/bus/Route.h"
#include "game/frame/PauseMenu.h"
#include "game/hub/RouteLeaderboard.h"
#include "game/hub/RoutePage.h"
#include "game/hub/SelectableScrollbar.h"
#include "game/player/HandController.h"

namespace Routes {

namespace {
char NoteOf(const RoutesBook::NotesMap& notes, int key) {
    char note = ' ';
    return notes.TryGetValue(key, note) ? note : ' ';
}

// Requiring the performed phase makes one press act once, not again on its start or cancel. Only
// the input wrappers ask this, so a direct call to FlipPageLeft or FlipPageRight is not stopped by
// the pause menu.
bool Acts(const engine::InputAction::CallbackContext& context) {
    return context.performed() && !Menus::PauseMenu::IsPaused;
}
}  // namespace

void RoutesBook::Start() {
    for (auto& ref : leaderboards) {
        RouteLeaderboard* board = ref.get();
        if (!board) continue;
        board->OnActivate.AddFor(this, [this] { ShowLeaderboard(); });
        board->OnDeactivate.AddFor(this, [this] { HideLeaderboard(); });
    }
    engine::InputSystem::Get().onActionChange.AddFor(
        this, [this](engine::InputAction& action, engine::InputActionChange change) { OnActionChange(action, change); });
}

// A keyboard or gamepad player gets the shown board's scrollbar selected, so keys and sticks scroll it.
void RoutesBook::OnActionChange(engine::InputAction& action, engine::InputActionChange change) {
    if (change != engine::InputActionChange::ActionPerformed) return;
    RouteLeaderboard* shown = nullptr;
    for (auto& ref : leaderboards) {
        RouteLeaderboard* board = ref.get();
        // A board counts as shown only if its parents are active too; the first such board in the
        // list is taken.
        if (board && board->gameObject().activeInHierarchy()) {
            shown = board;
            break;
        }
    }
    if (!shown) return;
    engine::EventSystem* es = engine::EventSystem::current();
    // An existing selection is kept, so repeated key presses do not keep resetting it.
    // HideLeaderboard clears the selection, which lets the next board shown get its scrollbar
    // selected here.
    if (!es || es->currentSelectedGameObject()) return;
    const engine::InputControl* control = action.activeControl();
    if (!control) return;
    const engine::DeviceKind kind = control->device().deviceClass();
    // Actions from other devices, such as a mouse, leave the selection empty.
    if (kind != engine::DeviceKind::Gamepad && kind != engine::DeviceKind::Keyboard) return;
    if (SelectableScrollbar* bar = shown->Scrollbar()) es->SetSelectedGameObject(&bar->gameObject());
}

void RoutesBook::PlayFlip() {
    if (engine::AudioSource* sound = flipPageSound.get()) sound->Play();
}

void RoutesBook::InitializeRoutes(const std::vector<std::shared_ptr<const Route>>& routes) {
    _routePages.clear();
    const Route* previous = nullptr;
    for (const auto& route : routes) {
        RoutePage* page = routePagePrefab ? routePagePrefab(pageSpawnLocation.get()) : nullptr;
        // A route that gets no page is passed over and does not become the previous one: if B of
        // A, B, C has no page, C is given A as the route before it.
        if (!page) continue;
        _routePages.emplace_back(page);
        page->SetRoutesBook(this);
        page->Initialize(route, previous, asyncLoader.get());
        // New pages start folded to the right, the side of pages still to come; StartInteraction
        // unfolds the current one.
        page->FoldToRight();
        PlayFlip();
        previous = route.get();
    }
    _currentPageIndex = 0;
}

void RoutesBook::PopulateRoutesNotes(const NotesMap& routesNotes, const NotesMap& nightRoutesNotes) {
    const Route* previous = nullptr;
    for (auto& ref : _routePages) {
        RoutePage* page = ref.get();
        if (!page) continue;
        const Route* route = page->GetRoute().get();
        if (!route) continue;
        // The first page has no previous route and gets a blank, so no grade opens it this way.
        // With scenes 3 and 4 and a single day grade 'E' for 3, the first page shows the 'E' and
        // the second, itself still without a grade, is opened by it.
        const char prev = previous ? NoteOf(routesNotes, previous->sceneId) : ' ';
        // Both maps are looked up by the route's sceneId, the night map included.
        page->PopulateNotes(NoteOf(routesNotes, route->sceneId), NoteOf(nightRoutesNotes, route->sceneId), prev);
        previous = route;
    }
}

void RoutesBook::StartInteraction() {
    _inInteraction = true;
    if (engine::Animator* a = animator.get()) a->SetBool("IsOpen", true);
    // With no pages the index 0 fails this test, and only the book's own animation runs.
    if (_currentPageIndex < static_cast<int>(_routePages.size()))
        if (RoutePage* page = _routePages[static_cast<std::size_t>(_currentPageIndex)].get()) page->Unfold();
}

void RoutesBook::StopInteraction() {
    // The page index is left as it is, so the next StartInteraction unfolds the same page.
    _inInteraction = false;
    if (_currentPageIndex < static_cast<int>(_routePages.size()))
        if (RoutePage* page = _routePages[static_cast<std::size_t>(_currentPageIndex)].get()) page->FoldToRight();
    if (engine::Animator* a = animator.get()) a->SetBool("IsOpen", false);
}

void RoutesBook::FlipPageLeft() {
    if (!_inInteraction || _currentPageIndex <= 0 || _animationPlaying || _leaderboardShowing) return;
    // Set before the folds are triggered, so that a second press during the animation is refused
    // by the check above.
    _animationPlaying = true;
    if (RoutePage* page = _routePages[static_cast<std::size_t>(_currentPageIndex)].get()) page->FoldToRight();
    // The index changes between the two calls: the old page is folded first, then the new current
    // page is unfolded.
    --_currentPageIndex;
    if (RoutePage* page = _routePages[static_cast<std::size_t>(_currentPageIndex)].get()) page->Unfold();
    PlayFlip();
}

void RoutesBook::FlipPageRight() {
    // With three pages the last index is 2, and 2 + 1 >= 3 refuses the flip.
    if (!_inInteraction || _currentPageIndex + 1 >= static_cast<int>(_routePages.size()) || _animationPlaying ||
        _leaderboardShowing)
        return;
    _animationPlaying = true;
    if (RoutePage* page = _routePages[static_cast<std::size_t>(_currentPageIndex)].get()) page->FoldToLeft();
    ++_currentPageIndex;
    if (RoutePage* page = _routePages[static_cast<std::size_t>(_currentPageIndex)].get()) page->Unfold();
    PlayFlip();
}

void RoutesBook::ShowLeaderboard() {
    // Runs from a board's OnActivate event, so the flag is also right when a board is shown by
    // something other than the input wrapper.
    _leaderboardShowing = true;
    if (auto* hand = handController.get()) hand->SetEnabled(false);
}

void RoutesBook::HideLeaderboard() {
    _leaderboardShowing = false;
    if (auto* hand = handController.get()) hand->SetEnabled(true);
    // Otherwise the hidden board's scrollbar could stay selected, and OnActionChange would skip
    // the next board because something is already selected.
    if (auto* es = engine::EventSystem::current()) es->SetSelectedGameObject(nullptr);
}

void RoutesBook::FlipPageLeftWrapper(const engine::InputAction::CallbackContext& context) {
    if (Acts(context)) FlipPageLeft();
}

void RoutesBook::FlipPageRightWrapper(const engine::InputAction::CallbackContext& context) {
    if (Acts(context)) FlipPageRight();
}

void RoutesBook::ShowLeaderboardWrapper(const engine::InputAction::CallbackContext& context) {
    if (!Acts(context) || !_inInteraction) return;
    // Checked against the boards and not the pages, since there may be fewer boards than pages.
    if (_currentPageIndex < 0 || _currentPageIndex >= static_cast<int>(leaderboards.size())) return;
    // The same input opens and closes the board. The flag is not written here: the board's enable
    // and disable events update it through ShowLeaderboard and HideLeaderboard.
    if (RouteLeaderboard* board = leaderboards[static_cast<std::size_t>(_currentPageIndex)].get())
        board->gameObject().SetActive(!_leaderboardShowing);
}

void RoutesBook::HideAllLeaderboards() {
    for (auto& ref : leaderboards)
        if (RouteLeaderboard* board = ref.get(); board && board->gameObject().activeSelf())
            board->gameObject().SetActive(false);
}

bool RoutesBook::IsLeaderboardScrollbarEditing() const {
    for (const auto& ref : leaderboards)
        if (const RouteLeaderboard* board = ref.get())
            if (const SelectableScrollbar* bar = board->Scrollbar(); bar && bar->IsEditing()) return true;
    return false;
}

void RoutesBook::UnlockAllRoutesTemp() {
    for (auto& ref : _routePages)
        if (RoutePage* page = ref.get()) page->UnlockRoutesTemp();
}

}  // namespace Routes
