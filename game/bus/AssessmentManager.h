#pragma once
// Grades a shift: keeps a maximum and a current score moved by the crowd's events, adds the
// money-goal bonus at the end, awards a grade against five thresholds, unlocks the route's
// device reward of every grade reached, fills the results labels and stores the grade and the
// score of the route's shift in the save record. Grading is per shift: a scene's night shift
// and a revived shift are graded again at their own end.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Routine.h"
#include "game/frame/IAssessmentManager.h"
#include "game/frame/IControllerManager.h"
#include "game/frame/IDataPersistance.h"
#include "game/frame/IDataPersistanceManager.h"
#include "game/frame/IMoneyManager.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/IPuttablesManager.h"
#include "game/frame/ISuddenRulesManager.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine
namespace Routes {
class Route;
}
namespace Passengers {
class Passenger;
}

namespace Routes::Assessment {

class AssessmentBar;

class AssessmentManager : public engine::Component,
                          public IAssessmentManager,
                          public DataPersistance::IDataPersistance {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("assessmentManagerSocket", assessmentManagerSocket);
        r.Need("passengersManagerSocket", passengersManagerSocket);
        r.Need("moneyManagerSocket", moneyManagerSocket);
        r.Need("route", route);
        r.Need("resultsPanel", resultsPanel);
        if (isEndless) r.Need("endlessAssessmentBar", endlessAssessmentBar);
        else r.Need("assessmentBar", assessmentBar);
    }

    std::shared_ptr<AssessmentManagerSocket> assessmentManagerSocket;
    std::shared_ptr<Hub::PuttablesManagerSocket> puttablesManagerSocket;
    std::shared_ptr<SuddenRules::SuddenRulesManagerSocket> suddenRulesManagerSocket;
    std::shared_ptr<DataPersistance::DataPersistanceManagerSocket> dataPersistanceManagerSocket;
    std::shared_ptr<Passengers::PassengersManagerSocket> passengersManagerSocket;
    std::shared_ptr<Controllers::ControllerManagerSocket> controllerManagerSocket;
    std::shared_ptr<Player::MoneyManagerSocket> moneyManagerSocket;

    /// When cleared the grading registers and subscribes to nothing.
    bool enableAssessment = true;
    std::shared_ptr<const Route> route;
    bool isTutorial = false;
    bool isEndless = false;
    bool isNight = false;

    float eThresholdFractionValue = 0.2f, dThresholdFractionValue = 0.4f, cThresholdFractionValue = 0.6f,
          bThresholdFractionValue = 0.8f, aThresholdFractionValue = 0.9f;
    float passengerManageScore = 1.f;
    float passengerFightScore = 1.f;
    float passengerSuddenRuleScore = 1.f;
    float perRuleViolatorInBusScore = 1.f;
    float moneyGoalAchievedScorePercentage = 0.2f;

    engine::Ref<AssessmentBar> assessmentBar;
    engine::Ref<AssessmentBar> endlessAssessmentBar;
    /// Shown when the shift has been graded; its proceed button hides it again.
    engine::Ref<engine::GameObject> resultsPanel;

    engine::Ref<engine::Label> legalPassengersServedTMP, scammersKickedOutTMP, rulebreakersKickedOutTMP,
        rulebreakersNoticedTMP, fightsWonTMP, inspectorAttacksAvoidedTMP, moneyGoalTMP;
    engine::Ref<engine::Label> endlessLegalPassengersServedTMP, endlessScammersKickedOutTMP,
        endlessRulebreakersKickedOutTMP, endlessRulebreakersNoticedTMP, endlessFightsWonTMP,
        endlessInspectorAttacksAvoidedTMP;

    void Awake() override;
    void Start() override;

