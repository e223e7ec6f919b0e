#pragma once
// The sudden rules of a route scene: picks a random rule when the route driver asks, applies
// it, announces it on a panel that holds the game paused, shows an icon for every rule in force
// and sums what the passengers who break them cost. At most one random rule per loaded scene.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/bus/SuddenRule.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/ISuddenRulesManager.h"

namespace engine {
class GameObject;
class Image;
class Label;
class RectTransform;
}  // namespace engine
namespace Frame {
class StateController;
}
namespace Menus {
class PauseMenu;
}
namespace SuddenRules::Rules {
class RuleTicketPriceChange;
}

namespace SuddenRules {

class SuddenRulesManager : public engine::Component, public ISuddenRulesManager {
public:
    /// Preference set once the player has closed the banning-rules explanation.
    static constexpr const char* kShowedBanningRulesTutorial = "showedBanningRulesTutorial";

    std::shared_ptr<SuddenRulesManagerSocket> suddenRulesManagerSocket;
    std::shared_ptr<Passengers::PassengersManagerSocket> passengersManagerSocket;
    engine::Ref<Frame::StateController> stateController;
    /// When cleared: no icons at start and never a random rule.
    bool enableSuddenRules = true;
    std::shared_ptr<Rules::RuleTicketPriceChange> ruleTicketPriceChange;
    /// The rules that may still come in this scene; an applied rule leaves the list.
    std::vector<std::shared_ptr<SuddenRule>> suddenRulesOptions;
    engine::Ref<engine::GameObject> applySuddenRulePanel;
    engine::Ref<engine::Label> suddenRuleDescriptionTMP;
    /// The string table of the rules' names and descriptions.
    std::string descriptionTable = "SuddenRules";
    engine::Ref<engine::Image> suddenRuleImage;
    engine::Ref<Menus::PauseMenu> pauseMenu;
    /// Real seconds during which the announcement cannot be closed.
    float suddenRulePanelNoInputTime = 0.f;
    /// Icon slots on the bus; slot 0 is the ticket price's.
    std::vector<engine::Ref<engine::Image>> suddenRulesIcons;
    std::vector<engine::Ref<engine::Label>> suddenRulesIconsNumberTMPs;
    engine::Ref<engine::GameObject> totalRulesViolatorsLabel;
    engine::Ref<engine::Label> totalRulesViolatorsAmountTMP;
    float finesMultiplier = 1.f;
    engine::Ref<engine::GameObject> banningRulesTutorialPanel;
    engine::Ref<engine::GameObject> banningRulesTutorialFirstWindow;
    engine::Event<> onSuddenRuleApplied;
    /// Random rules applied in this scene.
    int numOfRule = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    float FinesMultiplier() const override { return finesMultiplier; }
    engine::Event<>& OnSuddenRuleApplied() override { return onSuddenRuleApplied; }
    void PrepareApplyRandomRule() override;
    int GetTotalRuleViolatorsAmount() override;
    int GetTotalFineForRuleViolators() override;
    bool IsPassengerRuleViolator(const Passengers::Passenger& passenger) override;

    engine::Routine ApplyRandomRule(bool withDelay);
    void ApplyRandomRuleWithDelay();
    void ShowApplyRulePanel(SuddenRule& rule, const std::string& ruleNumberString);
    void ShowRuleIconInBus(SuddenRule& rule, const std::string& ruleNumberString);
    void ShowBanningRulesTutorial();
    /// Passengers aboard who break at least one rule in force, each counted once.
    int GetTotalRulesViolatorsCount();
    /// The announcement panel's button.
    void HideApplyRulePanelFromUI();
    /// The banning-rules explanation's button.
    void hideBanningRulesTutorialViaButton();

    const std::vector<std::shared_ptr<SuddenRule>>& ActiveRules() const { return _activeRules; }
    const std::shared_ptr<SuddenRule>& LastAppliedRule() const { return _lastAppliedRule; }
    bool CanClosePanel() const { return _canClosePanel; }

private:
    std::string RuleName(const SuddenRule& rule) const;
    void BringIntoForce(const std::shared_ptr<SuddenRule>& rule, const std::string& numberString);
    engine::Routine UnlockPanelAfter(float seconds);
    bool InRegularState() const;
    bool IsTutorial() const;
    int RouteFrequency() const;

    std::vector<std::shared_ptr<SuddenRule>> _activeRules;
    std::shared_ptr<SuddenRule> _lastAppliedRule;
    engine::RectTransform* _suddenRuleImageRectTransform = nullptr;
    bool _canClosePanel = true;
    int _lastRuleIconIndex = 1;
};

}  // namespace SuddenRules
