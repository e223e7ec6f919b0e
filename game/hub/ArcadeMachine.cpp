/*
 * Runs the cabinet's game as a cycle of start panel, play and game over, held in _gameStarted and
 * _gameOver, while _inInteraction tells whether someone is at the cabinet. Start caches the road
 * and trolleybus rectangles and their first positions, which the road's wrap and ResetGame rely
 * on. During play Update spawns into the passenger and car lists, and FixedUpdate moves those
 * lists and tests them for touches. A car touch or leaving ends in GameOver, which saves; a later
 * press calls ResetGame, and one more press starts the next game.
 */
#include "game/hub/ArcadeMachine.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/GameData.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StaticUtils.h"

namespace Hub {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {
// Like Show and Write below, does nothing on a null reference, so a cabinet lacking a sound, panel
// or label still plays.
void Play(const engine::Ref<engine::AudioSource>& r) {
    if (auto* s = r.get()) s->Play();
}
void Show(const engine::Ref<engine::GameObject>& r, bool on) {
    if (auto* go = r.get()) go->SetActive(on);
}
void Write(const engine::Ref<engine::Label>& r, int value) {
    if (auto* l = r.get()) l->SetText(std::to_string(value));
}
bool Touch(const RectTransform& a, const RectTransform& b) { return Utils::StaticUtils::RectsIntersect(a, b); }
}  // namespace

void ArcadeMachine::Start() {
    _gameStarted = _gameOver = _canStartGame = false;
    _score = 0;
    _idleScoreTimer = _passengerSpawnTimer = _carSpawnTimer = 0.f;
    if (auto* road = roadObj.get()) _roadRectTransform = road->GetComponent<RectTransform>();
    if (auto* bus = trolleybusObj.get()) _trolleybusRectTransform = bus->GetComponent<RectTransform>();
    // Read before anything has moved; ResetGame and MoveRoad put the rectangles back to these
    // positions.
    if (auto* r = _roadRectTransform.get()) _initialRoadPosition = r->anchoredPosition();
    if (auto* r = _trolleybusRectTransform.get()) _initialTrolleybusPosition = r->anchoredPosition();
    SetInitialPace();
    // Dropped again when the cabinet goes.
    if (auto* localization = engine::LiveInstance(localizationManagerSocket))
        localization->OnLocaleChanged().AddFor(this, [this] { ScoresPutNumbers(); });
    StartCoroutine(ScoresPutNumbersWithDelay());
}

void ArcadeMachine::SetInitialPace() {
    _roadMoveSpeed = initialRoadMoveSpeed;
    _passengerSpawnInterval = initialPassengerSpawnInterval;
    _carSpawnInterval = initialCarSpawnInterval;
}

// --- Using the cabinet ----------------------------------------------------------------------

void ArcadeMachine::Interact(engine::GameObject* interactor) {
    // Using the cabinet only restarts the start delay and the pace, then asks the hub manager to
    // switch to it. Input and spawns stay off until ActivateInteraction sets _inInteraction.
    _interactor = interactor;
    _canStartGame = false;
    _canStartGameTimer = 0.f;
    SetInitialPace();
    if (IHubManager* hub = engine::LiveInstance(hubManagerSocket)) hub->ActivateHubObjectState(this);
}

void ArcadeMachine::ActivateInteraction(engine::GameObject* interactor) {
    RaiseCamera();
    _interactor = interactor;
    _inInteraction = true;
    Play(interactSound);
}

// Leaving during a game ends it, so the best score counts it.
void ArcadeMachine::DeactivateInteraction() {
    LowerCamera();
    _interactor.reset();
    _inInteraction = false;
    if (auto* r = radio.get()) r->PlayMusicTemp();
    Play(stopInteractSound);
    // The check on _gameOver keeps a game that has already ended from being ended and saved again.
    // ResetGame then waits until the cabinet is used again, as Update returns early without a
    // player.
    if (_gameStarted && !_gameOver) GameOver();
}

// --- The save file ------------------------------------------------------------------------

void ArcadeMachine::LoadData(const DataPersistance::GameData& data) { _highscore = data.Arcade8bitHighscore; }

// The best score too: a restart puts the score back to 0 before any save.
void ArcadeMachine::SaveData(DataPersistance::GameData& data) {
    // Taking the largest of the three means a save can never lower the stored best score, and a
    // score still in play counts.
    data.Arcade8bitHighscore = std::max({data.Arcade8bitHighscore, _score, _highscore});
}

// --- Scores -------------------------------------------------------------------------------

void ArcadeMachine::AddToScore(int amount) {
    _score += amount;
    WriteScore();
}

void ArcadeMachine::ScoresPutNumbers() { StartCoroutine(ScoresPutNumbersWithDelay()); }

// The scores are read after the half second, so the labels get the values of that moment and not
// those at the call.
engine::Routine ArcadeMachine::ScoresPutNumbersWithDelay() {
    co_await engine::WaitForSeconds(0.5f);
    WriteScores();
}

void ArcadeMachine::WriteScore() { Write(scoreTMP, _score); }

void ArcadeMachine::WriteScores() {
    Write(scoreTMP, _score);
    Write(gameOverScoreTMP, _score);
    Write(gameOverHighscoreTMP, _highscore);
    Write(startGameHighscoreTMP, _highscore);
}

// --- Flow ---------------------------------------------------------------------------------

void ArcadeMachine::GameOver() {
    // Raised before the delayed label write and the save, since both use it.
    _highscore = std::max(_highscore, _score);
    _canStartGame = false;
    _canStartGameTimer = 0.f;
    Show(gameOverPanel, true);
    StartCoroutine(ScoresPutNumbersWithDelay());
    // Set before the save; from here FixedUpdate stops and Update only waits for a restart press.
    _gameOver = true;
    Play(gameOverSound);
    if (auto* m = music.get()) m->Stop();
    // Neither the routes book nor the endless table saves on leaving the hub.
    if (auto* save = engine::LiveInstance(dataPersistanceManagerSocket)) save->SaveGame();
}

void ArcadeMachine::ResetGame() {
    // Goes back to the start panel, not into a new game: the delay runs again from 0 and a second
    // press is needed.
    _gameStarted = _gameOver = _canStartGame = false;
    _canStartGameTimer = 0.f;
    Show(startGamePanel, true);
    Show(gameOverPanel, false);
    SetInitialPace();
    _score = 0;
    _idleScoreTimer = _passengerSpawnTimer = _carSpawnTimer = 0.f;
    if (auto* r = _trolleybusRectTransform.get()) r->SetAnchoredPosition(_initialTrolleybusPosition);
    if (auto* r = _roadRectTransform.get()) r->SetAnchoredPosition(_initialRoadPosition);
    // The spawned objects are destroyed along with their references; with the lists merely cleared
    // they would stay on the screen, out of MoveDown's reach.
    for (auto* list : {&_passengersRectTransforms, &_carsRectTransforms}) {
        for (auto& ref : *list)
            if (auto* r = ref.get()) engine::Destroy(&r->gameObject());
        list->clear();
    }
    StartCoroutine(ScoresPutNumbersWithDelay());
}

bool ArcadeMachine::StartTimerReady(float t) {
    // Once ready it stays ready until Interact, GameOver or ResetGame clears the flag and the
    // timer together.
    if (_canStartGame) return true;
    _canStartGameTimer += t;
    if (_canStartGameTimer >= kStartDelay) _canStartGame = true;
    return _canStartGame;
}

bool ArcadeMachine::StartPressed() const {
    // Only a press in this very frame counts, so a key held down since before the delay ended
    // starts nothing.
    return engine::InputSystem::Get().AnyButtonPressedThisFrame(cancelInteractionAction.action());
}

// --- Each frame ---------------------------------------------------------------------------

void ArcadeMachine::Update() {
    if (!_inInteraction || Menus::PauseMenu::IsPaused) return;
    const float t = engine::Time::deltaTime;
    if (_gameOver) {
        // The timer has to come first: && skips its right side, so with the order swapped time
        // would count only in frames with a press.
        if (StartTimerReady(t) && StartPressed()) {
            _gameOver = false;
            ResetGame();
        }
        return;
    }
    if (_gameStarted) {
        _passengerSpawnTimer += t;
        if (_passengerSpawnTimer >= _passengerSpawnInterval) {
            // Starting again from 0 drops the overshoot, so a long frame spawns one passenger at
            // most.
            _passengerSpawnTimer = 0.f;
            Spawn(passengerPrefab, passengerSpawnLocations, _passengersRectTransforms);
            // With the default values the interval goes 2, 1.95, 1.9 and so on, and reaches its
            // floor of 0.8 after about 24 spawns.
            _passengerSpawnInterval =
                std::max(minPassengerSpawnInterval, _passengerSpawnInterval - passengerSpawnIntervalDecrement);
        }
        _carSpawnTimer += t;
        if (_carSpawnTimer >= _carSpawnInterval) {
            _carSpawnTimer = 0.f;
            Spawn(carPrefab, carSpawnLocations, _carsRectTransforms);
            _carSpawnInterval = std::max(minCarSpawnInterval, _carSpawnInterval - carSpawnIntervalDecrement);
        }
        _idleScoreTimer += t;
        if (_idleScoreTimer >= idleScoreInterval) {
            _idleScoreTimer = 0.f;
            AddToScore(idleScoreAmount);
        }
        // By default this gains 2 units per second each second, so going from 100 to the limit of
        // 300 takes about 100 seconds of play.
        _roadMoveSpeed = std::min(maxRoadMoveSpeed, _roadMoveSpeed + roadMoveSpeedIncrement * t);
        return;
    }
    if (StartTimerReady(t) && StartPressed()) {
        // The score, timers and lists are not touched here; Start or ResetGame has already emptied
        // them.
        _gameStarted = true;
        Show(startGamePanel, false);
        Play(startGameSound);
        Play(music);
        // The radio stays stopped through game over and restarts; DeactivateInteraction turns it
        // on again.
        if (auto* r = radio.get()) r->StopMusicTemp();
    }
}

void ArcadeMachine::Spawn(const std::function<engine::GameObject*(engine::Transform*)>& prefab,
                          const std::vector<engine::Ref<engine::Transform>>& locations,
                          std::vector<engine::Ref<RectTransform>>& into) {
    // Nothing is made without a prefab or a spawn location; this also keeps the random index below
    // from being drawn for an empty list.
    if (!prefab || locations.empty()) return;
    RectTransform* parent = objectsParentRectTransform.get();
    engine::Transform* at = locations[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(locations.size())))].get();
    engine::GameObject* go = prefab(parent ? &parent->transform() : nullptr);
    if (!go) return;
    engine::Transform& tr = go->transform();
    // A null location leaves the new object where the prefab function put it.
    if (at) tr.SetPosition(at->position());
    tr.SetLocalRotation(engine::Quaternion(1.f, 0.f, 0.f, 0.f));
    tr.SetLocalScale(Vector3(1.f));
    // Movement, touches and ResetGame all work from this list, so an object takes part in the game
    // only through its rectangle here.
    if (auto* rect = go->GetComponent<RectTransform>()) into.emplace_back(rect);
}

