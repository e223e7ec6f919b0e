#pragma once
// The hub's usable objects: the routes table with the routes book, the endless table with the
// last endless run, the endless screen, the statistics whiteboard, the complaints microphone and
// the tutorial dummy. Using one hands the player to the hub service, which puts the player into
// the hub-object mode; the object's camera is live while it is in use.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/frame/EndlessData.h"
#include "game/frame/IDataPersistance.h"
#include "game/frame/IHubManager.h"
#include "game/frame/IStatsWhiteboard.h"
#include "game/frame/InteractableHubObject.h"
#include "game/frame/SerializableDictionary.h"

namespace engine {
class AudioSource;
class Collider;
class GameObject;
class Image;
class Label;
}  // namespace engine
namespace Routes {
class Route;
class RoutesBook;
}  // namespace Routes
namespace Utils {
class AsyncLoader;
class Button3D;
class WorldCanvasScrollHandler;
}  // namespace Utils

namespace Hub {

/// What every hub object but the arcade cabinet does alike: `Interact` asks the hub service for
/// the hub-object mode; the use raises the camera, runs the kind's own steps and plays the
/// sounds.
class HubObject : public InteractableHubObject {
public:
    std::shared_ptr<HubManagerSocket> hubManagerSocket;
    engine::Ref<engine::AudioSource> interactSound;
    engine::Ref<engine::AudioSource> stopInteractSound;

    void Interact(engine::GameObject* interactor) override;
    void ActivateInteraction(engine::GameObject* interactor) override;
    void DeactivateInteraction() override;

    bool InInteraction() const { return _inInteraction; }

protected:
    virtual void OnActivation() {}
    virtual void OnDeactivation() {}

    bool _inInteraction = false;
    engine::Ref<engine::GameObject> _interactor;
};

class RoutesTable : public HubObject {
public:
    engine::Ref<Routes::RoutesBook> routesBook;
    engine::Ref<engine::GameObject> previousPageButton;
    engine::Ref<engine::GameObject> nextPageButton;
    engine::Ref<engine::GameObject> buttonsCanvas;
    engine::Ref<engine::GameObject> leaderboardsUI;

    bool IsLeaderboardScrollbarEditing() const;
    bool IsLeaderboardActive() const;
    void HideLeaderboards();
    void InitializeRoutes(const std::vector<std::shared_ptr<const Routes::Route>>& routes);
    using NotesMap = DataPersistance::SerializableTypes::SerializableDictionary<int, char>;
    void PopulateRoutesNotes(const NotesMap& routesNotes, const NotesMap& nightRoutesNotes);

protected:
    void OnActivation() override;
    void OnDeactivation() override;

private:
    void ShowParts(bool on);
};

/// Starts the endless mode and shows the last endless run the save file holds.
class EndlessTable : public HubObject, public DataPersistance::IDataPersistance {
public:
    engine::Ref<Utils::AsyncLoader> asyncLoader;
    /// Build index of the endless scene.
    int endlessId = 0;
    engine::Ref<Utils::Button3D> startButton;
    /// The start button's collider: on while the table is in use.
    engine::Ref<engine::Collider> buttonCollider;
    engine::Ref<engine::GameObject> lastRunCanvas;
    engine::Ref<engine::Label> stopsAmountTMP;
    engine::Ref<engine::Label> timeSpentTMP;
    engine::Ref<engine::Image> noteImage;
    std::string fNoteSprite, eNoteSprite, dNoteSprite, cNoteSprite, bNoteSprite, aNoteSprite, sNoteSprite;

    /// With no save file read yet there is no last run.
    void Awake() override;
    void StartEndless();
    void TryPopulateLastRun(const DataPersistance::EndlessData& data);
    /// "H:MM:SS" of whole seconds, hours within a day.
    static std::string FormatTimeSpent(float seconds);

    void LoadData(const DataPersistance::GameData& data) override;
    void SaveData(DataPersistance::GameData&) override {}

protected:
    void OnActivation() override;
    void OnDeactivation() override;
};

class EndlessTV : public HubObject {
public:
    engine::Ref<Utils::WorldCanvasScrollHandler> scrollHandler;

protected:
    void OnActivation() override;
    void OnDeactivation() override;
};

/// The board of lifetime statistics: one label per statistic.
class StatsWhiteboard : public HubObject, public IStatsWhiteboard {
public:
    engine::Ref<Utils::WorldCanvasScrollHandler> scrollHandler;
    engine::Ref<engine::Label> routesCompletedTMP, stopsVisitedTMP, passengersServedTMP, moneyEarnedTMP,
        ticketsIssuedTMP, ticketsIssuedToScammersTMP, ticketInspectorsMetTMP, ticketInspectorsSentAwayTMP,
        goodsBoughtTMP, fightsWonTMP, innocentPassengersEjectedTMP, valuablesStolenTMP, mostMoneyEarnedOnARouteTMP,
        mostMoneyHeldTMP, sodaBottlesCaughtTMP, chickensCaughtTMP, picklesCollectedTMP, passengersPerfumedTMP,
        spillsCleanedTMP, passengersWipedTMP, beachBallsCollectedTMP, hotCornsCollectedTMP, passengersUnpiercedTMP;
    engine::Ref<engine::Label> passengersWipedLabel, beachBallsCollectedLabel, hotCornsCollectedLabel,
        passengersUnpiercedLabel;

    /// The statistic keys the board shows, in its order, with their labels.
    std::vector<std::pair<const char*, engine::Ref<engine::Label>*>> Labels();
    /// Each label shows its key's value (0 when the key is missing).
    void PopulateStats(const std::map<std::string, int>& stats) override;

protected:
    void OnActivation() override;
    void OnDeactivation() override;
};

class ComplainmentMic : public HubObject {
public:
    engine::Ref<engine::GameObject> feedbackModalWindow;

protected:
    void OnActivation() override;
    void OnDeactivation() override;
};

class TutorialDummy : public HubObject {
public:
    engine::Ref<engine::GameObject> tutorialModalWindow;

protected:
    void OnActivation() override;
    void OnDeactivation() override;
};

}  // namespace Hub
