/*
 * Brings sudden rules into a scene and answers who breaks them and what that costs.
 * PrepareApplyRandomRule starts the ApplyRandomRule routine at once or on the next return to the
 * regular state; the routine applies a rule, and BringIntoForce moves it from the options to the
 * active rules, which all the totals read. The announcement and the banning explanation both pause
 * the game through the pause menu, and their buttons resume it. Listeners of onSuddenRuleApplied
 * also hear when a run ends without a new rule, except when the route's frequency already rules it
 * out.
 */
#include "game/bus/SuddenRulesManager.h"

#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Prefs.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/locale/LocalizedString.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/bus/Route.h"
#include "game/bus/RouteController.h"
#include "game/bus/rules/RuleTicketPriceChange.h"
#include "game/frame/GameManager.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StateController.h"
#include "game/passengers/Passenger.h"

namespace SuddenRules {

using engine::Prefs;

// Published in Awake so that other components can find the manager by the time their Start runs.
void SuddenRulesManager::Awake() {
    if (suddenRulesManagerSocket) suddenRulesManagerSocket->Instance = engine::Ref<ISuddenRulesManager>(this);
}

void SuddenRulesManager::Start() {
    if (!enableSuddenRules) return;
    numOfRule = 0;
    if (engine::Image* image = suddenRuleImage.get()) _suddenRuleImageRectTransform = &image->rectTransform();
    // The ticket price gets its icon from the beginning, but it is not added to the active rules
    // here, so it plays no part in the totals.
    if (ruleTicketPriceChange) {
        ruleTicketPriceChange->ApplyInitial();
        ShowRuleIconInBus(*ruleTicketPriceChange, ruleTicketPriceChange->TryGetNumberString());
    }
}

void SuddenRulesManager::Update() {
    // Whatever resumes the game meanwhile, the announcement keeps it paused.
    if (engine::GameObject* panel = applySuddenRulePanel.get(); panel && panel->activeSelf() && !Menus::PauseMenu::IsPaused)
        if (Menus::PauseMenu* menu = pauseMenu.get()) menu->PauseGame(false);
    // Recounted every frame, so the label follows passengers who board, leave or lose their item
    // without any event.
    if (engine::Label* label = totalRulesViolatorsAmountTMP.get())
        label->SetText(std::to_string(GetTotalRulesViolatorsCount()));
}

bool SuddenRulesManager::InRegularState() const {
    const Frame::StateController* states = stateController.get();
    // Without a state controller the scene counts as regular; otherwise the wait in
    // ApplyRandomRule would never end.
    return !states || states->CurrentState() == Frame::States::RegularState;
}

bool SuddenRulesManager::IsTutorial() const {
    const Frame::GameManager* game = Frame::GameManager::instance.get();
    return game && game->isTutorial;
}

// Any broken link from the game manager to the route gives 0, and with 0 ApplyRandomRule stops at
// its first check, so no rule comes.
int SuddenRulesManager::RouteFrequency() const {
    const Frame::GameManager* game = Frame::GameManager::instance.get();
    const Bus::RouteController* driver = game ? game->routeController.get() : nullptr;
    return driver && driver->route ? driver->route->SuddenRulesFrequency() : 0;
}

void SuddenRulesManager::PrepareApplyRandomRule() {
    if (!enableSuddenRules || suddenRulesOptions.empty()) return;
    if (InRegularState()) {
        StartCoroutine(ApplyRandomRule(false));
    } else if (Frame::StateController* states = stateController.get()) {
        // Never removed: every later return to the regular state tries again (and then skips).
        states->OnRegularState.Add(this, &SuddenRulesManager::ApplyRandomRuleWithDelay);
    }
}

void SuddenRulesManager::ApplyRandomRuleWithDelay() { StartCoroutine(ApplyRandomRule(true)); }

engine::Routine SuddenRulesManager::ApplyRandomRule(bool withDelay) {
    // Leaves without raising the event. With frequency 1, the first call passes as 0 < 1 and, once
    // a random rule has been counted, the next stops here as 1 >= 1.
    if (numOfRule >= RouteFrequency()) co_return;
    if (withDelay) co_await engine::WaitForSeconds(0.1f);
    // Checked even after the delay, as the state may have changed again in the meantime.
    co_await engine::WaitUntil([this] { return InRegularState(); });

    // Until the explanation has been closed once, the tutorial takes the first option instead of a
    // random one, shows no announcement and leaves numOfRule alone, so several calls can each
    // bring a rule.
    if (Prefs::GetInt(kShowedBanningRulesTutorial, 0) == 0 && IsTutorial()) {
        // The options were not empty when the routine was requested, but they may have run out
        // during the waits above.
        if (suddenRulesOptions.empty()) {
            // Suspends for a frame, so listeners are not called from inside the call that started
            // the routine.
            co_await engine::NextFrame();
            onSuddenRuleApplied.Raise();
            co_return;
        }
        // A copy of the pointer, not a reference: the entry is erased from the options below while
        // the rule is still in use.
        std::shared_ptr<SuddenRule> rule = suddenRulesOptions.front();
        rule->FillSceneFields();
        rule->Apply();
        // Read after Apply, because the number comes from the value drawn there; FillSceneFields
        // in turn has to come first, to give Apply the scene's objects.
        const std::string number = rule->TryGetNumberString();
        if (engine::GameObject* panel = applySuddenRulePanel.get()) panel->SetActive(false);
        if (Menus::PauseMenu* menu = pauseMenu.get()) menu->ResumeGame();
        BringIntoForce(rule, number);
        if (rule->IsBanningRule())
            if (engine::GameObject* label = totalRulesViolatorsLabel.get()) label->SetActive(true);
        engine::Debug::Log(RuleName(*rule) + " applied");
        if (_lastAppliedRule && _lastAppliedRule->IsBanningRule()) ShowBanningRulesTutorial();
        onSuddenRuleApplied.Raise();
        co_return;
    }

    // A single option would be no choice, so it brings nothing. A higher frequency does not help
    // either: with 5 and one rule applied, the first check passes but this one ends the run.
    if (suddenRulesOptions.size() < 2 || numOfRule > 0) {
        co_await engine::NextFrame();
        onSuddenRuleApplied.Raise();
        co_return;
    }

    // The upper bound is exclusive, so two options give index 0 or 1.
    const int r = engine::Random::Range(0, static_cast<int>(suddenRulesOptions.size()));
    std::shared_ptr<SuddenRule> rule = suddenRulesOptions[static_cast<std::size_t>(r)];
    rule->FillSceneFields();
    rule->Apply();
    const std::string number = rule->TryGetNumberString();
    ShowApplyRulePanel(*rule, number);
    BringIntoForce(rule, number);
    ++numOfRule;
    if (rule->IsBanningRule())
        if (engine::GameObject* label = totalRulesViolatorsLabel.get()) label->SetActive(true);
    engine::Debug::Log(RuleName(*rule) + " applied");
    onSuddenRuleApplied.Raise();
}

// The caller must pass its own pointer, not an element of suddenRulesOptions: the erase would
// shift or destroy that element before it is stored as the last rule. The erase removes every
// entry equal to the rule, so a duplicate cannot be applied again.
void SuddenRulesManager::BringIntoForce(const std::shared_ptr<SuddenRule>& rule, const std::string& numberString) {
    ShowRuleIconInBus(*rule, numberString);
    _activeRules.push_back(rule);
    std::erase(suddenRulesOptions, rule);
    _lastAppliedRule = rule;
}

void SuddenRulesManager::ShowRuleIconInBus(SuddenRule& rule, const std::string& ruleNumberString) {
    // Recognised by address, so only the very object set as the price rule uses slot 0; others
    // fill the slots from 1 upwards. With three icons, a third such rule finds slot 3 outside the
    // list and shows nothing, yet stays in force.
    const bool isPrice = &rule == static_cast<SuddenRule*>(ruleTicketPriceChange.get());
    const int slot = isPrice ? 0 : _lastRuleIconIndex;
    if (slot >= static_cast<int>(suddenRulesIcons.size())) return;
    if (engine::Image* icon = suddenRulesIcons[static_cast<std::size_t>(slot)].get()) {
        icon->gameObject().SetActive(true);
        icon->sprite = rule.RuleIcon();
    }
    if (slot < static_cast<int>(suddenRulesIconsNumberTMPs.size()))
        if (engine::Label* label = suddenRulesIconsNumberTMPs[static_cast<std::size_t>(slot)].get()) {
            label->gameObject().SetActive(true);
            label->SetText(ruleNumberString + "$");
        }
    if (!isPrice) ++_lastRuleIconIndex;
}

// A rule as the log names it: its name in the player's language (its key when the table has none).
std::string SuddenRulesManager::RuleName(const SuddenRule& rule) const {
    const std::string name = engine::LocalizedString{descriptionTable, rule.NameKey()}.GetLocalizedString();
    return name.empty() ? rule.NameKey() : "\"" + name + "\"";
}

void SuddenRulesManager::ShowApplyRulePanel(SuddenRule& rule, const std::string&) {
    if (engine::GameObject* panel = applySuddenRulePanel.get()) panel->SetActive(true);
    if (engine::Image* image = suddenRuleImage.get()) {
        image->sprite = rule.RuleIcon();
        image->SetNativeSize();
    }
    // Locked before the routine that unlocks it is started, so the unlocking always has the last
    // word.
    _canClosePanel = false;
    if (engine::Label* label = suddenRuleDescriptionTMP.get()) {
        // The description in the player's language, following a change of it while shown.
        engine::LocalizedString text{descriptionTable, rule.DescriptionKey()};
        if (auto* loc = label->gameObject().GetComponent<engine::LocalizeStringEvent>())
            loc->SetStringReference(text);
        else
            label->SetText(text.GetLocalizedString());
    }
    StartCoroutine(UnlockPanelAfter(suddenRulePanelNoInputTime));
    if (Menus::PauseMenu* menu = pauseMenu.get()) menu->PauseGame(false);
}

engine::Routine SuddenRulesManager::UnlockPanelAfter(float seconds) {
    // Real time, because the panel holds the game paused and a wait on game time could stand still
    // with it.
    co_await engine::WaitForSecondsRealtime(seconds);
    _canClosePanel = true;
}

void SuddenRulesManager::HideApplyRulePanelFromUI() {
    if (!_canClosePanel) return;
    // The panel has to be inactive by the next Update, which would otherwise pause the game again
    // straight after ResumeGame.
    if (engine::GameObject* panel = applySuddenRulePanel.get()) panel->SetActive(false);
    if (Menus::PauseMenu* menu = pauseMenu.get()) menu->ResumeGame();
    if (Prefs::GetInt(kShowedBanningRulesTutorial, 0) == 0 && _lastAppliedRule && _lastAppliedRule->IsBanningRule() &&
        IsTutorial())
        ShowBanningRulesTutorial();
}

void SuddenRulesManager::ShowBanningRulesTutorial() {
    if (IsTutorial())
        if (engine::GameObject* panel = banningRulesTutorialPanel.get()) panel->SetActive(true);
    if (Menus::PauseMenu* menu = pauseMenu.get()) menu->PauseGame(false);
}

void SuddenRulesManager::hideBanningRulesTutorialViaButton() {
    if (Menus::PauseMenu* menu = pauseMenu.get()) menu->ResumeGame();
    // Ends the tutorial's special handling for good: later calls of ApplyRandomRule read this and
    // take the random path.
    Prefs::SetInt(kShowedBanningRulesTutorial, 1);
    if (IsTutorial())
        if (engine::GameObject* panel = banningRulesTutorialPanel.get()) panel->SetActive(false);
}

int SuddenRulesManager::GetTotalRulesViolatorsCount() {
    const Passengers::IPassengersManager* crowd =
        engine::LiveInstance(passengersManagerSocket);
    // Spares the walk through the crowd on every frame while no rule is in force.
    if (!crowd || _activeRules.empty()) return 0;
    int count = 0;
    for (engine::GameObject* o : crowd->PassengersInBus()) {
        const auto* p = o ? o->GetComponent<Passengers::Passenger>() : nullptr;
        if (p && IsPassengerRuleViolator(*p)) ++count;
    }
    return count;
}

// Adds up violations, not people: a boy with beer under both bans counts 2 here but 1 in
// GetTotalRulesViolatorsCount.
int SuddenRulesManager::GetTotalRuleViolatorsAmount() {
    int total = 0;
    for (const auto& rule : _activeRules) total += rule->GetRuleViolatorsAmount();
    return total;
}

// A passenger pays for each rule broken. finesMultiplier is not applied here, because a banning
// rule already takes it in when it is applied.
int SuddenRulesManager::GetTotalFineForRuleViolators() {
    int total = 0;
    for (const auto& rule : _activeRules) total += rule->GetFineForRuleViolators();
    return total;
}

bool SuddenRulesManager::IsPassengerRuleViolator(const Passengers::Passenger& passenger) {
    for (const auto& rule : _activeRules)
        if (rule->IsPassengerRuleViolator(passenger)) return true;
    return false;
}

}  // namespace SuddenRules
