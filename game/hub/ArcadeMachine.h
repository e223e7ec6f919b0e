#pragma once
// The hub's arcade cabinet: a small endless road game on its screen, drawn as UI rectangles. The
// player steers a trolleybus over a road that scrolls down, collects the passengers coming down
// it and dodges the faster cars; the score grows with time too, and the road speeds up. Its
// physics half (road, movers, touches, steering) runs each fixed step, its frame half (spawns,
// the time score, the speed-up, starting and restarting) each frame. The best score is saved.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/input/InputActionReference.h"
#include "game/bus/Radio.h"
#include "game/frame/IDataPersistance.h"
#include "game/frame/IDataPersistanceManager.h"
#include "game/frame/IHubManager.h"
#include "game/frame/ILocalizationManager.h"
#include "game/frame/InteractableHubObject.h"

namespace engine {
class AudioSource;
class GameObject;
class Label;
class RectTransform;
class Transform;
}  // namespace engine

namespace Hub {

class ArcadeMachine : public InteractableHubObject, public DataPersistance::IDataPersistance {
public:
    std::shared_ptr<HubManagerSocket> hubManagerSocket;
    std::shared_ptr<Localization::LocalizationManagerSocket> localizationManagerSocket;
    std::shared_ptr<DataPersistance::DataPersistanceManagerSocket> dataPersistanceManagerSocket;

    /// The hub's radio, told when a game starts and when the player leaves; may be unset.
    engine::Ref<Bus::Radio::Radio> radio;
    engine::Ref<engine::AudioSource> interactSound;
    engine::Ref<engine::AudioSource> stopInteractSound;
    /// Never starts nor restarts a game.
    engine::InputActionReference cancelInteractionAction;

    // The screen.
    engine::Ref<engine::RectTransform> canvasRectTransform;
    engine::Ref<engine::RectTransform> objectsParentRectTransform;
    engine::Ref<engine::RectTransform> trolleybusMoveRectTransform;
    engine::Ref<engine::GameObject> roadObj;
    engine::Ref<engine::GameObject> trolleybusObj;

    // The score.
    engine::Ref<engine::Label> scoreTMP;
    int idleScoreAmount = 1;
    float idleScoreInterval = 1.f;
    int passengerCollectScoreAmount = 10;

    // The road, in UI units per second (and per second squared).
    float initialRoadMoveSpeed = 100.f;
    float maxRoadMoveSpeed = 300.f;
    float roadMoveSpeedIncrement = 2.f;

    float moveTrolleybusSpeed = 200.f;
    engine::InputActionReference moveTrolleybusAction;

    /// Each makes one under the given parent.
    std::function<engine::GameObject*(engine::Transform* parent)> passengerPrefab;
    std::vector<engine::Ref<engine::Transform>> passengerSpawnLocations;
    float initialPassengerSpawnInterval = 2.f;
    float passengerSpawnIntervalDecrement = 0.05f;
    float minPassengerSpawnInterval = 0.8f;

    std::function<engine::GameObject*(engine::Transform* parent)> carPrefab;
    std::vector<engine::Ref<engine::Transform>> carSpawnLocations;
    float carMinSpeedIncrease = 20.f;
    float carMaxSpeedIncrease = 80.f;
    float initialCarSpawnInterval = 3.f;
    float carSpawnIntervalDecrement = 0.05f;
    float minCarSpawnInterval = 1.f;

    engine::Ref<engine::GameObject> startGamePanel;
    engine::Ref<engine::GameObject> gameOverPanel;
    engine::Ref<engine::Label> gameOverScoreTMP;
    engine::Ref<engine::Label> gameOverHighscoreTMP;
    engine::Ref<engine::Label> startGameHighscoreTMP;

    engine::Ref<engine::AudioSource> startGameSound, gameOverSound, collectPassengerSound, trolleybusHitByCarSound,
        passengerHitByCarSound, music;

    /// Seconds after using the cabinet or a game over before a key starts or restarts a game.
    static constexpr float kStartDelay = 0.25f;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    void Interact(engine::GameObject* interactor) override;
    void ActivateInteraction(engine::GameObject* interactor) override;
    void DeactivateInteraction() override;

    void LoadData(const DataPersistance::GameData& data) override;
    /// Raises the stored best score to the larger of the score and the best score.
    void SaveData(DataPersistance::GameData& data) override;

    void AddToScore(int amount);
    void ScoresPutNumbers();
    void ResetGame();
    void GameOver();

    void MoveRoad(float dt);
    void MovePassengers(float dt);
    void MoveCars(float dt);
    void MoveTrolleybus(float dt);
    void CheckForPassengerCollision();
    void CheckForCarsCollision();

    int Score() const { return _score; }
    int Highscore() const { return _highscore; }
    bool GameStarted() const { return _gameStarted; }
    bool IsGameOver() const { return _gameOver; }
    bool CanStartGame() const { return _canStartGame; }
    bool InInteraction() const { return _inInteraction; }
    float RoadMoveSpeed() const { return _roadMoveSpeed; }
    float PassengerSpawnInterval() const { return _passengerSpawnInterval; }
    float CarSpawnInterval() const { return _carSpawnInterval; }
    const std::vector<engine::Ref<engine::RectTransform>>& Passengers() const { return _passengersRectTransforms; }
    const std::vector<engine::Ref<engine::RectTransform>>& Cars() const { return _carsRectTransforms; }
    engine::RectTransform* Trolleybus() const { return _trolleybusRectTransform.get(); }

private:
    engine::Routine ScoresPutNumbersWithDelay();
    void WriteScores();
    void WriteScore();
    void SetInitialPace();
    /// Ticks the start timer; true once a game may start.
    bool StartTimerReady(float t);
    /// A key or button other than the cancel went down in this frame.
    bool StartPressed() const;
    void Spawn(const std::function<engine::GameObject*(engine::Transform*)>& prefab,
               const std::vector<engine::Ref<engine::Transform>>& locations,
               std::vector<engine::Ref<engine::RectTransform>>& into);
    /// Moves each down by its speed; removes those below the screen.
    void MoveDown(std::vector<engine::Ref<engine::RectTransform>>& list, float dt, bool withCarSpeed);

    bool _inInteraction = false;
    engine::Ref<engine::GameObject> _interactor;
    engine::Ref<engine::RectTransform> _roadRectTransform;
    engine::Ref<engine::RectTransform> _trolleybusRectTransform;
    engine::Vector2 _initialRoadPosition{0.f};
    engine::Vector2 _initialTrolleybusPosition{0.f};
    int _score = 0;
    int _highscore = 0;
    float _idleScoreTimer = 0.f;
    float _roadMoveSpeed = 0.f;
    float _passengerSpawnInterval = 0.f;
    float _passengerSpawnTimer = 0.f;
    std::vector<engine::Ref<engine::RectTransform>> _passengersRectTransforms;
    float _carSpawnInterval = 0.f;
    float _carSpawnTimer = 0.f;
    std::vector<engine::Ref<engine::RectTransform>> _carsRectTransforms;
    bool _gameStarted = false;
    bool _gameOver = false;
    bool _canStartGame = false;
    float _canStartGameTimer = 0.f;
};

}  // namespace Hub
