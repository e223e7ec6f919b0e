/*
 * Keeps track of the one hub object in use and pairs that record with the player's mode. An object
 * enters through ActivateHubObjectState and is told to finish by ActivateRegularState. Besides
 * this it turns the saved grades into trophies and book entries, and runs a two-window tutorial
 * until a preference says it was completed.
 */
#include "game/hub/HubManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefs.h"
#include "game/bus/Route.h"
#include "game/frame/GameData.h"
#include "game/frame/StateController.h"
#include "game/hub/HubObjects.h"
#include "game/hub/UIInputPolls.h"

namespace Hub {

namespace {
// A route without a grade gives a blank, which can never pass the test for 'S'.
char NoteOf(const RoutesTable::NotesMap& notes, int key) {
    char note = ' ';
    return notes.TryGetValue(key, note) ? note : ' ';
}
void Show(const engine::Ref<engine::GameObject>& r, bool on) {
    if (auto* go = r.get()) go->SetActive(on);
}
}  // namespace

void HubManager::Awake() {
    if (hubManagerSocket) hubManagerSocket->Instance = engine::Ref<IHubManager>(this);
    if (auto* table = routesTable.get()) table->InitializeRoutes(routes);
}

// The socket is emptied only while it still points here, so a manager that registered later is not
// removed by the old one's end.
void HubManager::OnDestroy() {
    if (hubManagerSocket && hubManagerSocket->Instance.get() == this) hubManagerSocket->Instance.reset();
}

void HubManager::Start() {
    if (engine::Prefs::GetInt(kShowedNotesTutorial, 0) == 0) StartCoroutine(ShowNotesTutorial());
}

bool HubManager::IsHubObjectStateActive() const {
    auto* states = stateController.get();
    return states && states->CurrentState() == Frame::States::HubObjectState;
}

void HubManager::ActivateHubObjectState(InteractableHubObject* obj) {
    // Recorded before the mode changes, so that code run by the change can already ask for the
    // active object.
    _activeHubObject = obj;
    if (auto* states = stateController.get()) states->ChangeState(Frame::States::HubObjectState, obj);
}

// With no object in use (a second exit in the same frame) only the mode changes.
void HubManager::ActivateRegularState() {
    if (InteractableHubObject* active = _activeHubObject.get()) active->DeactivateInteraction();
    _activeHubObject.reset();
    if (auto* states = stateController.get()) states->ChangeState(Frame::States::RegularState, nullptr);
}

void HubManager::LoadData(const DataPersistance::GameData& data) {
    // One index ties a route to its trophy places, so the lists must keep the same order. The loop
    // ends at the shorter of routes and day places; the night list has its own bound check below.
    for (std::size_t i = 0; i < dayTrophiesLocations.size() && i < routes.size(); ++i) {
        const Routes::Route* route = routes[i].get();
        if (!route) continue;
        if (NoteOf(data.RoutesNotes, route->sceneId) == 'S' && dayTrophyPrefab)
            dayTrophyPrefab(dayTrophiesLocations[i].get());
        if (NoteOf(data.NightRoutesNotes, route->sceneId) == 'S' && nightTrophyPrefab && i < nightTrophiesLocations.size())
            nightTrophyPrefab(nightTrophiesLocations[i].get());
    }
    if (auto* table = routesTable.get()) table->PopulateRoutesNotes(data.RoutesNotes, data.NightRoutesNotes);
}

// E, or the gamepad's south button for a player without a keyboard.
bool HubManager::NextPressed() const {
    return Utils::UIInputPolls::KeyPressed(engine::KeyCode::E) ||
           Utils::UIInputPolls::ButtonPressed(engine::GamepadButton::South);
}

engine::Routine HubManager::ShowNotesTutorial() {
    Show(notesTutorialPanel, true);
    Show(notesTutorialFirstWindow, true);
    // The second's wait keeps one press from closing both windows. It counts real time, so a
    // stopped game clock does not hold it up.
    co_await engine::WaitForSecondsRealtime(1.f);
    co_await engine::WaitUntil([this] { return NextPressed(); });
    Show(notesTutorialFirstWindow, false);
    Show(notesTutorialSecondWindow, true);
    co_await engine::WaitForSecondsRealtime(1.f);
    co_await engine::WaitUntil([this] { return NextPressed(); });
    Show(notesTutorialSecondWindow, false);
    Show(notesTutorialPanel, false);
    // Written last, so a tutorial broken off halfway is shown again on the next visit.
    engine::Prefs::SetInt(kShowedNotesTutorial, 1);
}

}  // namespace Hub
