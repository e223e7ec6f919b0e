/*
 * Runs buying at the seller's counter as a two-step drag: a take checks the money and moves the
 * goods' kind into the hand, and a release over the bag checks again, applies the goods and takes
 * the price. State machine events enable and disable the controller; enabling looks up the seller
 * in the bus and hooks its goods, and the handlers work on that cached seller. Between the steps
 * the hand carries just the kind as an integer, so the object is looked up again in the seller's
 * list. The paper bag's content follows the same take and release path, with the seller's collider
 * as its target.
 */
#include "game/shop/ShopController.h"

#include "engine/anim/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Gamepad.h"
#include "engine/physics/BoxCollider.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/SoundController.h"
#include "game/frame/StateController.h"
#include "game/player/BagUnit.h"
#include "game/player/DialogueController.h"
#include "game/player/HandController.h"
#include "game/player/KuliokUnit.h"
#include "game/player/POS.h"
#include "game/player/TicketRoll.h"
#include "game/player/UIManager.h"
#include "game/shop/Shopkeeper.h"

namespace Handing::Shop {

using SellableItems::SellableEventArgs;
using SellableItems::SellableItem;

namespace {
void PlayTakeCash() {
    if (auto* sounds = Utils::soundController::Instance.get()) sounds->PlayTakeCash();
}
}  // namespace

// Null when there is no live money manager, so callers test the result before use; without one,
// nothing can be taken or bought.
Player::IMoneyManager* ShopController::Money() const {
    return engine::LiveInstance(moneyManagerSocket);
}

Shopkeepers::IShopkeeperManager* ShopController::Sellers() const {
    return engine::LiveInstance(shopkeeperManagerSocket);
}

// Returns the first live item of the kind in the seller's list order, or null without a seller or
// a match. Two items of one kind on the counter can't be told apart here: the earlier one is the
// one that is hidden, sold or put back.
SellableItem* ShopController::FirstOfType(SellableItemType type) const {
    const Shopkeepers::Shopkeeper* seller = shopkeeperInBus.get();
    if (!seller) return nullptr;
    for (const auto& ref : seller->SellableItems())
        if (SellableItem* item = ref.get(); item && item->ItemType() == type) return item;
    return nullptr;
}

// The state machine switches the shop on and off: without it a closed shop would keep the
// bus's stop countdown held.
void ShopController::Awake() {
    if (auto* k = kuliok.get()) k->ItemTaken.Add(this, &ShopController::HandleKuliokContentTake);
    if (auto* sc = stateController.get()) {
        sc->OnShopState.Add(this, &ShopController::HandleShopState);
        sc->OnRegularState.Add(this, &ShopController::HandleOtherState);
        sc->OnDialogueState.Add(this, &ShopController::HandleOtherState);
        sc->OnFightState.Add(this, &ShopController::HandleOtherState);
        sc->OnStunnedState.Add(this, &ShopController::HandleOtherState);
    }
}

// The callback stays subscribed from here until OnDestroy, also while the shop is closed, which is
// why CancelInteraction checks isActiveAndEnabled itself.
void ShopController::Start() {
    if (cancelInteractionAction) cancelInteractionAction->performed.Add(this, &ShopController::CancelInteraction);
}

void ShopController::OnDestroy() {
    if (cancelInteractionAction) cancelInteractionAction->performed.Remove(this, &ShopController::CancelInteraction);
}

void ShopController::HandleShopState() { SetEnabled(true); }
void ShopController::HandleOtherState() { SetEnabled(false); }

void ShopController::OnEnable() {
    HandingState::OnEnable();
    if (cancelInteractionAction) cancelInteractionAction->Enable();
    Shopkeepers::IShopkeeperManager* sellers = Sellers();
    // Looked up anew on each enable, since the seller may differ from the last visit; without a
    // manager it becomes null and the handlers find no goods.
    shopkeeperInBus = sellers ? sellers->ShopkeeperInBus() : nullptr;
    if (Shopkeepers::Shopkeeper* seller = shopkeeperInBus.get())
        for (const auto& ref : seller->SellableItems())
            if (SellableItem* item = ref.get()) {
                item->handController = handController;
                // Removing before adding keeps one subscription per item. The same goods can still
                // be on the counter at a second visit, and a doubled handler would process one
                // take twice.
                item->ItemTaken.Remove(this, &ShopController::HandleSellableTake);
                item->ItemTaken.Add(this, &ShopController::HandleSellableTake);
            }
    if (auto* ui = controlsUI.get(); ui && !controlsUIOff) ui->SetActive(true);
    StartHandingStage();
    if (auto* roll = ticketRoll.get()) roll->TurnOffCollider();
    if (auto* terminal = pos.get()) terminal->TurnOffCollider();
    if (auto* k = kuliok.get()) {
        k->TurnOnCollider();
        k->ShowKuliok();
    }
}

// Puts back what the player may still be holding when the shop closes: banknotes in the hand
// return to the bag's pockets unless they came from a passenger. This is done before the base
// class's OnDisable runs.
void ShopController::OnDisable() {
    Player::HandController* hand = handController.get();
    if (hand && !hand->IsCashFromPassenger())
        if (auto* b = bag.get()) b->AddToPockets(hand->HandBills());
    if (auto* ui = controlsUI.get()) ui->SetActive(false);
    if (auto* k = kuliok.get()) k->RenderAmount();
    if (auto* seller = shopkeeperInBus.get()) seller->TurnOffKuliokReceiveCollider();
    HandingState::OnDisable();
    if (auto* roll = ticketRoll.get()) roll->SetForbidInteraction(false);
    if (auto* b = bag.get()) b->TurnOffOulineOnMouseOver();
    if (auto* k = kuliok.get()) k->HideKuliok();
}

void ShopController::ManageCamerasTransition() {
    if (auto* hud = Player::UIManager::instance.get())
        if (auto* dialogue = hud->dialogueController.get())
            if (auto* driver = dialogue->cameraDriver.get()) driver->SetEnabled(false);
    if (auto* cam = regularVirtualCam.get()) cam->priority = 1;
    if (auto* cam = bagVirtualCam.get()) cam->priority = 0;
    isBagViewOn = false;
    if (auto* hud = Player::UIManager::instance.get())
        if (auto* ticket = hud->ticketImage.get()) ticket->gameObject().SetActive(false);
}

// Decides whether goods may leave the counter; nothing is paid yet. Exactly enough money is
// accepted: at an effective price of 50, a total of 50 passes and 49 only flashes the item. The
// taken item is hidden but stays in the seller's list, where the release finds it by kind.
void ShopController::HandleSellableTake(Frame::TakeableItem*, const Frame::EventArgs* args) {
    const auto* e = dynamic_cast<const SellableEventArgs*>(args);
    Player::HandController* hand = handController.get();
    if (!e || !hand || !hand->CanHoldSellableItem()) return;
    SellableItem* item = FirstOfType(e->ItemType);
    if (!item) return;
    Player::IMoneyManager* money = Money();
    if (!money || money->TotalAmount() < item->EffectivePrice()) {
        item->ChangeColorOnNotEnough();
        return;
    }
    StartCoroutine(EnableBagAfterTake());
    hand->AddSellableItemToHand(static_cast<int>(e->ItemType));
    item->HideItem({}, false);
}

// Makes the bag a drop target shortly after the take. The hand is checked again after the wait,
// because the goods may have been let go within those 0.15 seconds, and the bag must then stay as
// EndSale left it.
engine::Routine ShopController::EnableBagAfterTake() {
    co_await engine::WaitForSeconds(0.15f);
    Player::HandController* hand = handController.get();
    if (!hand || !hand->HoldingSellableItem()) co_return;
    if (auto* b = bag.get()) {
        if (auto* box = b->BoxCollider()) box->SetEnabled(true);
        b->TurnOnOulineOnMouseOver();
    }
}

// The bag's total may have dropped since the take (a steal): short of the price, nothing is sold.
void ShopController::HandleSellableRelease(SellableItemType type) {
    SellableItem* item = FirstOfType(type);
    if (!item) return EndSale();
    // An item already marked as sold is shown again without charging or applying it a second time.
    if (item->IsSold()) {
        item->RenderItem();
        return EndSale();
    }
    // Read once before Apply and the refill, so that the amount checked is the amount deducted
    // even if either changes the item's price.
    const int price = item->EffectivePrice();
    Player::IMoneyManager* money = Money();
    if (!money || !money->HasEnoughMoney(price)) {
        item->ChangeColorOnNotEnough();
        item->RenderItem();
        return EndSale();
    }
    PlayTakeCash();
    // Must come before Renew, which makes a renewable item unsold again. The other way round it
    // would stay sold, and its next release would end in the branch above without a sale.
    item->SetIsSold(true);
    if (auto* seller = shopkeeperInBus.get()) seller->SetSoldAnyItem(true);
    if (auto* stats = engine::LiveInstance(statsManagerSocket))
        stats->SetGoodsBought(Stats::Added(stats->GoodsBought(), 1));
    if (item->IsRenewable()) {
        item->Renew();
        item->RenderItem();
    }
    item->Apply();
    money->DeductAmountFromBag(price);
    OnSellableItemPutIntoBag.Raise(type);
    if (!item->IsRenewable()) {
        Shopkeepers::Shopkeeper* seller = shopkeeperInBus.get();
        if (seller) {
            // The sold item leaves the list before the refill. New goods are appended at the end,
            // so if the replacement had the same kind, FirstOfType would otherwise still return
            // the sold one.
            seller->RemoveSellableItem(item);
            if (SellableItem* next = seller->FillSellableItem(type)) {
                // Goods created during the visit missed the loop in OnEnable, so they get their
                // hand controller and take handler here.
                next->handController = handController;
                next->ItemTaken.Add(this, &ShopController::HandleSellableTake);
                next->HideItem({}, true);
                // The callback holds a Ref rather than a raw pointer, so it does nothing if the
                // item is gone by the time it runs.
                engine::Ref<SellableItem> shown = next;
                next->RenderItem([shown] {
                    if (SellableItem* i = shown.get())
                        if (engine::Animator* a = i->PriceLabelAnimator()) a->SetTrigger("Bounce");
                });
                next->SetInitialScale(engine::Vector3(1.f));
            }
        }
        engine::Destroy(&item->gameObject());
    }
    EndSale();
}

// Undoes EnableBagAfterTake. Each path through HandleSellableRelease ends here, as does a drop
// beside the bag, so the bag doesn't remain a target once the hand is empty.
void ShopController::EndSale() {
    if (auto* b = bag.get()) {
        if (auto* box = b->BoxCollider()) box->SetEnabled(false);
        b->TurnOffOulineOnMouseOver();
    }
}

void ShopController::HandleKuliokContentTake(Frame::TakeableItem*, const Frame::EventArgs*) {
    // The subscription from Awake lasts while the shop is closed, so a take made in another state
    // has to be ignored here.
    if (!isActiveAndEnabled()) return;
    if (auto* seller = shopkeeperInBus.get()) seller->TurnOnKuliokReceiveCollider();
    if (auto* k = kuliok.get()) k->ResetAmountTMP();
    if (auto* hand = handController.get()) hand->AddKuliokContentToHand();
}

// The paper bag's worth turns into banknotes once per seller.
void ShopController::HandleKuliokContentRelease() {
    Shopkeepers::Shopkeeper* seller = shopkeeperInBus.get();
    Player::KuliokUnit* k = kuliok.get();
    if (seller && k) {
        if (seller->TookKuliokContent()) {
            k->RenderAmount();
        } else {
            // The banknotes are handed over before the list is cleared, and the flag on the seller
            // then sends later releases to the branch that just shows the amount again.
            if (auto* b = bag.get()) b->AddToPockets(k->GetBillsList());
            k->ClearBills();
            PlayTakeCash();
            seller->SetTookKuliokContent(true);
        }
    }
    if (seller) seller->TurnOffKuliokReceiveCollider();
}

// Routes a drop by what the hand holds and what lies under the pointer. A missing bag, seller or
// receiver counts as a miss, so the goods or content go back.
void ShopController::HandleHandRelease() {
    Player::HandController* hand = handController.get();
    if (!hand) return;
    if (hand->HoldingSellableItem()) {
        const auto type = static_cast<SellableItemType>(hand->HandSellableItemType());
        Player::BagUnit* b = bag.get();
        if (b && Player::IsHandPointerOver(hand, b->gameObject(), ~0, 20.f)) {
            HandleSellableRelease(type);
        } else {
            if (SellableItem* item = FirstOfType(type)) item->RenderItem();
            EndSale();
        }
    } else if (hand->HoldingKuliokContent()) {
        Shopkeepers::Shopkeeper* seller = shopkeeperInBus.get();
        engine::Collider* receiver = seller ? seller->kuliokReceiveCollider.get() : nullptr;
        if (receiver && Player::IsHandPointerOver(hand, receiver->gameObject(), ~0, 20.f)) {
            HandleKuliokContentRelease();
        } else {
            if (auto* k = kuliok.get()) k->RenderAmount();
            if (seller) seller->TurnOffKuliokReceiveCollider();
        }
    }
    // Cleared last, because the branches above still ask the hand what it holds.
    hand->ClearHand();
}

void ShopController::CancelInteraction(const engine::InputAction::CallbackContext& context) {
    if (!context.performed() || !isActiveAndEnabled() || Menus::PauseMenu::IsPaused) return;
    if (auto* seller = shopkeeperInBus.get(); seller && seller->CantCancelInteraction()) return;
    // On-screen controls write into a gamepad of their own but count as touch.
    const bool gamepad = context.deviceClass() == engine::DeviceKind::Gamepad;
    StartCoroutine(LeaveAfterPauseProcessing(gamepad));
}

// For input other than a gamepad, the pause menu's processing flag is raised and the shop is left
// once the menu has lowered it or no longer exists. A gamepad leaves at once.
engine::Routine ShopController::LeaveAfterPauseProcessing(bool gamepad) {
    if (!gamepad)
        if (Menus::PauseMenu* pause = pauseMenu.get()) {
            pause->SetPauseProcessing(true);
            engine::Ref<Menus::PauseMenu> held = pause;
            engine::WaitUntil processed([held] { return !held || !held->PauseProcessing(); });
            co_await processed;
        }
    if (auto* sellers = Sellers()) sellers->ActivateRegularState();
}

// Leaves directly, without the seller's veto or the wait on the pause menu that CancelInteraction
// goes through.
void ShopController::Proceed(const engine::InputAction::CallbackContext& context) {
    if (!isActiveAndEnabled() || !context.performed() || Menus::PauseMenu::IsPaused) return;
    if (auto* sellers = Sellers()) sellers->ActivateRegularState();
}

void ShopController::TurnOffControlsUI() {
    if (auto* ui = controlsUI.get()) ui->SetActive(false);
    // Remembered so that the next OnEnable doesn't show the controls again.
    controlsUIOff = true;
}

}  // namespace Handing::Shop
