/*
 * Keeps the banknote counts of the bag and, separately, the money earned on the route, and mirrors
 * both to the pockets, the HUD, the day state and the statistics. Amounts coming in are split into
 * banknotes by GetBillsFromAmount, which depends on the denominations being registered first.
 * Payments go through PayOutOfBag, which takes banknotes and gives change. Money can enter or
 * leave the bag without touching the earnings, so the two totals may differ. The rest drives the
 * stop reward, the steal flash and the list of action lines.
 */
#include "game/player/MoneyManager.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/frame/FrameTypes.h"
#include "game/frame/GameManager.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StaticUtils.h"
#include "game/passengers/Passenger.h"
#include "game/player/BagUnit.h"
#include "game/player/KuliokUnit.h"
#include "game/player/MoneyActionDescription.h"

namespace Player {

namespace {
constexpr const char* kBelowGoal = "<color=#FF3B00>{0}</color>/<color=#1A7D1A>{1}</color>";
constexpr const char* kGoalReached = "<color=#00D40A>{0}</color>/<color=#1A7D1A>{1}</color>";
// A whole number of money from a float amount: truncated toward zero.
int WholePart(float v) { return static_cast<int>(std::trunc(v)); }
}  // namespace

// ---- creation and start ---------------------------------------------------------------------

void MoneyManager::Awake() {
    if (moneyManagerSocket) moneyManagerSocket->Instance = static_cast<IMoneyManager*>(this);
    // The socket is filled in every scene, but a hub or tutorial keeps its bag empty here until
    // some other call fills it.
    if (isHub || isTutorial) return;
    SetInitialBillsAmounts();
    _moneyEarnedOnRoute = 0;
}

void MoneyManager::Start() {
    if (isHub) return;
    if (auto* bag = bagUnit.get()) bag->OnBillsUpdated.Add(this, &MoneyManager::UpdateBillAmount);
    if (auto* crowd = engine::LiveInstance(passengersManagerSocket))
        crowd->OnBusStop().Add(this, &MoneyManager::AddNonScammersBusStopReward);
    HideGoalPanelWithoutGoal();
    // A stored price of 0 means that none was saved, and the price set in the scene stays.
    if (const int price = engine::Prefs::GetInt("TicketPrice", 0); price != 0) ticketCost = price;
}

// The per-stop reward stays subscribed once per scene: the night shift that follows in the same
// scene pays it once per stop, like the day shift.
void MoneyManager::RestartLevel() {
    if (isHub) return;
    HideGoalPanelWithoutGoal();
}

void MoneyManager::HideGoalPanelWithoutGoal() {
    if (routeMoneyGoal == -1)
        if (auto* panel = moneyGoalPanel.get()) panel->SetActive(false);
}

// ---- the bag's content ------------------------------------------------------------------------

int MoneyManager::TotalAmount() const { return TotalOf(_playerBills); }

// The map is ordered by value, so its last key is the largest denomination; without denominations
// the answer is 0.
int MoneyManager::MaxBillValue() const { return _allBills.empty() ? 0 : _allBills.rbegin()->first; }

// Callers clear _allBills first. Entries without a banknote are skipped, and when two different
// banknotes share a value the first one listed wins, because the map holds one banknote per value.
void MoneyManager::RegisterDenominations() {
    for (const BillsAmount& ba : initialAmounts) {
        if (!ba.Bill) continue;
        const int value = ba.Bill->Value();
        auto it = _allBills.find(value);
        if (it != _allBills.end()) {
            if (it->second != ba.Bill)
                engine::Debug::LogError("Two banknotes share the value " + engine::ToString(value) +
                                        "; the second one is ignored");
            continue;
        }
        _allBills.emplace(value, ba.Bill);
    }
}

void MoneyManager::SetAllPockets() {
    if (auto* bag = bagUnit.get()) bag->SetBillsAmounts(_playerBills);
}

void MoneyManager::SetInitialBillsAmounts() {
    _playerBills.clear();
    _allBills.clear();
    // This must come before the split below, which reads _allBills; with an empty map no amount
    // could be turned into banknotes.
    RegisterDenominations();
    const float total = gameManager ? gameManager->totalMoney : 0.f;
    // The list repeats a banknote for each piece, so adding 1 per entry gives the counts. A total
    // of 70.9 is split as 70.
    for (const BillPtr& b : GetBillsFromAmount(WholePart(total), false)) _playerBills[b] += 1;
    SetAllPockets();
    RenderAmount();
    OnMoneyChanged.Raise();
}

void MoneyManager::SetMaxBillsAmounts() {
    _playerBills.clear();
    _allBills.clear();
    RegisterDenominations();
    for (const auto& [value, bill] : _allBills) _playerBills[bill] = 5;
    SetAllPockets();
    RenderAmount();
    OnMoneyChanged.Raise();
}

// AddBillsToBag informs the bag only about the banknotes it adds, so SetAllPockets hands over the
// complete counts afterwards.
void MoneyManager::SetAmountValue(int amount) {
    _playerBills.clear();
    _allBills.clear();
    RegisterDenominations();
    AddBillsToBag(GetBillsFromAmount(amount, false));
    SetAllPockets();
    RenderAmount();
    OnMoneyChanged.Raise();
}

// The number may be negative, which is how PayOutOfBag removes banknotes. The new count is copied
// before the bag is told, since the pocket's report can come back through UpdateBillAmount and
// write to the same counts.
void MoneyManager::AddBillToBag(const BillPtr& bill, int n) {
    int& count = _playerBills[bill];
    count += n;
    const int now = count;
    if (auto* bag = bagUnit.get()) bag->SetBillAmount(bill, now);
    RenderAmount();
    OnMoneyChanged.Raise();
}

// This is the direction from the pocket to the counts; it does not call the bag again, which would
// send the report round in a circle.
void MoneyManager::UpdateBillAmount(const BillPtr& bill, int count) {
    _playerBills[bill] = count;
    RenderAmount();
    OnMoneyChanged.Raise();
}

Stats::IStatsManager* MoneyManager::Statistics() const {
    return engine::LiveInstance(statsManagerSocket);
}

// Fills the bag without counting the money as earned; EarnBillsToBag builds on it for income that
// counts. The action line is added only when a description is given.
void MoneyManager::AddBillsToBag(const BillList& bills, const engine::LocalizedString* actionDescriptionLocalizedString,
                                 const std::vector<std::string>* numbersToPut) {
    if (actionDescriptionLocalizedString)
        AddMoneyActionDescription(engine::Color(0, 1, 0, 1), actionDescriptionLocalizedString, numbersToPut);
    for (const BillPtr& b : bills) AddBillToBag(b, 1);
    if (auto* stats = Statistics()) stats->SetMostMoneyHeld(TotalAmount());
    OnMoneyChanged.Raise();
}

// The bag is filled first, so the statistics see the new total; then the sum of the list is
// flashed and added to the route earnings. Banknotes of 50 and 20 show +70 and raise the earnings
// by 70.
void MoneyManager::EarnBillsToBag(const BillList& bills, const engine::LocalizedString* actionDescriptionLocalizedString,
                                  const std::vector<std::string>* numbersToPut) {
    AddBillsToBag(bills, actionDescriptionLocalizedString, numbersToPut);
    const int sum = TotalOf(bills);
    if (auto* a = additionAnimator.get()) a->SetTrigger("Appear");
    if (auto* l = additionAmountTMP.get()) l->SetText("<color=green>+" + engine::ToString(sum) + "</color>");
    if (auto* stats = Statistics()) stats->SetMostMoneyHeld(TotalAmount());
    AddMoneyEarned(sum);
}

void MoneyManager::AddBillsToKuliok(const BillList& bills) {
    if (auto* k = kuliokUnit.get()) k->AddBills(bills);
}

// ---- splitting and paying ---------------------------------------------------------------------

BillList MoneyManager::GetBillsFromAmount(int amount, bool /*randomize*/) const {
    // With denominations 50, 20 and 10, an amount of 100 gives 50, 20 and 10 in the first pass.
    // The 20 left over skips the 50 and takes a 20 in the second pass, so the result is 50, 20,
    // 10, 20.
    BillList out;
    if (amount <= 0) return out;
    int left = amount;
    // One banknote of each denomination per pass, largest first.
    for (;;) {
        bool took = false;
        for (auto it = _allBills.rbegin(); it != _allBills.rend(); ++it) {
            if (it->first > left) continue;
            out.push_back(it->second);
            left -= it->first;
            took = true;
        }
        if (left <= 0) return out;
        // A pass that took nothing would repeat forever, so the split stops with a warning. With
        // 10 as the smallest denomination, 25 yields banknotes worth 20 and the remaining 5 is
        // missing from the result.
        if (!took) {
            engine::Debug::LogWarning(engine::Format("Không thể chia nhỏ số tiền còn lại: {0}", left));
            return out;
        }
    }
}

bool MoneyManager::HasEnoughMoney(int amount) const { return TotalAmount() >= amount; }

// The goal is measured on the route earnings, as the money line shows it; no goal is always met.
bool MoneyManager::WasMoneyGoalAchieved() const { return _moneyEarnedOnRoute >= routeMoneyGoal; }

void MoneyManager::ShowDeduction(int amount) {
    if (auto* a = deductionAnimator.get()) a->SetTrigger("Appear");
    if (auto* l = deductionAmountTMP.get()) l->SetText("<color=red>-</color>" + engine::ToString(amount));
}

void MoneyManager::EmptyBag() {
    // Every denomination held or known goes to 0; the pockets report the same counts back.
    std::vector<BillPtr> bills;
    // The banknotes are gathered in a list of their own because telling a pocket can write to
    // _playerBills, which must not change while it is being walked.
    for (const auto& [b, n] : _playerBills) bills.push_back(b);
    for (const BillsAmount& ba : initialAmounts)
        if (ba.Bill && std::find(bills.begin(), bills.end(), ba.Bill) == bills.end()) bills.push_back(ba.Bill);
    for (const BillPtr& b : bills) {
        // Banknotes known only from the scene's list get no new entry here; just their pocket is
        // set to 0.
        if (_playerBills.Contains(b)) _playerBills[b] = 0;
        if (auto* bag = bagUnit.get()) bag->SetBillAmount(b, 0);
    }
}

// A bag that holds less than asked gives what it holds: the caller, the earnings and the flash
// learn the amount actually paid.
int MoneyManager::PayOutOfBag(int amount, bool withFlash, bool countsAsEarnings) {
    if (amount == 0) return 0;
    const int total = TotalAmount();
    // With 30 in the bag and 50 asked, the bag is emptied, 30 is flashed and taken off the
    // earnings, and 30 is returned.
    if (total < amount) {
        if (withFlash) ShowDeduction(total);
        EmptyBag();
        if (countsAsEarnings) AddMoneyEarned(-total);
        RenderAmount();
        return total;
    }
    if (withFlash) ShowDeduction(amount);
    if (countsAsEarnings) AddMoneyEarned(-amount);
    // The banknotes are chosen on a copy, so the real counts and the pockets change only once the
    // whole choice is made.
    BillCounts copy = _playerBills;
    BillList taken;
    int remaining = amount;
    // Banknotes are taken from the largest down until the amount is covered, which may overshoot.
    // Paying 60 from one 50 and one 20 takes both and leaves remaining at -10.
    for (auto it = _allBills.rbegin(); it != _allBills.rend() && remaining > 0; ++it) {
        while (remaining > 0 && copy.Get(it->second) > 0) {
            taken.push_back(it->second);
            remaining -= it->first;
            copy[it->second] -= 1;
        }
    }
    for (const BillPtr& b : taken) AddBillToBag(b, -1);
    // A negative remainder is change owed to the bag. In the example of 60 paid from 70, a 10 goes
    // back in, if the scene has that denomination.
    if (remaining < 0)
        for (const BillPtr& b : GetBillsFromAmount(-remaining, false)) AddBillToBag(b, 1);
    return amount;
}

int MoneyManager::DeductAmountFromBag(int amount, const engine::LocalizedString*, const std::vector<std::string>*) {
    return PayOutOfBag(amount, true, true);
}

int MoneyManager::DeductAmountFromBagForShop(int amount) { return PayOutOfBag(amount, false, false); }

void MoneyManager::DeductRuleViolatorsPenalty() {
    auto* rules = engine::LiveInstance(suddenRulesManagerSocket);
    // Without a live rules service there is nothing to fine. A fine that exceeds the bag's content
    // is cut to that content by PayOutOfBag.
    if (!rules) return;
    const int fine = rules->GetTotalFineForRuleViolators();
    (void)rules->GetTotalRuleViolatorsAmount();
    if (fine == 0) return;
    DeductAmountFromBag(fine);
}

// ---- earnings and the money line ----------------------------------------------------------------

void MoneyManager::AddMoneyEarned(int amount) {
    // The route earnings stop at 0: after earning 20, a change of -50 leaves 0, not -30. The
    // statistics below are passed the change itself, while the day state gets a figure based on
    // the clamped earnings.
    _moneyEarnedOnRoute = std::max(0, _moneyEarnedOnRoute + amount);
    if (auto* gm = Frame::GameManager::instance.get()) {
        // The shift's share is what lies above the day state's start money: earnings of 120 with a
        // start of 40 give 80, stored under night or day according to the current shift.
        const float shiftMoney = static_cast<float>(_moneyEarnedOnRoute) - gm->startMoney;
        if (gm->shift == Frame::shift::Night) gm->nightMoney = shiftMoney;
        else gm->dayMoney = shiftMoney;
    }
    if (auto* stats = Statistics()) {
        stats->SetMoneyEarned(Stats::Added(stats->MoneyEarned(), amount));
        stats->SetMostMoneyEarnedOnARoute(_moneyEarnedOnRoute);
    }
    RenderAmount();
    OnMoneyChanged.Raise();
}

void MoneyManager::RenderAmount() {
    auto* label = moneyAmountTMP.get();
    if (!label) return;
    // Meeting the goal exactly already counts as reached. With the goal -1, earnings of 0 or more
    // use the reached format.
    const char* format = _moneyEarnedOnRoute < routeMoneyGoal ? kBelowGoal : kGoalReached;
    label->SetText(engine::Format(format, _moneyEarnedOnRoute, routeMoneyGoal));
}

// ---- per-stop reward ---------------------------------------------------------------------------

void MoneyManager::AddNonScammersBusStopReward() {
    if (!engine::LiveInstance(passengersManagerSocket)) return;
    const int count = NonScammersInBus();
    if (count == 0) return;
    // Four honest passengers at a reward of 5 add banknotes worth 20. They go in through
    // AddBillsToBag, so the reward fills the bag but does not count towards the route goal.
    AddBillsToBag(GetBillsFromAmount(count * perNonScammerAtBusStopReward, false));
}

// Those aboard and not knocked out who are no scammer and hold their ticket.
int MoneyManager::NonScammersInBus() const {
    Passengers::IPassengersManager* crowd = engine::LiveInstance(passengersManagerSocket);
    if (!crowd) return 0;
    int count = 0;
    for (engine::GameObject* o : crowd->PassengersInBus())
        if (auto* p = o ? o->GetComponent<Passengers::Passenger>() : nullptr; p && !p->IsScammerOrNoTicket()) ++count;
    return count;
}

// ---- steal flash and the money-goal explanation -------------------------------------------------

engine::Routine MoneyManager::StealTimer() {
    // The flag serves both as the lock against a second flash and as the signal that ends the
    // blinking loop.
    _stealAnimationPlaying = true;
    co_await engine::WaitForSeconds(stealAnimationDuration);
    _stealAnimationPlaying = false;
}

engine::Routine MoneyManager::PlayStealImageAnimation() {
    if (_stealAnimationPlaying) co_return;
    // The timer runs as a coroutine of its own, so the duration is counted while the image grows
    // and blinks. It is started before the image is looked up, so the flag is raised for the
    // duration even without an image.
    StartCoroutine(StealTimer());
    engine::Image* image = stealImage.get();
    if (!image) co_return;
    // The image may be destroyed during any of the waits below, so it is held in a Ref and tested
    // again before each further use.
    engine::Ref<engine::Image> img = image;
    img->gameObject().SetActive(true);
    co_await Utils::StaticUtils::ChangeScale(&img->transform(), engine::Vector3(1.f), 0.35f);
    // The flag is read only between full blinks of about 1 s. A duration of 2 s therefore blinks
    // from 0.35 s to about 2.35 s, after which the image shrinks and is hidden.
    while (_stealAnimationPlaying && img) {
        co_await Utils::StaticUtils::ChangeImageColor(img.get(), engine::Color(1, 0, 0, 1), 0.5f);
        if (!img) co_return;
        co_await Utils::StaticUtils::ChangeImageColor(img.get(), engine::Color(1, 1, 1, 1), 0.5f);
    }
    if (!img) co_return;
    co_await Utils::StaticUtils::ChangeScale(&img->transform(), engine::Vector3(0.f), 0.25f);
    if (img) img->gameObject().SetActive(false);
}

engine::Routine MoneyManager::ShowMoneyGoalTutorial() {
    // Clicks made before the explanation opened must not close it.
    _leftMouseClicked = false;
    if (auto* pm = pauseMenu.get()) pm->PauseGame(false);
    // Real time is used because game time may stand still during the pause. A click within this
    // second is remembered, but it resumes the game only once the second is over.
    co_await engine::WaitForSecondsRealtime(1.f);
    co_await engine::WaitUntil([this] { return _leftMouseClicked; });
    if (auto* pm = pauseMenu.get()) pm->ResumeGame();
    // The mark is stored after the click, so an explanation that was cut short is not recorded as
    // shown.
    engine::Prefs::SetInt("showedMoneyGoalTutorial", 1);
}

// ---- money action lines -----------------------------------------------------------------------

void MoneyManager::AddMoneyActionDescription(const engine::Color& color, const engine::LocalizedString*,
                                             const std::vector<std::string>* numbers) {
    if (!moneyActionDescriptionPrefab) return;
    // Lines that no longer exist are dropped first, so they do not use up the limit.
    std::erase_if(_moneyActionDescriptions, [](const auto& r) { return !r; });
    // A limit of 0 or less means no limit. With a limit of 3 and three lines listed, the oldest
    // starts to disappear and leaves the list at once, making room for the new one; its animation
    // may still be playing beside the three that are listed.
    if (moneyActionsLimit > 0 && static_cast<int>(_moneyActionDescriptions.size()) >= moneyActionsLimit) {
        if (auto* oldest = _moneyActionDescriptions.front().get()) oldest->Disappear();
        _moneyActionDescriptions.erase(_moneyActionDescriptions.begin());
    }
    auto* line = engine::InstantiateAs<MoneyActionDescription>(moneyActionDescriptionPrefab, moneyActionsDescriptions.get());
    if (!line) return;
    line->SetColor(color);
    _moneyActionDescriptions.emplace_back(line);
    line->OnDisappear.Add(this, &MoneyManager::HandleLineDisappeared);
    if (numbers && !numbers->empty()) {
        // The flag makes the line put its numbers in again when it is re-enabled, and lets
        // MoneyActionDescriptionsPutNumbers find it.
        line->SetWithNumbers(true);
        line->PutNumbers(numbers);
    }
}

void MoneyManager::HandleLineDisappeared(MoneyActionDescription* line) {
    // A line pushed out by the limit is already off the list when it reports here, in which case
    // nothing matches it.
    std::erase_if(_moneyActionDescriptions, [line](const auto& r) { return !r || r.get() == line; });
}

void MoneyManager::MoneyActionDescriptionsPutNumbers() {
    // A null list makes each line use its stored numbers, and the delay repeats the write one
    // frame later, so that it also lands after a text change made in this frame.
    for (auto& r : _moneyActionDescriptions)
        if (auto* line = r.get(); line && line->WithNumbers()) line->PutNumbers(nullptr, true);
}

}  // namespace Player
