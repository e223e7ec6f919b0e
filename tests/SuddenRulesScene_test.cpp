// Each sudden rule kind brought into force in the Suburbs day scene: the announcement shows the
// rule's text, its icon slot shows its number, and a banning rule counts and fines the
// passengers aboard who break it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/locale/LocalizedString.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/bus/DoorButton.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/SuddenRule.h"
#include "game/bus/SuddenRulesManager.h"
#include "game/bus/rules/BalanceRule.h"
#include "game/bus/rules/BanningRule.h"
#include "game/bus/rules/RuleDoorBreak.h"
#include "game/bus/rules/RuleTicketPriceChange.h"
#include "game/bus/rules/RuleWeakerGravity.h"
#include "game/frame/BalanceManager.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/PauseMenu.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAdditionalItemsFactory.h"
#include "game/player/MoneyManager.h"
#include "game/scenes/GameContent.h"
#include "tests/support/RouteHarness.h"

namespace {

using Passengers::AgeGroups;
using Passengers::Passenger;
using Passengers::Sex;
using Item = Passengers::AdditionalItems::AdditionalItem;
using testing_support::RouteHarness;

// How a row makes a passenger break its ban; empty for rules that ban nobody.
using MakeBreaker = std::function<void(Passenger&)>;
// What the rule's effect is on the scene, given the values read before it came.
struct Before {
    // Plain float members, so that Chance can be told by a pointer to member which one to compare.
    // The test fills the struct by position, which makes the order of the fields part of the
    // contract.
    float sandy, stinky, wet, shakeMin, shakeHit, windowMin;
    engine::Vector3 gravity;
    int ticketCost;
};
using CheckEffect = std::function<void(SuddenRules::SuddenRule&, const Before&, RouteHarness&)>;

// Each row has either a breaker or an effect. The other is an empty function, which tests as false
// and is skipped.
struct Row {
    const char* path;
    MakeBreaker breaker;
    CheckEffect effect;
};

// Returns a function that remembers the item, so the table can be built long before there is a
// passenger.
MakeBreaker Carrying(Item item) {
    return [item](Passenger& p) {
        // Made inside the returned function, so each call gives its passenger a factory of its
        // own.
        auto factory = std::make_shared<Passengers::PassengerAdditionalItemsFactory>();
        factory->additionalItemType = item;
        p.SetAdditionalItemsFactory(factory);
    };
}
// Sets age and sex together because the bans are on the pair: no_boys needs a child who is male,
// and either half alone would not do.
MakeBreaker Being(AgeGroups age, Sex sex) {
    return [age, sex](Passenger& p) {
        p.SetAgeGroup(age);
        p.SetSex(sex);
    };
}

Balance::BalanceManager* BalanceOf(RouteHarness& h) { return h.world().FindObjectOfType<Balance::BalanceManager>(); }
// The cast to a reference throws if the rule is not a percentage rule, which fails the test rather
// than reading a wrong object.
float P(SuddenRules::SuddenRule& r) { return dynamic_cast<SuddenRules::Rules::PercentageRule&>(r).NewPercentage(); }

// Builds the check for a rule that scales one balance value. The pointer to member picks the old
// value and the pointer to method reads the new one.
CheckEffect Chance(float Before::*field, float (Balance::BalanceManager::*now)() const, bool shorter) {
    return [=](SuddenRules::SuddenRule& r, const Before& b, RouteHarness& h) {
        // Intervals shrink and chances grow. With a percentage of 0.25 an interval of 20 has to
        // become 15, while a chance of 0.2 becomes 0.25.
        const float k = shorter ? 1.f - P(r) : 1.f + P(r);
        EXPECT_NEAR((BalanceOf(h)->*now)(), b.*field * k, 1e-5f);
        EXPECT_EQ(r.TryGetNumber(), SuddenRules::PercentageText(P(r)));
    };
}

// One test is made per row. Every path starts with the same six characters, which the name
// generator at the end cuts off.
const Row kRows[] = {
    {"rules/no_beer", Carrying(Item::Beer), {}},
    {"rules/no_speakers", Carrying(Item::Speaker), {}},
    {"rules/no_guitars", Carrying(Item::Guitar), {}},
    {"rules/no_chicken", Carrying(Item::Chicken), {}},
    {"rules/no_pickle_jars", Carrying(Item::PicklesJar), {}},
    {"rules/no_sunscreens", Carrying(Item::Sunscreen), {}},
    {"rules/no_tridents", Carrying(Item::Trident), {}},
    {"rules/no_corn_buckets", Carrying(Item::CornBucket), {}},
    {"rules/no_mouthwash", Carrying(Item::Mouthwash), {}},
    {"rules/no_tube_borsch", Carrying(Item::TubeBorsch), {}},
    {"rules/no_teleport_remotes", Carrying(Item::TeleportRemote), {}},
    {"rules/no_boys", Being(AgeGroups::Child, Sex::Male), {}},
    {"rules/no_girls", Being(AgeGroups::Child, Sex::Female), {}},
    {"rules/no_grandpas", Being(AgeGroups::Older, Sex::Male), {}},
    {"rules/no_grandmas", Being(AgeGroups::Older, Sex::Female), {}},
    {"rules/more_sandy", {}, Chance(&Before::sandy, &Balance::BalanceManager::SandyChance, false)},
    {"rules/more_stinky", {}, Chance(&Before::stinky, &Balance::BalanceManager::StinkyChance, false)},
    {"rules/more_wet", {}, Chance(&Before::wet, &Balance::BalanceManager::WetChance, false)},
    {"rules/bus_shake_frequency", {},
     Chance(&Before::shakeMin, &Balance::BalanceManager::BusRandomShakeMinInterval, true)},
    {"rules/bus_shake_intensity", {},
     Chance(&Before::shakeHit, &Balance::BalanceManager::BusRandomShakePassengersPercentageHit, false)},
    {"rules/bus_window_break_frequency", {},
     Chance(&Before::windowMin, &Balance::BalanceManager::BusWindowBreakMinInterval, true)},
    {"rules/weaker_gravity", {},
     [](SuddenRules::SuddenRule& r, const Before& b, RouteHarness&) {
         // Gravity points down, so its y is negative and adding a share of its size weakens it:
         // -10 with 0.2 gives -10 + 2 = -8.
         EXPECT_NEAR(engine::Physics::gravity().y, b.gravity.y + P(r) * std::abs(b.gravity.y), 1e-4f);
     }},
    {"rules/ticket_price_change", {},
     [](SuddenRules::SuddenRule& r, const Before& b, RouteHarness& h) {
         auto& price = dynamic_cast<SuddenRules::Rules::RuleTicketPriceChange&>(r);
         const int now = h.world().FindObjectOfType<Player::MoneyManager>()->TicketCost();
         // The cost has to be the one the rule names and also lie at least the minimum increase
         // above the old one. From 10 with a minimum of 2, that is 12 or more.
         EXPECT_EQ(now, price.NewTicketCost());
         EXPECT_GE(now, b.ticketCost + price.minTicketPriceIncrease);
     }},
    {"rules/door_break", {},
     [](SuddenRules::SuddenRule& r, const Before&, RouteHarness&) {
         auto& door = dynamic_cast<SuddenRules::Rules::RuleDoorBreak&>(r);
         Bus::Doors::DoorButton* button = door.ChosenDoorButton().get();
         // Ends just this function when no button was chosen, which keeps the lines below from
         // using null. The test body goes on after it.
         ASSERT_NE(button, nullptr);
         EXPECT_TRUE(button->IsBroken());
         EXPECT_EQ(r.TryGetNumber(), std::to_string(button->OrderId()));
     }},
};

// Builds a fresh world for every row, so no rule in force reaches the next one. The folder is
// declared before the world and therefore outlasts it.
struct SuddenRuleKind : testing::TestWithParam<Row> {
    engine::ScopedDataFolder data;
    engine::World world;
    SuddenRuleKind() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    // The flag is static and would otherwise stay set for the next row if the game had ended in
    // this one.
    ~SuddenRuleKind() override { GameEnd::GameEndManager::IsGameEnd = false; }
};

// The order of the steps matters: riders board, the old values are read, the rule is applied and
// its panel closed, the effect is checked, and then one rider is made to break the ban.
TEST_P(SuddenRuleKind, AppliedInRouteSceneSaysCountsAndFines) {
    const Row& row = GetParam();
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    auto* rules = world.FindObjectOfType<SuddenRules::SuddenRulesManager>();
    ASSERT_NE(rules, nullptr);
    auto rule = SuddenRules::SuddenRule::Load(row.path);
    ASSERT_NE(rule, nullptr);
    // The ticket price shows from the start in slot 0.
    h.StepFrames(1);
    // Two slots are needed below: the first belongs to the ticket price and the next to any other
    // rule.
    ASSERT_GE(rules->suddenRulesIcons.size(), 2u);
    EXPECT_TRUE(rules->suddenRulesIcons[0]->gameObject().activeSelf());

    // No rule of the route's own on the way, so this one is the only one in force.
    rules->suddenRulesOptions.clear();
    // Riders aboard after the first stop.
    ASSERT_TRUE(h.RunUntil([&] { return h.crowd()->PassengersInBus().size() >= 2; }, 200.0));
    auto* balance = BalanceOf(h);
    auto* money = world.FindObjectOfType<Player::MoneyManager>();
    // Read after the riders have boarded and right before the rule is drawn, so a difference found
    // later comes from the rule. The values follow the order of the fields.
    const Before before{balance->SandyChance(),
                        balance->StinkyChance(),
                        balance->WetChance(),
                        balance->BusRandomShakeMinInterval(),
                        balance->BusRandomShakePassengersPercentageHit(),
                        balance->BusWindowBreakMinInterval(),
                        engine::Physics::gravity(),
                        money->TicketCost()};

    // Two entries of the same rule: the random draw can only bring this one.
    rules->suddenRulesOptions = {rule, rule};
    // Starts just before the draw, so the searches below do not find messages from the ride.
    engine::LogCapture log;
    rules->PrepareApplyRandomRule();
    h.StepFrames(3);
    // Compares the pointers: it has to be this very rule object, not an equal one.
    ASSERT_EQ(rules->LastAppliedRule(), rule);
    // The log names the rule as the player reads it, not by its text key.
    const std::string name = engine::LocalizedString{"SuddenRules", rule->NameKey()}.GetLocalizedString();
    // Without this check an empty translation would turn the next search into one for a pair of
    // empty quotes.
    EXPECT_FALSE(name.empty()) << rule->NameKey();
    EXPECT_TRUE(log.Contains("\"" + name + "\" applied")) << rule->NameKey();
    EXPECT_FALSE(log.Contains(rule->NameKey())) << "the text key in the log";

    // The announcement tells the rule in the player's language and holds the game.
    ASSERT_TRUE(rules->applySuddenRulePanel->activeSelf());
    const std::string text = engine::LocalizedString{"SuddenRules", rule->DescriptionKey()}.GetLocalizedString();
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(rules->suddenRuleDescriptionTMP->text(), text);
    EXPECT_TRUE(Menus::PauseMenu::IsPaused);
    // A new ticket price reuses slot 0, where the price already shows. Any other rule is the only
    // one in force and so takes slot 1.
    const bool isPrice = rule == std::static_pointer_cast<SuddenRules::SuddenRule>(rules->ruleTicketPriceChange);
    engine::Label* number = rules->suddenRulesIconsNumberTMPs[isPrice ? 0 : 1].get();
    EXPECT_TRUE(rules->suddenRulesIcons[isPrice ? 0 : 1]->gameObject().activeSelf());
    EXPECT_EQ(number->text(), rule->TryGetNumberString() + "$");

    // Closed once its no-input time has passed; the game goes on.
    rules->HideApplyRulePanelFromUI();
    EXPECT_TRUE(rules->applySuddenRulePanel->activeSelf()) << "closed before its no-input time";
    // The first call came too early and must leave the panel open. After 70 more frames the same
    // call has to close it.
    h.StepFrames(70);
    rules->HideApplyRulePanelFromUI();
    EXPECT_FALSE(rules->applySuddenRulePanel->activeSelf());
    EXPECT_FALSE(Menus::PauseMenu::IsPaused);

    // Runs before the riders are changed below. Banning rows have no effect function and go
    // straight on.
    if (row.effect) row.effect(*rule, before, h);

    // Nobody breaks it yet: no rider of this kind aboard.
    std::vector<Passenger*> aboard;
    // Makes every rider an adult with nothing to carry. The item bans then find no item and the
    // age bans no child or older passenger, whatever the sex.
    for (auto* o : h.crowd()->PassengersInBus()) {
        auto* p = o->GetComponent<Passenger>();
        p->SetAdditionalItemsFactory(nullptr);
        p->SetAgeGroup(AgeGroups::Adult);
        aboard.push_back(p);
    }
    EXPECT_EQ(rules->GetTotalRuleViolatorsAmount(), 0);
    EXPECT_EQ(rules->GetTotalFineForRuleViolators(), 0);
    // Rules that ban nobody are done here, as the rest is about violators and fines.
    if (!row.breaker) {
        EXPECT_FALSE(rule->IsBanningRule());
        return;
    }
    ASSERT_TRUE(rule->IsBanningRule());
    EXPECT_TRUE(rules->totalRulesViolatorsLabel->activeSelf());
    // Just the first rider breaks the ban; the second stays as the counterexample. This is why the
    // test waited for at least two aboard.
    row.breaker(*aboard[0]);
    // The amount is taken from the rule itself, so the test does not depend on a fixed figure.
    const int fine = dynamic_cast<SuddenRules::Rules::BanningRule&>(*rule).Fine();
    EXPECT_GT(fine, 0);
    EXPECT_EQ(rules->GetTotalRuleViolatorsAmount(), 1);
    // With one violator the total is a single fine.
    EXPECT_EQ(rules->GetTotalFineForRuleViolators(), fine);
    EXPECT_TRUE(rules->IsPassengerRuleViolator(*aboard[0]));
    EXPECT_FALSE(rules->IsPassengerRuleViolator(*aboard[1]));
    // The label gets a frame to take over the new count.
    h.StepFrames(1);
    EXPECT_EQ(rules->totalRulesViolatorsAmountTMP->text(), "1");

    // At a stop the money service takes the fine out of the bag.
    money->AddBillsToBag(money->GetBillsFromAmount(100, false));
    // Read after the bills went in, so the difference below is the penalty alone.
    const int inBag = money->TotalAmount();
    money->DeductRuleViolatorsPenalty();
    EXPECT_EQ(inBag - money->TotalAmount(), fine);
}

// Google Test wants names that are unique and made of letters and digits, so each name comes from
// the rule's path: "rules/no_beer" becomes "no_beer" and then "nobeer".
INSTANTIATE_TEST_SUITE_P(EveryKind, SuddenRuleKind, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) {
                             std::string name = std::string(info.param.path).substr(6);
                             std::erase(name, '_');
                             return name;
                         });

}  // namespace
