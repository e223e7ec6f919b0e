/*
 * Opening and closing each run a two-step scale tween held in _animation, and the panel takes
 * raycasts only once the opening one has completed. The four purchase methods go through Buy,
 * which checks price, money and lock, takes the money and upgrades the row. On success each caller
 * closes the lock and has every row check itself against the reduced money; the two ticket
 * purchases also apply and save their own effect. Rows are picked by fixed index, so the order of
 * shopItems decides what a purchase charges for.
 */
#include "game/hub/ShopPanel.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefs.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/frame/GameManager.h"
#include "game/frame/SoundController.h"
#include "game/hub/GameEndMenu.h"
#include "game/hub/ShopItem.h"
#include "game/player/MoneyManager.h"
#include "game/player/TicketRoll.h"

namespace Menus {

namespace {
constexpr float kGrow = 1.1f;
constexpr float kStep = 1.f;
Frame::GameManager* Game() { return Frame::GameManager::instance.get(); }
}  // namespace

void ShopPanel::OnDestroy() { _animation.Kill(false); }

// The flag is inverted on its way to the group: blocks = true sets blocksRaycasts to false.
void ShopPanel::SetBlocking(bool blocks) {
    // While it animates, the panel takes no press.
    if (auto* g = canvasGroup.get()) g->blocksRaycasts = !blocks;
}

void ShopPanel::Open() {
    gameObject().SetActive(true);
    CheckForFirstBuy();
    // A closing tween still running would end by hiding the panel that has just been opened.
    _animation.Kill(false);
    SetBlocking(true);
    if (engine::Transform* t = shopPanel.get()) {
        // The callback holds a reference that it resolves on completion, so a panel gone by then
        // is skipped.
        engine::Ref<ShopPanel> self(this);
        auto seq = engine::Tweens::CreateSequence();
        seq.Append(engine::Tweens::Scale(t, kGrow, kStep));
        seq.Append(engine::Tweens::Scale(t, 1.f, kStep));
        seq.OnComplete([self] {
            if (auto* p = self.get()) p->SetBlocking(false);
        });
        _animation = seq;
    } else {
        // With no transform there is no tween whose completion could lift the block, so it is
        // lifted here.
        SetBlocking(false);
    }
    CheckForMoreMoney();
}

void ShopPanel::Close() {
    if (Frame::GameManager* gm = Game()) gm->ResetValue();
    _animation.Kill(false);
    // Nothing in the closing path turns raycasts back on; the next Open does that once it has
    // grown in.
    SetBlocking(true);
    engine::Ref<ShopPanel> self(this);
    auto hide = [self] {
        ShopPanel* p = self.get();
        if (!p) return;
        p->gameObject().SetActive(false);
        p->OnClosed.Raise();
    };
    engine::Transform* t = shopPanel.get();
    // Without a transform the panel hides at once, and OnClosed is still raised for whoever waits
    // on it.
    if (!t) return hide();
    auto seq = engine::Tweens::CreateSequence();
    seq.Append(engine::Tweens::Scale(t, kGrow, kStep));
    seq.Append(engine::Tweens::Scale(t, 0.f, kStep));
    seq.OnComplete(hide);
    _animation = seq;
}

void ShopPanel::CheckForFirstBuy() {
    if (auto* b = closeButton.get()) b->gameObject().SetActive(true);
}

void ShopPanel::CheckForMoreMoney() {
    for (auto& row : shopItems)
        if (auto* r = row.get()) r->CheckForMoreMoney();
}

void ShopPanel::OpenFullShop() {
    for (std::size_t i = 1; i < shopItems.size(); ++i)
        if (auto* r = shopItems[i].get()) r->gameObject().SetActive(true);
}

// Nothing is charged or changed unless the row, the game manager, the price, the money and the
// lock all pass. It leaves the lock open, so a caller must close it after a true result. k must be
// 0 to 3, as the array access is unchecked.
bool ShopPanel::Buy(int k, Services::position_currency position) {
    ShopItem* row = shopItems[static_cast<std::size_t>(k)].get();
    Frame::GameManager* gm = Game();
    if (!row || !gm) return false;
    // The price is read once, before the row's upgrade runs, so the charge, the analytics event
    // and the bag deduction all use the same amount. With 50 saved and a price of 30, 20 remain; a
    // price equal to the money passes too.
    const int p = row->Price();
    // A price of -1 ("MAX") never credits money.
    if (p <= 0 || gm->totalMoney < static_cast<float>(p) || !canBuyTicket) return false;
    if (auto* s = Utils::soundController::Instance.get()) s->PlaySpendMoney();
    gm->totalMoney -= static_cast<float>(p);
    row->OnUpgradeButtonPressed();
    if (auto* a = Services::FirebaseAnalyticsControl::Instance.get()) a->LogEventSpendVirtualCurrency(position, p);
    gm->SaveTotalMoney();
    if (auto* money = dynamic_cast<Player::MoneyManager*>(gm->moneyManager.get())) money->DeductAmountFromBagForShop(p);
    firstBuy = true;
    return true;
}

void ShopPanel::CloseLock() {
    canBuyTicket = false;
    // The delayed call resolves its own reference as well, so a panel destroyed within the 0.2 s
    // is left alone.
    engine::Tweens::DelayedCall(kLockTime, [self = engine::Ref<ShopPanel>(this)] {
        if (auto* p = self.get()) p->canBuyTicket = true;
    }, this, true);
}

void ShopPanel::BuyTicket() {
    if (!Buy(0, Services::position_currency::buy_ticket)) return;
    // Buy returns true only with a live game manager, so it is used here without a check.
    Frame::GameManager* gm = Game();
    auto* roll = dynamic_cast<Player::TicketRoll*>(gm->ticketRoll.get());
    if (roll) roll->AddTickets(1);
    if (ShopItem* row = shopItems[0].get())
        if (auto* l = row->numOfItemText.get())
            l->SetText("You have: " + engine::ToString(static_cast<std::int64_t>(roll ? roll->Amount() : 0)));
    CloseLock();
    CheckForMoreMoney();
    gm->SaveTotalTicket();
}

void ShopPanel::UpdateTicketPrice() {
    if (!Buy(1, Services::position_currency::upgrade_ticket)) return;
    Frame::GameManager* gm = Game();
    int price = 0;
    if (Player::IMoneyManager* money = gm->moneyManager.get()) {
        // Each purchase raises the cost by one, for example from 5 to 6. It is read back so that
        // the stored preference matches what the money service holds.
        money->SetTicketCost(money->TicketCost() + 1);
        price = money->TicketCost();
    }
    if (ShopItem* row = shopItems[1].get())
        if (auto* l = row->countText.get()) l->SetText(engine::Format("Lv {0}", row->Level()));
    CloseLock();
    CheckForMoreMoney();
    engine::Prefs::SetInt(GameEndMenu::kTicketPrice, price);
}

void ShopPanel::BuySpeed() {
    if (!Buy(2, Services::position_currency::upgrade_speed)) return;
    CloseLock();
    CheckForMoreMoney();
}

void ShopPanel::BuyLuck() {
    if (!Buy(3, Services::position_currency::upgrade_luck)) return;
    CloseLock();
    engine::Debug::Log("lừa thôi ");
    CheckForMoreMoney();
}

}  // namespace Menus
