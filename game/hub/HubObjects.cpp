/*
 * Gives the hub's usable objects one life cycle and lets each kind fill in what it switches on and
 * off. Interact asks the hub for the mode, ActivateInteraction and DeactivateInteraction do the
 * shared camera and sound work, and the OnActivation and OnDeactivation hooks show a window or
 * enable a control. The routes table passes its work on to the book, while the endless table and
 * the whiteboard turn saved figures into labels.
 */
#include "game/hub/HubObjects.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/frame/AsyncLoader.h"
#include "game/frame/GameData.h"
#include "game/hub/RoutesBook.h"
#include "game/hub/WorldCanvasScrollHandler.h"

namespace Hub {

namespace {
void Show(const engine::Ref<engine::GameObject>& r, bool on) {
    if (auto* go = r.get()) go->SetActive(on);
}
// Switches only the component, so its object stays visible, unlike Show, which hides the object
// itself.
template <class T>
void Enable(const engine::Ref<T>& r, bool on) {
    if (auto* c = r.get()) c->SetEnabled(on);
}
void Play(const engine::Ref<engine::AudioSource>& r) {
    if (auto* s = r.get()) s->Play();
}
}  // namespace

// Only records who is asking and requests the mode. The camera, the parts and the sound wait for
// ActivateInteraction, so without a live hub nothing visible happens.
void HubObject::Interact(engine::GameObject* interactor) {
    _interactor = interactor;
    if (IHubManager* hub = engine::LiveInstance(hubManagerSocket)) hub->ActivateHubObjectState(this);
}

void HubObject::ActivateInteraction(engine::GameObject* interactor) {
    RaiseCamera();
    // The hook runs before the in-use flag is set, so an override cannot rely on that flag yet.
    OnActivation();
    _interactor = interactor;
    _inInteraction = true;
    Play(interactSound);
}

void HubObject::DeactivateInteraction() {
    LowerCamera();
    // Here the hook runs before the interactor and the flag are cleared, so an override can still
    // use both.
    OnDeactivation();
    _interactor.reset();
    _inInteraction = false;
    Play(stopInteractSound);
}

// --- Routes table -------------------------------------------------------------------------

void RoutesTable::ShowParts(bool on) {
    Show(previousPageButton, on);
    Show(nextPageButton, on);
    Show(buttonsCanvas, on);
    Show(leaderboardsUI, on);
}

void RoutesTable::OnActivation() {
    ShowParts(true);
    if (auto* book = routesBook.get()) book->StartInteraction();
}

void RoutesTable::OnDeactivation() {
    ShowParts(false);
    if (auto* book = routesBook.get()) {
        // Leaderboards are closed before the book stops, so none is left open for the next use.
        book->HideAllLeaderboards();
        book->StopInteraction();
    }
}

// Without a book the answer is false, so a cancel is never held back by a table that has nothing
// to edit.
bool RoutesTable::IsLeaderboardScrollbarEditing() const {
    auto* book = routesBook.get();
    return book && book->IsLeaderboardScrollbarEditing();
}

bool RoutesTable::IsLeaderboardActive() const {
    auto* book = routesBook.get();
    return book && book->IsLeaderboardActive();
}

void RoutesTable::HideLeaderboards() {
    if (auto* book = routesBook.get()) book->HideAllLeaderboards();
}

void RoutesTable::InitializeRoutes(const std::vector<std::shared_ptr<const Routes::Route>>& routes) {
    if (auto* book = routesBook.get()) book->InitializeRoutes(routes);
}

void RoutesTable::PopulateRoutesNotes(const NotesMap& routesNotes, const NotesMap& nightRoutesNotes) {
    if (auto* book = routesBook.get()) book->PopulateRoutesNotes(routesNotes, nightRoutesNotes);
}

// --- Endless table ------------------------------------------------------------------------

void EndlessTable::Awake() { TryPopulateLastRun(DataPersistance::EndlessData{}); }

// The start button answers only while the table is in use; the scene starts it off.
void EndlessTable::OnActivation() { Enable(buttonCollider, true); }
void EndlessTable::OnDeactivation() { Enable(buttonCollider, false); }

// The table only holds the scene's index; the loader does the change of scene.
void EndlessTable::StartEndless() {
    if (auto* loader = asyncLoader.get()) loader->LoadScene(endlessId);
}

// Fractions are cut off and anything not above zero becomes "0:00:00". For 3725.9 the total is
// 3725, which gives 1 hour, 62 % 60 = 2 minutes and 5 seconds: "1:02:05". Hours wrap at 24, so the
// text has at most eight characters and fits the buffer easily.
std::string EndlessTable::FormatTimeSpent(float seconds) {
    const long total = seconds > 0.f ? static_cast<long>(std::floor(seconds)) : 0L;
    const long hours = (total / 3600) % 24, minutes = (total / 60) % 60, secs = total % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", hours, minutes, secs);
    return text;
}

// Called by Awake with a default record and by LoadData with the saved one, so it must be able
// both to hide and to show the canvas.
void EndlessTable::TryPopulateLastRun(const DataPersistance::EndlessData& data) {
    // A zero grade marks a record without a finished run, and the canvas is hidden before any
    // label is touched.
    if (data.Note == 0) {
        Show(lastRunCanvas, false);
        return;
    }
    Show(lastRunCanvas, true);
    if (auto* l = stopsAmountTMP.get()) l->SetText(std::to_string(data.StopsAmount));
    if (auto* l = timeSpentTMP.get()) l->SetText(FormatTimeSpent(data.TimeSpent));
    if (auto* image = noteImage.get()) {
        switch (data.Note) {
            case 'A': image->sprite = aNoteSprite; break;
            case 'B': image->sprite = bNoteSprite; break;
            case 'C': image->sprite = cNoteSprite; break;
            case 'D': image->sprite = dNoteSprite; break;
            case 'E': image->sprite = eNoteSprite; break;
            case 'F': image->sprite = fNoteSprite; break;
            case 'S': image->sprite = sNoteSprite; break;
            // An unknown grade clears the picture, so that a grade from an earlier call does not
            // stay on show.
            default: image->sprite.clear(); break;
        }
    }
}

void EndlessTable::LoadData(const DataPersistance::GameData& data) { TryPopulateLastRun(data.LastEndlessData); }

// --- Boards and windows -------------------------------------------------------------------

void EndlessTV::OnActivation() { Enable(scrollHandler, true); }
// The handler is switched together with the use of the board, so scrolling elsewhere in the hub
// does not move its content.
void EndlessTV::OnDeactivation() { Enable(scrollHandler, false); }

void StatsWhiteboard::OnActivation() { Enable(scrollHandler, true); }
void StatsWhiteboard::OnDeactivation() { Enable(scrollHandler, false); }

// Pairs each statistic's key with the label that shows it. The pointers lead to this board's own
// fields, so the list must not outlive the board. Keys must match those in the statistics letter
// for letter, and a new statistic needs both a field and a line here.
std::vector<std::pair<const char*, engine::Ref<engine::Label>*>> StatsWhiteboard::Labels() {
    return {
        {"RoutesCompleted", &routesCompletedTMP},
        {"StopsVisited", &stopsVisitedTMP},
        {"PassengersServed", &passengersServedTMP},
        {"MoneyEarned", &moneyEarnedTMP},
        {"TicketsIssued", &ticketsIssuedTMP},
        {"TicketsIssuedToScammers", &ticketsIssuedToScammersTMP},
        {"TicketInspectorsMet", &ticketInspectorsMetTMP},
        {"TicketInspectorsSentAway", &ticketInspectorsSentAwayTMP},
        {"GoodsBought", &goodsBoughtTMP},
        {"FightsWon", &fightsWonTMP},
        {"InnocentPassengersEjected", &innocentPassengersEjectedTMP},
        {"ValuablesStolen", &valuablesStolenTMP},
        {"MostMoneyEarnedOnARoute", &mostMoneyEarnedOnARouteTMP},
        {"MostMoneyHeld", &mostMoneyHeldTMP},
        {"SodaBottlesCaught", &sodaBottlesCaughtTMP},
        {"ChickensCaught", &chickensCaughtTMP},
        {"PicklesCollected", &picklesCollectedTMP},
        {"PassengersPerfumed", &passengersPerfumedTMP},
        {"SpillsCleaned", &spillsCleanedTMP},
        {"PassengersWiped", &passengersWipedTMP},
        {"BeachBallsCollected", &beachBallsCollectedTMP},
        {"HotCornsCollected", &hotCornsCollectedTMP},
        {"PassengersUnpierced", &passengersUnpiercedTMP},
    };
}

void StatsWhiteboard::PopulateStats(const std::map<std::string, int>& stats) {
    // Walks the labels and not the statistics, so every label present gets a number. With only
    // "FightsWon" at 3, that label reads 3 and the others read 0; a key that has no label is
    // ignored.
    for (auto& [key, label] : Labels()) {
        auto it = stats.find(key);
        if (auto* l = label->get()) l->SetText(std::to_string(it == stats.end() ? 0 : it->second));
    }
}

// The window is the whole interaction: it opens with the use of the object and closes with it,
// however the use ends. TutorialDummy works the same way with its own window.
void ComplainmentMic::OnActivation() { Show(feedbackModalWindow, true); }
void ComplainmentMic::OnDeactivation() { Show(feedbackModalWindow, false); }

void TutorialDummy::OnActivation() { Show(tutorialModalWindow, true); }
void TutorialDummy::OnDeactivation() { Show(tutorialModalWindow, false); }

}  // namespace Hub
