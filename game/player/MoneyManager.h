#pragma once
// The money service of a scene: the banknotes in the bag (the count of record, kept in step with
// the bag's pockets), the route earnings against the route's money goal, the ticket price, the
// split of an amount into banknotes, the per-stop reward for honest passengers, the fines of
// rule breakers, the HUD money line and the short flashes of added, deducted and stolen money.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/RequiredReferences.h"
#include "game/frame/Bill.h"
#include "game/frame/IMoneyManager.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/IStatsManager.h"
#include "game/frame/ISuddenRulesManager.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Label;
class Transform;
}  // namespace engine
namespace Frame {
class GameManager;
}
namespace Menus {
class PauseMenu;
}

namespace Player {

class BagUnit;
class KuliokUnit;
class MoneyActionDescription;

class MoneyManager : public engine::Component, public IMoneyManager {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("moneyManagerSocket", moneyManagerSocket);
        r.Need("bagUnit", bagUnit);
        r.Need("kuliokUnit", kuliokUnit);
        r.Need("moneyAmountTMP", moneyAmountTMP);
        r.Need("additionAmountTMP", additionAmountTMP);
        r.Need("deductionAmountTMP", deductionAmountTMP);
    }

    // Sockets (set in the scene); the statistics socket may be absent.
    std::shared_ptr<MoneyManagerSocket> moneyManagerSocket;
    std::shared_ptr<Passengers::PassengersManagerSocket> passengersManagerSocket;
    std::shared_ptr<SuddenRules::SuddenRulesManagerSocket> suddenRulesManagerSocket;
    std::shared_ptr<Stats::StatsManagerSocket> statsManagerSocket;
    /// The pause menu (for the money-goal explanation).
    engine::Ref<Menus::PauseMenu> pauseMenu;
    /// The scene's day state; its total money fills the bag at creation.
    engine::Ref<Frame::GameManager> gameManager;
    /// The money goal of the scene's route (its routeMoneyGoal); -1: the route has no goal.
    int routeMoneyGoal = -1;
    /// Scene flags.
    bool isHub = false;
    bool isTutorial = false;
    /// The ticket price of the scene.
    int ticketCost = 0;
    /// The scene's denominations, in any order.
    std::vector<BillsAmount> initialAmounts;

private:
    std::map<int, BillPtr> _allBills;
    BillCounts _playerBills;
    int _moneyEarnedOnRoute = 0;

public:
    /// Reward per honest passenger aboard at every stop.
    int perNonScammerAtBusStopReward = 0;

    // Views.
    engine::Ref<BagUnit> bagUnit;
    engine::Ref<KuliokUnit> kuliokUnit;
    engine::Ref<engine::Label> moneyAmountTMP;
    engine::Ref<engine::Animator> additionAnimator;
    engine::Ref<engine::Label> additionAmountTMP;
    engine::Ref<engine::Animator> deductionAnimator;
    engine::Ref<engine::Label> deductionAmountTMP;
    engine::Ref<engine::GameObject> moneyGoalPanel;
    engine::Ref<engine::Image> stealImage;

    /// Seconds the steal flash lasts.
    float stealAnimationDuration = 0.f;

private:
    bool _stealAnimationPlaying = false;

public:
    /// Parent of the money action lines.
    engine::Ref<engine::Transform> moneyActionsDescriptions;
    /// Template of one line (carries a MoneyActionDescription).
    engine::Prefab moneyActionDescriptionPrefab;
    /// Most lines shown at once.
    int moneyActionsLimit = 3;

private:
    std::vector<engine::Ref<MoneyActionDescription>> _moneyActionDescriptions;
    bool _leftMouseClicked = false;

public:
    /// Raised after every change of the bag's content or of the earnings.
    engine::Event<> OnMoneyChanged;

    // IMoneyManager.
    int TotalAmount() const override;
    int TicketCost() const override { return ticketCost; }
    void SetTicketCost(int value) override { ticketCost = value; }
    const std::map<int, BillPtr>& AllBills() const override { return _allBills; }
    int MaxBillValue() const override;
    const BillCounts& PlayerBills() const override { return _playerBills; }
    void SetInitialBillsAmounts() override;
    void SetMaxBillsAmounts() override;
    void AddBillsToBag(const BillList& bills, const engine::LocalizedString* actionDescriptionLocalizedString = nullptr,
                       const std::vector<std::string>* numbersToPut = nullptr) override;
    void EarnBillsToBag(const BillList& bills, const engine::LocalizedString* actionDescriptionLocalizedString = nullptr,
                        const std::vector<std::string>* numbersToPut = nullptr) override;
    int DeductAmountFromBag(int amount, const engine::LocalizedString* actionDescriptionLocalizedString = nullptr,
                            const std::vector<std::string>* numbersToPut = nullptr) override;
    void AddMoneyEarned(int amount) override;
    void AddBillsToKuliok(const BillList& bills) override;
    void DeductRuleViolatorsPenalty() override;
    BillList GetBillsFromAmount(int amount, bool randomize = false) const override;
    bool HasEnoughMoney(int amount) const override;
    bool WasMoneyGoalAchieved() const override;
    engine::Routine PlayStealImageAnimation() override;

    /// Rebuilds the bag so that it holds exactly `amount`.
    void SetAmountValue(int amount);
    /// Pays an upgrade of the upgrade shop: as DeductAmountFromBag, without the flash and
    /// without touching the earnings. Returns what was paid.
    int DeductAmountFromBagForShop(int amount);
    /// The money service's part of the in-scene change to the night shift.
    void RestartLevel();
    /// Redraws the money line: the route earnings against the goal.
    void RenderAmount() override;
    /// A left click on the HUD (bound in the scene).
    void OnLeftMouseClickFromUI() { _leftMouseClicked = true; }
    /// The explanation of the money goal: a routine that pauses until the player clicks.
    engine::Routine ShowMoneyGoalTutorial();
    /// The handler of the passengers service's stop event.
    void AddNonScammersBusStopReward();
    /// A pocket's count became `count`.
    void UpdateBillAmount(const BillPtr& bill, int count);
    /// Puts the stored numbers into every line that carries numbers again.
    void MoneyActionDescriptionsPutNumbers();

    /// The route earnings.
    int MoneyEarnedOnRoute() const override { return _moneyEarnedOnRoute; }
    /// The route earnings set outright (a revived day's money kept for the night shift).
    void SetMoneyEarnedOnRoute(int amount) { _moneyEarnedOnRoute = amount; }
    /// True while the steal flash plays.
    bool StealAnimationPlaying() const { return _stealAnimationPlaying; }
    /// The money action lines shown now.
    const std::vector<engine::Ref<MoneyActionDescription>>& MoneyActionDescriptions() const {
        return _moneyActionDescriptions;
    }

    void Awake() override;
    void Start() override;

private:
    void RegisterDenominations();
    void AddBillToBag(const BillPtr& bill, int n);
    void SetAllPockets();
    void EmptyBag();
    int PayOutOfBag(int amount, bool withFlash, bool countsAsEarnings);
    void ShowDeduction(int amount);
    void AddMoneyActionDescription(const engine::Color& color, const engine::LocalizedString* description,
                                   const std::vector<std::string>* numbers);
    void HandleLineDisappeared(MoneyActionDescription* line);
    void HideGoalPanelWithoutGoal();
    int NonScammersInBus() const;
    Stats::IStatsManager* Statistics() const;
    engine::Routine StealTimer();
};

}  // namespace Player
