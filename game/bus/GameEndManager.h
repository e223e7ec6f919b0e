#pragma once
// Ends a shift once. A won day shift turns into the night shift of the same scene (and, until the
// player has rated the game, brings the rating prompt over the change-shift panel); a won night
// shift counts a completed route; a loss ends the shift caught or to an angry crowd. While
// `IsGameEnd` is set the bus does not leave a stop and the route driver checks no discontent.

#include <memory>

#include "engine/core/Component.h"
#include "game/frame/IAssessmentManager.h"
#include "game/frame/IDataPersistanceManager.h"
#include "game/frame/IEndlessManager.h"
#include "game/frame/IGameEndMenu.h"
#include "game/frame/IGameEndManager.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/IStatsManager.h"

namespace GameEnd {

class GameEndManager : public engine::Component, public IGameEndManager {
public:
    std::shared_ptr<GameEndManagerSocket> gameEndManagerSocket;
    std::shared_ptr<Passengers::PassengersManagerSocket> passengerManagerSocket;
    std::shared_ptr<Stats::StatsManagerSocket> statsManagerSocket;
    /// Set in the endless scene: the end of the shift ends the run, which is graded and stored.
    std::shared_ptr<Endless::EndlessManagerSocket> endlessManagerSocket;
    std::shared_ptr<Routes::Assessment::AssessmentManagerSocket> assessmentManagerSocket;
    std::shared_ptr<DataPersistance::DataPersistanceManagerSocket> dataPersistanceManagerSocket;
    /// The day report and the lost-shift panel.
    engine::Ref<Menus::IGameEndMenu> gameEndMenu;

    static inline bool IsGameEnd = false;

    void Awake() override;
    void OnDestroy() override;

    /// Whether the end that set IsGameEnd was a win (a won night shift); false before any end.
    bool EndedWon() const { return _endedWon; }

    void EndGame(bool isWon, bool artificialMaxScore) override;
    void EndGameAngry(bool isWon, bool artificialMaxScore) override;
    void EndGameTut(bool isWon, bool artificialMaxScore) override;
    void EndTutorial() override;
    /// The change to the night shift, through the day-end menu.
    void ChangeShift();

private:
    enum class Kind { Ordinary, Angry, Tutorial };
    void End(Kind kind, bool isWon, bool artificialMaxScore);
    Passengers::IPassengersManager* Crowd() const;
    void FinishEndlessRun();
    void HoldForRating();

    bool _endedWon = false;
};

}  // namespace GameEnd