    // IAssessmentManager.
    bool IsEndless() const override { return isEndless; }
    bool IsNight() const override;
    /// 1 when the maximum is 0: a shift with nothing to deal with is a full score.
    float ScorePercentage() const override;
    char Note() const override { return _note; }
    bool IsAssessed() const override { return _isAssessed; }
    void IncreaseMaxScoreWithoutMoneyGoal(float score) override;
    void IncreaseCurrentScoreWithoutMoneyGoal(float score) override;
    void DeductRuleViolatorsPenalty() override;
    void InitializeAssessment(bool isGameWon, bool artificialMaxScore) override;
    /// Does nothing: the grading shows no periodic bar.
    void ShowPeriodicAssessmentBarAfterTime() override {}
    void SetMaxScore() override;

    /// The results panel's proceed button.
    void OnProceedClicked();
    bool ProceedClicked() const { return _proceedClicked; }
    void SetNotesThresholdValues();
    engine::Routine SetCounters();
    /// The colour code of a results line's ratio; none is used.
    std::string GetColorHashByRatio(float ratio) const { (void)ratio; return {}; }
    /// Clears the scores and counters and the graded flag for a new shift in this scene.
    void ResetForNewShift();
    /// A revive: the shift goes on and is graded again at its next end.
    void ClearAssessed() { _isAssessed = false; }

    void LoadData(const DataPersistance::GameData& data) override { (void)data; }
    void SaveData(DataPersistance::GameData& data) override;

    /// Grades from worst to best.
    static int NoteRank(char note);

    float MaxScore() const { return _maxScore; }
    float CurrentScore() const { return _currentScore; }
    float MaxScoreWithoutMoneyGoal() const { return _maxScoreWithoutMoneyGoal; }
    int RuleViolatorsNoticedAtStops() const { return _suddenRuleViolatorsNoticedAtStops; }
    int LegalPassengersServed() const { return _legalPassengersServed; }
    int TotalLegalPassengers() const { return _totalLegalPassengers; }
    int TotalInspectorVisits() const { return _totalInspectorVisits; }
    int InspectorAttacks() const { return _inspectorAttacks; }

private:
    void SetMax(float m);
    void SetCurrent(float c);
    void Subscribe();
    void UnlockReward(char note);
    void DriveBars();

    void OnEnteredBus(Passengers::Passenger* p);
    void OnBecomeSuddenRuleViolator(Passengers::Passenger* p);
    void OnNonScammerKickedOut(Passengers::Passenger* p);
    void OnScammerWasServed(Passengers::Passenger* p);
    void OnSuddenRuleViolatorKickedOut(Passengers::Passenger* p);
    void OnWonFight(Passengers::Passenger* p);
    void OnLostFight();
    void OnBecomeLegal(Passengers::Passenger* p);
    void OnScammerKickedOut(Passengers::Passenger* p);
    void OnPassengerWasServed(Passengers::Passenger* p);
    void OnControllerEnteredBus();
    void OnControllerFollowPlayer();

    float _maxScoreWithoutMoneyGoal = 0.f, _maxScore = 0.f;
    float _currentScoreWithoutMoneyGoal = 0.f, _currentScore = 0.f;
    float _eThresholdValue = 0.f, _dThresholdValue = 0.f, _cThresholdValue = 0.f, _bThresholdValue = 0.f,
          _aThresholdValue = 0.f;
    char _note = 'F';
    bool _isAssessed = false;
    bool _gradedNight = false;
    bool _moneyGoalAchieved = false;
    bool _proceedClicked = false;
    int _totalLegalPassengers = 0, _legalPassengersServed = 0, _totalScammers = 0,
        _scammersKickedOutWithoutServing = 0, _totalSuddenRuleViolators = 0, _suddenRuleViolatorsKickedOut = 0,
        _suddenRuleViolatorsNoticedAtStops = 0, _totalFights = 0, _fightsWon = 0, _totalInspectorVisits = 0,
        _inspectorAttacks = 0;
    // The label texts as the scene made them: each grading fills these templates afresh.
    struct Templates {
        std::string served, scammers, ruleKicked, ruleNoticed, fights, inspector, moneyGoal;
    } _templates, _endlessTemplates;
};

}  // namespace Routes::Assessment
