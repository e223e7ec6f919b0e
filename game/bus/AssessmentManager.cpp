/*
 * Turns passenger, fight and inspector events into a running maximum and current score, where a
 * mistake costs points by raising the maximum, not by lowering the current score. Start saves the
 * label templates, clears the counters and then subscribes the handlers. InitializeAssessment
 * closes the shift: it derives the final scores from the pair kept without the money bonus, picks
 * the grade, starts the bar and the counter labels, and requests a save. SaveData writes only once
 * a shift has been graded.
 */
#include "game/bus/AssessmentManager.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "game/bus/AssessmentBar.h"
#include "game/bus/Route.h"
#include "game/frame/GameData.h"
#include "game/frame/GameManager.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengersManager.h"

namespace Routes::Assessment {

namespace {

// Nothing to deal with counts as a full ratio, which also avoids dividing by zero.
float Ratio(int a, int b) { return b == 0 ? 1.f : static_cast<float>(a) / static_cast<float>(b); }

std::string TextOf(const engine::Ref<engine::Label>& label) {
    const engine::Label* l = label.get();
    return l ? l->text() : std::string();
}

// The colour is always the first format argument and the two numbers follow, so a label's template
// has to keep that order.
void Fill(const engine::Ref<engine::Label>& label, const std::string& templ, const std::string& colour,
          const engine::FormatArg& a, const engine::FormatArg& b) {
    if (engine::Label* l = label.get()) l->SetText(engine::Format(templ, colour, a, b));
}

// The passenger lost its fight with the conductor: it lies knocked out without having won.
bool LostItsFight(const Passengers::Passenger& p) { return p.IsKnockedOut() && !p.HasWonFight(); }

}  // namespace

int AssessmentManager::NoteRank(char note) {
    static constexpr char kOrder[] = {'F', 'E', 'D', 'C', 'B', 'A', 'S'};
    for (int i = 0; i < 7; ++i)
        if (kOrder[i] == note) return i;
    // Ranks below 'F', so an unknown stored character never blocks a new grade.
    return -1;
}

void AssessmentManager::Awake() {
    if (enableAssessment && assessmentManagerSocket)
        assessmentManagerSocket->Instance = engine::Ref<IAssessmentManager>(this);
}

void AssessmentManager::Start() {
    if (!enableAssessment) return;
    // Read before any grading, because Fill overwrites the label text and the placeholders would
    // be lost for the next shift.
    _templates = {TextOf(legalPassengersServedTMP), TextOf(scammersKickedOutTMP), TextOf(rulebreakersKickedOutTMP),
                  TextOf(rulebreakersNoticedTMP),   TextOf(fightsWonTMP),         TextOf(inspectorAttacksAvoidedTMP),
                  TextOf(moneyGoalTMP)};
    _endlessTemplates = {TextOf(endlessLegalPassengersServedTMP), TextOf(endlessScammersKickedOutTMP),
                         TextOf(endlessRulebreakersKickedOutTMP), TextOf(endlessRulebreakersNoticedTMP),
                         TextOf(endlessFightsWonTMP),             TextOf(endlessInspectorAttacksAvoidedTMP),
                         {}};
    ResetForNewShift();
    Subscribe();
}

// The graded shift, the money-goal result and the proceed flag are left alone here, as
// InitializeAssessment sets them again.
void AssessmentManager::ResetForNewShift() {
    SetMax(0.f);
    SetCurrent(0.f);
    _totalLegalPassengers = _legalPassengersServed = _totalScammers = _scammersKickedOutWithoutServing = 0;
    _totalSuddenRuleViolators = _suddenRuleViolatorsKickedOut = _suddenRuleViolatorsNoticedAtStops = 0;
    _totalFights = _fightsWon = _totalInspectorVisits = _inspectorAttacks = 0;
    _isAssessed = false;
    _note = 'F';
}

void AssessmentManager::Subscribe() {
    // The events belong to the concrete class, not to the interface the socket gives; if the cast
    // yields null, no crowd event is subscribed.
    auto* crowd = dynamic_cast<Passengers::PassengersManager*>(engine::LiveInstance(passengersManagerSocket));
    if (crowd) {
        crowd->OnPassengerEnteredBus.Add(this, &AssessmentManager::OnEnteredBus);
        crowd->OnBecomeSuddenRuleViolator.Add(this, &AssessmentManager::OnBecomeSuddenRuleViolator);
        crowd->OnNonScammerKickedOut.Add(this, &AssessmentManager::OnNonScammerKickedOut);
        crowd->OnScammerWasServed.Add(this, &AssessmentManager::OnScammerWasServed);
        crowd->OnSuddenRuleViolatorKickedOut.Add(this, &AssessmentManager::OnSuddenRuleViolatorKickedOut);
        crowd->OnWonFight.Add(this, &AssessmentManager::OnWonFight);
        crowd->OnLostFight().Add(this, &AssessmentManager::OnLostFight);
        crowd->OnBecomeLegal.Add(this, &AssessmentManager::OnBecomeLegal);
        crowd->OnScammerKickedOut.Add(this, &AssessmentManager::OnScammerKickedOut);
        crowd->OnPassengerWasServed.Add(this, &AssessmentManager::OnPassengerWasServed);
    }
    if (auto* inspectors = engine::LiveInstance(controllerManagerSocket))
        inspectors->OnControllerEnteredBus().Add(this, &AssessmentManager::OnControllerEnteredBus);
}

// Both fields move together, so outside a grading the two maxima are equal. A score change after a
// grading, as in a revived shift, starts from the value without the bonus and so drops the bonus
// until the next grading.
void AssessmentManager::SetMax(float m) { _maxScoreWithoutMoneyGoal = _maxScore = m; }
void AssessmentManager::SetCurrent(float c) { _currentScoreWithoutMoneyGoal = _currentScore = c; }

bool AssessmentManager::IsNight() const {
    const Frame::GameManager* gm = Frame::GameManager::instance.get();
    return isNight || (gm && gm->shift == Frame::shift::Night);
}

float AssessmentManager::ScorePercentage() const { return _maxScore == 0.f ? 1.f : _currentScore / _maxScore; }

void AssessmentManager::IncreaseMaxScoreWithoutMoneyGoal(float score) { SetMax(_maxScoreWithoutMoneyGoal + score); }
void AssessmentManager::IncreaseCurrentScoreWithoutMoneyGoal(float score) {
    SetCurrent(_currentScoreWithoutMoneyGoal + score);
}

// The penalty raises the maximum by the number of violators on board: with 3 of them at 1 point
// each, 7 of 10 becomes 7 of 13, about 0.54. Each call counts the violators anew, so one who stays
// on board can be counted more than once.
void AssessmentManager::DeductRuleViolatorsPenalty() {
    auto* rules = engine::LiveInstance(suddenRulesManagerSocket);
    if (!rules) return;
    const int n = rules->GetTotalRuleViolatorsAmount();
    IncreaseMaxScoreWithoutMoneyGoal(perRuleViolatorInBusScore * static_cast<float>(n));
    _suddenRuleViolatorsNoticedAtStops += n;
}

// Raises the current score to the maximum; the maximum itself stays as it is.
void AssessmentManager::SetMaxScore() { SetCurrent(_maxScoreWithoutMoneyGoal); }

// Needs the final _maxScore, bonus included, so InitializeAssessment calls it after setting that.
void AssessmentManager::SetNotesThresholdValues() {
    _eThresholdValue = eThresholdFractionValue * _maxScore;
    _dThresholdValue = dThresholdFractionValue * _maxScore;
    _cThresholdValue = cThresholdFractionValue * _maxScore;
    _bThresholdValue = bThresholdFractionValue * _maxScore;
    _aThresholdValue = aThresholdFractionValue * _maxScore;
}

void AssessmentManager::UnlockReward(char note) {
    if (!route) return;
    const auto rewards = IsNight() ? route->NightNotesPuttableDatas() : route->NotesPuttableDatas();
    auto it = rewards.find(std::string(1, note));
    if (it == rewards.end() || it->second.empty()) return;  // a missing reward unlocks nothing
    if (auto* devices = engine::LiveInstance(puttablesManagerSocket))
        devices->UnlockPuttable(it->second);
}

void AssessmentManager::InitializeAssessment(bool isGameWon, bool artificialMaxScore) {
    // Starting from the values without the bonus keeps a second grading from adding the bonus
    // twice.
    const float m = _maxScoreWithoutMoneyGoal;
    const float c = _currentScoreWithoutMoneyGoal;
    _moneyGoalAchieved = false;
    // A granted full score leaves the bonus out of both sides and marks the money goal as not
    // achieved.
    if (artificialMaxScore) {
        _currentScoreWithoutMoneyGoal = _currentScore = m;
        _maxScore = m;
    } else {
        // The bonus enters the maximum whether or not it was earned. With 9 of 10 points and a
        // bonus of 0.2, the maximum is 12: an achieved goal gives 11 and an 'A' (from 10.8), a
        // missed one stays at 9 and gives a 'C' (from 7.2).
        _maxScore = m + m * moneyGoalAchievedScorePercentage;
        const auto* money = engine::LiveInstance(moneyManagerSocket);
        _moneyGoalAchieved = money && money->WasMoneyGoalAchieved();
        _currentScore = _moneyGoalAchieved ? m * moneyGoalAchievedScorePercentage + c : c;
    }
    SetNotesThresholdValues();
    // Cut to exactly the maximum, so both the 'S' step below and the bar's equality test hold.
    if (_currentScore > _maxScore) _currentScore = _maxScore;
    _note = 'F';
    // Kept for the bar and the save, so both use the shift that was graded even if the game's
    // shift changes later.
    _gradedNight = IsNight();
    // A lost or endless shift keeps 'F' and unlocks nothing.
    if (isGameWon && !isEndless) {
        const float s = _maxScore == 0.f ? 1.f : _currentScore;  // nothing to deal with: full marks
        const float top = _maxScore == 0.f ? 1.f : _maxScore;
        const std::pair<float, char> steps[] = {{_eThresholdValue, 'E'}, {_dThresholdValue, 'D'},
                                                {_cThresholdValue, 'C'}, {_bThresholdValue, 'B'},
                                                {_aThresholdValue, 'A'}, {top, 'S'}};
        // Every step reached unlocks its reward and the last one reached becomes the grade: 7 of
        // 10 unlocks 'E', 'D' and 'C' and ends on 'C'.
        for (const auto& [threshold, note] : steps)
            if (s >= threshold) {
                UnlockReward(note);
                _note = note;
            }
    }
    // Has to be set before SaveGame is called, since SaveData writes nothing without it.
    _isAssessed = true;
    // Cleared at each grading, so a click from an earlier shift does not count for this one.
    _proceedClicked = false;
    if (engine::GameObject* panel = resultsPanel.get()) panel->SetActive(true);
    // Comes after the unlocking above, because the bar asks which devices are unlocked when it
    // colours the reward icons.
    DriveBars();
    StartCoroutine(SetCounters());
    if (auto* save = engine::LiveInstance(dataPersistanceManagerSocket))
        save->SaveGame();
}

void AssessmentManager::OnProceedClicked() {
    _proceedClicked = true;
    if (engine::GameObject* panel = resultsPanel.get()) panel->SetActive(false);
}

void AssessmentManager::DriveBars() {
    AssessmentBar* bar = (isEndless ? endlessAssessmentBar : assessmentBar).get();
    if (!bar) return;
    // The order matters: the thresholds must be known before the value moves, and
    // SetNotesPuttables resets the icon colours that the moving value then turns white.
    bar->InitializeThresholds(_maxScore, _eThresholdValue, _dThresholdValue, _cThresholdValue, _bThresholdValue,
                              _aThresholdValue);
    if (route) bar->SetNotesPuttables(_gradedNight ? route->NightNotesPuttableDatas() : route->NotesPuttableDatas());
    bar->StartCoroutine(bar->ChangeValueSmoothly(_maxScore == 0.f ? 0.f : _currentScore, false));
}

engine::Routine AssessmentManager::SetCounters() {
    co_await engine::WaitForSeconds(0.5f);
    const bool endless = isEndless;
    const Templates& t = endless ? _endlessTemplates : _templates;
    auto colour = [this](float r) { return GetColorHashByRatio(r); };
    const int avoided = _totalInspectorVisits - _inspectorAttacks;
    // Half a point of ratio is lost per noticed violator and total violator: 3 noticed with 2 in
    // total gives 1 - 3/4 = 0.25. Repeated counts at stops can take it below 0.
    const float noticed =
        _totalSuddenRuleViolators == 0 ? 1.f
                                       : 1.f - static_cast<float>(_suddenRuleViolatorsNoticedAtStops) /
                                                   (2.f * static_cast<float>(_totalSuddenRuleViolators));
    Fill(endless ? endlessLegalPassengersServedTMP : legalPassengersServedTMP, t.served,
         colour(Ratio(_legalPassengersServed, _totalLegalPassengers)), _legalPassengersServed, _totalLegalPassengers);
    Fill(endless ? endlessScammersKickedOutTMP : scammersKickedOutTMP, t.scammers,
         colour(Ratio(_scammersKickedOutWithoutServing, _totalScammers)), _scammersKickedOutWithoutServing,
         _totalScammers);
    Fill(endless ? endlessRulebreakersKickedOutTMP : rulebreakersKickedOutTMP, t.ruleKicked,
         colour(Ratio(_suddenRuleViolatorsKickedOut, _totalSuddenRuleViolators)), _suddenRuleViolatorsKickedOut,
         _totalSuddenRuleViolators);
    Fill(endless ? endlessRulebreakersNoticedTMP : rulebreakersNoticedTMP, t.ruleNoticed, colour(noticed),
         _suddenRuleViolatorsNoticedAtStops, std::string());
    Fill(endless ? endlessFightsWonTMP : fightsWonTMP, t.fights, colour(Ratio(_fightsWon, _totalFights)), _fightsWon,
         _totalFights);
    Fill(endless ? endlessInspectorAttacksAvoidedTMP : inspectorAttacksAvoidedTMP, t.inspector,
         colour(Ratio(avoided, _totalInspectorVisits)), avoided, _totalInspectorVisits);
    // Endless mode has no money-goal label. This template takes the result as its only argument,
    // without a colour.
    if (!endless)
        if (engine::Label* l = moneyGoalTMP.get())
            l->SetText(engine::Format(t.moneyGoal, _moneyGoalAchieved ? "True" : "False"));
}

void AssessmentManager::SaveData(DataPersistance::GameData& data) {
    if (isEndless || isTutorial || !_isAssessed || !route) return;
    const int k = route->sceneId;
    auto& notes = _gradedNight ? data.NightRoutesNotes : data.RoutesNotes;
    auto& scores = _gradedNight ? data.NightRoutesScores : data.RoutesScores;
    char stored = ' ';
    // A weaker grade never replaces a better one already earned.
    if (notes.TryGetValue(k, stored) && NoteRank(stored) > NoteRank(_note)) return;
    notes.Remove(k);
    notes.Add(k, _note);
    // An 'F' is stored as a grade but gets no score entry.
    if (_note == 'F') return;
    scores.Remove(k);
    scores.Add(k, ScorePercentage());
}

// ---- the crowd's events ---------------------------------------------------------------------

void AssessmentManager::OnEnteredBus(Passengers::Passenger* p) {
    if (!p) return;
    // Entering adds the points at stake for handling this passenger; nothing is earned yet.
    IncreaseMaxScoreWithoutMoneyGoal(passengerManageScore);
    ++(p->IsScammer() ? _totalScammers : _totalLegalPassengers);
}

void AssessmentManager::OnBecomeSuddenRuleViolator(Passengers::Passenger* p) {
    if (!p) return;
    IncreaseMaxScoreWithoutMoneyGoal(passengerSuddenRuleScore);
    // An unserved passenger on board is now there to be kicked out, so the violation's points
    // replace those added on entry. With the default scores the maximum goes 1, 2, 1, and a later
    // kick-out earns that 1.
    const bool stillToServe = !p->WasServed() && p->IsInBus();
    if (stillToServe) IncreaseMaxScoreWithoutMoneyGoal(-passengerManageScore);
    ++_totalSuddenRuleViolators;
    if (stillToServe && !p->IsScammer()) --_totalLegalPassengers;
}

void AssessmentManager::OnNonScammerKickedOut(Passengers::Passenger* p) {
    // Kicking out a non-scammer is a mistake and raises the maximum: 8 of 10 becomes 8 of 11. One
    // knocked out in a fight it did not win is exempt.
    if (p && !LostItsFight(*p)) IncreaseMaxScoreWithoutMoneyGoal(passengerManageScore);
}

void AssessmentManager::OnScammerWasServed(Passengers::Passenger*) {
    // The same kind of penalty: the maximum grows and nothing is earned.
    IncreaseMaxScoreWithoutMoneyGoal(passengerManageScore);
}

void AssessmentManager::OnSuddenRuleViolatorKickedOut(Passengers::Passenger*) {
    IncreaseCurrentScoreWithoutMoneyGoal(passengerSuddenRuleScore);
    ++_suddenRuleViolatorsKickedOut;
}

void AssessmentManager::OnWonFight(Passengers::Passenger* p) {
    IncreaseMaxScoreWithoutMoneyGoal(passengerFightScore);
    IncreaseCurrentScoreWithoutMoneyGoal(passengerFightScore);
    ++_totalFights;
    ++_fightsWon;
    // This passenger can no longer be served, so its entry points are taken back. With the default
    // scores it goes from 0 of 1 on entry to 1 of 1 after the fight.
    if (p && !p->IsScammer() && !p->WasServed()) {
        IncreaseMaxScoreWithoutMoneyGoal(-passengerManageScore);
        --_totalLegalPassengers;
    }
}

void AssessmentManager::OnLostFight() {
    // Only the maximum grows, so the fight's points count as missed.
    IncreaseMaxScoreWithoutMoneyGoal(passengerFightScore);
    ++_totalFights;
}

void AssessmentManager::OnBecomeLegal(Passengers::Passenger*) {
    // Moves the passenger between the totals; the maximum stays, since both kinds add the same
    // points on entry.
    ++_totalLegalPassengers;
    --_totalScammers;
}

void AssessmentManager::OnScammerKickedOut(Passengers::Passenger* p) {
    // Feeds the results label only; no score moves here. A scammer served earlier is left out.
    if (p && !p->ScammerWasServed()) ++_scammersKickedOutWithoutServing;
}

void AssessmentManager::OnPassengerWasServed(Passengers::Passenger*) { ++_legalPassengersServed; }

void AssessmentManager::OnControllerEnteredBus() { ++_totalInspectorVisits; }

}  // namespace Routes::Assessment