// --- Each physics step ------------------------------------------------------------------------

void ArcadeMachine::FixedUpdate() {
    if (Menus::PauseMenu::IsPaused || _gameOver) return;
    const float dt = engine::Time::fixedDeltaTime;
    // Runs before the interaction check, so the road also scrolls behind the start panel and while
    // nobody is at the cabinet.
    MoveRoad(dt);
    if (!_inInteraction || !_gameStarted) return;
    MovePassengers(dt);
    MoveCars(dt);
    // Passengers are collected before cars are tested, so one touching both the trolleybus and a
    // car still scores.
    CheckForPassengerCollision();
    CheckForCarsCollision();
    MoveTrolleybus(dt);
}

void ArcadeMachine::MoveRoad(float dt) {
    RectTransform* road = _roadRectTransform.get();
    if (!road) return;
    Vector2 p = road->anchoredPosition();
    p.y -= _roadMoveSpeed * dt;
    // The road jumps back to its first position once it has moved down to the mirrored height:
    // from y = 500 it runs to -500 and starts over at 500.
    road->SetAnchoredPosition(p.y <= -_initialRoadPosition.y ? _initialRoadPosition : p);
}

// The index moves on only when an entry is kept, because erasing brings the next one into the same
// place. Entries whose object is gone are dropped here too.
void ArcadeMachine::MoveDown(std::vector<engine::Ref<RectTransform>>& list, float dt, bool withCarSpeed) {
    const float screenHeight = canvasRectTransform ? canvasRectTransform->rect().height : 0.f;
    for (std::size_t i = 0; i < list.size();) {
        RectTransform* r = list[i].get();
        if (!r) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Cars draw their extra speed anew in each step, so their pace varies along the way; with
        // the defaults it is 20 to 80 above the road's.
        const float speed =
            _roadMoveSpeed + (withCarSpeed ? engine::Random::Range(carMinSpeedIncrease, carMaxSpeedIncrease) : 0.f);
        Vector2 p = r->anchoredPosition();
        p.y -= speed * dt;
        r->SetAnchoredPosition(p);
        // With a screen height of 600 and a rectangle 50 high, the object goes once y is -650 or
        // less.
        if (p.y + r->rect().height <= -screenHeight) {
            engine::Destroy(&r->gameObject());
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void ArcadeMachine::MovePassengers(float dt) { MoveDown(_passengersRectTransforms, dt, false); }
void ArcadeMachine::MoveCars(float dt) { MoveDown(_carsRectTransforms, dt, true); }

void ArcadeMachine::CheckForPassengerCollision() {
    RectTransform* bus = _trolleybusRectTransform.get();
    if (!bus) return;
    for (std::size_t i = 0; i < _passengersRectTransforms.size();) {
        RectTransform* p = _passengersRectTransforms[i].get();
        if (p && Touch(*p, *bus)) {
            engine::Destroy(&p->gameObject());
            // Erased in the same step as the collection, so a passenger can't score twice.
            _passengersRectTransforms.erase(_passengersRectTransforms.begin() + static_cast<std::ptrdiff_t>(i));
            AddToScore(passengerCollectScoreAmount);
            Play(collectPassengerSound);
            continue;
        }
        // Null entries are stepped over here; MoveDown clears them out.
        ++i;
    }
}

// Every car that touches the trolleybus goes, but the game ends once however many touch it in
// the step (a second game over would sound twice and save twice).
void ArcadeMachine::CheckForCarsCollision() {
    RectTransform* bus = _trolleybusRectTransform.get();
    if (!bus) return;
    for (std::size_t i = 0; i < _carsRectTransforms.size();) {
        RectTransform* car = _carsRectTransforms[i].get();
        if (!car) {
            _carsRectTransforms.erase(_carsRectTransforms.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Tested before the passenger loop but acted on after it, so a car that hits the
        // trolleybus still removes the passengers it touches.
        const bool hit = Touch(*car, *bus);
        for (std::size_t k = 0; k < _passengersRectTransforms.size();) {
            RectTransform* p = _passengersRectTransforms[k].get();
            if (p && Touch(*p, *car)) {
                engine::Destroy(&p->gameObject());
                _passengersRectTransforms.erase(_passengersRectTransforms.begin() + static_cast<std::ptrdiff_t>(k));
                Play(passengerHitByCarSound);
                continue;
            }
            ++k;
        }
        if (hit) {
            engine::Destroy(&car->gameObject());
            _carsRectTransforms.erase(_carsRectTransforms.begin() + static_cast<std::ptrdiff_t>(i));
            Play(trolleybusHitByCarSound);
            if (!_gameOver) GameOver();
            continue;
        }
        ++i;
    }
}

void ArcadeMachine::MoveTrolleybus(float dt) {
    RectTransform* bus = _trolleybusRectTransform.get();
    RectTransform* area = trolleybusMoveRectTransform.get();
    // Without the move area there are no bounds to clamp to, so the trolleybus stays put.
    if (!bus || !area) return;
    const Vector2 v = moveTrolleybusAction ? moveTrolleybusAction->ReadValue<Vector2>() : Vector2(0.f);
    const Vector2 at = bus->anchoredPosition();
    // At full input and 200 units per second, a 0.02 second step moves it 4 units before the clamp
    // to the area.
    Vector3 next = Vector3(at.x, at.y, 0.f) + Vector3(v.x, v.y, 0.f) * moveTrolleybusSpeed * dt;
    next = Utils::StaticUtils::ClampToRect(next, *bus, *area);
    bus->SetAnchoredPosition({next.x, next.y});
}

}  // namespace Hub
