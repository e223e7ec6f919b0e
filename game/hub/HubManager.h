#pragma once
// The hub's service for its objects: it puts the player into the hub-object mode with an object
// and back into the regular mode, sets a trophy on the shelf of every route shift graded S, fills
// the routes book with the routes and the saved grades, and explains the grade notes on the
// first visit.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/frame/IDataPersistance.h"
#include "game/frame/IHubManager.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace Frame {
class StateController;
}
namespace Routes {
class Route;
}

namespace Hub {

class RoutesTable;

class HubManager : public engine::Component, public IHubManager, public DataPersistance::IDataPersistance {
public:
    /// The preference set once the grade notes were explained.
    static constexpr const char* kShowedNotesTutorial = "showedNotesTutorial";

    std::shared_ptr<HubManagerSocket> hubManagerSocket;
    engine::Ref<Frame::StateController> stateController;
    /// The routes, in the order of the trophy places and the book's pages.
    std::vector<std::shared_ptr<const Routes::Route>> routes;
    /// Makes a trophy under the given place.
    std::function<engine::GameObject*(engine::Transform* place)> dayTrophyPrefab;
    std::function<engine::GameObject*(engine::Transform* place)> nightTrophyPrefab;
    std::vector<engine::Ref<engine::Transform>> dayTrophiesLocations;
    std::vector<engine::Ref<engine::Transform>> nightTrophiesLocations;
    engine::Ref<engine::GameObject> notesTutorialPanel;
    engine::Ref<engine::GameObject> notesTutorialFirstWindow;
    engine::Ref<engine::GameObject> notesTutorialSecondWindow;
    /// The table whose book shows the routes and their grades.
    engine::Ref<RoutesTable> routesTable;

private:
    engine::Ref<InteractableHubObject> _activeHubObject;

public:
    engine::Ref<InteractableHubObject> ActiveHubObject() const override { return _activeHubObject; }
    bool IsHubObjectStateActive() const override;
    void ActivateHubObjectState(InteractableHubObject* obj) override;
    void ActivateRegularState() override;

    /// Reads the grades: a trophy for each S, and the book's grades.
    void LoadData(const DataPersistance::GameData& data) override;
    void SaveData(DataPersistance::GameData&) override {}

    /// Registers in the socket and hands the routes to the book.
    void Awake() override;
    /// On the first visit, explains the grade notes.
    void Start() override;
    void OnDestroy() override;

    engine::Routine ShowNotesTutorial();

private:
    bool NextPressed() const;
};

}  // namespace Hub
