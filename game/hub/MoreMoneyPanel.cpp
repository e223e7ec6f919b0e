/*
 * Shows the money offer and pays it out when the ad's reward callback runs. The payout adds bills
 * to the bag, raises and saves the total, and only then has the shop check its rows and the HUD
 * close the panel.
 */
#include "game/hub/MoreMoneyPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/frame/GameManager.h"
#include "game/frame/IAdsManager.h"
#include "game/frame/IMoneyManager.h"
#include "game/frame/SoundController.h"
#include "game/hub/ShopPanel.h"
#include "game/player/UIManager.h"

namespace Menus {

void MoreMoneyPanel::Open() {
    if (auto* s = Utils::soundController::Instance.get()) s->PlayClickButton();
    if (auto* t = moreMoneyPanel.get()) t->gameObject().SetActive(true);
}

void MoreMoneyPanel::Close() {
    if (auto* t = moreMoneyPanel.get()) t->gameObject().SetActive(false);
}

void MoreMoneyPanel::GetMoney() {
    // The callback may run after this panel is gone, so it captures a Ref and tests it instead of
    // using a raw this.
    engine::Ref<MoreMoneyPanel> self(this);
    Services::ShowReward("more_money", [self] {
        MoreMoneyPanel* panel = self.get();
        Frame::GameManager* gm = Frame::GameManager::instance.get();
        if (!panel || !gm) return;
        const int amount = panel->moreMoneyReward;
        if (auto* money = gm->moneyManager.get()) money->AddBillsToBag(money->GetBillsFromAmount(amount, false));
        if (auto* s = Utils::soundController::Instance.get()) s->PlayAddMoney();
        // The total rises by the full amount even when there is no money manager to put bills in
        // the bag.
        gm->totalMoney += static_cast<float>(amount);
        gm->SaveTotalMoney();
        if (auto* shop = panel->shopPanel.get()) shop->CheckForMoreMoney();
        if (auto* hud = Player::UIManager::instance.get()) hud->CloseMoreMoneyPanel();
    });
}

}  // namespace Menus
