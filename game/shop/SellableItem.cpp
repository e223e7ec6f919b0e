/*
 * Runs the shared behaviour of goods on sale: price label, outline events, taking by hand and the
 * numbers in the info text. Start shows the price and subscribes to the main interaction, and
 * OnDestroy undoes that subscription. Derived goods set their numbers when they receive a
 * strategy, and these wait as text until PutNumbersIntoInfoTMP writes them into the labels.
 */
#include "game/shop/SellableItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/geom/Renderer.h"
#include "engine/ui/Label.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StaticUtils.h"
#include "game/player/HandController.h"

namespace Handing::Shop::SellableItems {

using engine::Label;

int EffectivePrice(int price, float multiplier) {
    // The cast cuts off the fraction: a price of 15 at 0.5 gives 7.5 and so costs 7.
    return static_cast<int>(static_cast<float>(price) * multiplier);
}

void SetLabelInt(Label* label, int value) {
    if (label) label->SetText(engine::ToString(value));
}

SellableItem::SellableItem() = default;

Shopkeepers::IShopkeeperManager* SellableItem::Sellers() const {
    return engine::LiveInstance(shopkeeperManagerSocket);
}

int SellableItem::EffectivePrice() const {
    const Shopkeepers::IShopkeeperManager* sellers = Sellers();
    // Without a live seller service the plain price applies. The namespace is spelled out because
    // this method hides the free function of the same name.
    return SellableItems::EffectivePrice(price, sellers ? sellers->PriceMultiplier() : 1.f);
}

void SellableItem::ShowPrice() {
    SetLabelInt(priceTMP.get(), EffectivePrice());
}

void SellableItem::Start() {
    TakeableItem::Start();
    ShowPrice();
    if (interactionMainControl) interactionMainControl->performed.Add(this, &SellableItem::HandleTake);
}

void SellableItem::OnDestroy() {
    if (interactionMainControl) interactionMainControl->performed.Remove(this, &SellableItem::HandleTake);
}

// Turns the renderer's enabled state into events, one for each change: 30 frames in a row with it
// enabled raise OnShowOutline once. A missing renderer counts as hidden.
void SellableItem::Update() {
    engine::Renderer* r = itemRenderer.get();
    const bool visible = r && r->enabled();
    if (visible && !onShowOutlineInvoked) {
        onShowOutlineInvoked = true;
        OnShowOutline.Raise(this, itemNameTag, itemInfoTag, alignInfoToLeft);
    } else if (!visible && onShowOutlineInvoked) {
        onShowOutlineInvoked = false;
        OnHideOutline.Raise();
    }
}

// One press takes only the goods under the hand cursor.
void SellableItem::HandleTake(const engine::InputAction::CallbackContext& context) {
    // All goods with the same control hear the same press, so each one has to rule itself out:
    // first by pause, then by visibility, then by the hand pointer.
    if (!context.performed() || Menus::PauseMenu::IsPaused) return;
    engine::Renderer* r = itemRenderer.get();
    if (!r || !r->enabled()) return;
    if (!Player::IsHandPointerOver(handController.get(), gameObject(), takeablesMask, maxDistance)) return;
    // The arguments live on the stack, so listeners must not keep the pointer after OnTaken
    // returns.
    const SellableEventArgs args(itemType);
    OnTaken(&args);
}

void SellableItem::Renew() {
    if (!isRenewable) return;
    isSold = false;
    if (auto* label = priceLabel.get()) label->SetActive(true);
}

void SellableItem::InitializeNumbersToInfoTag(const std::vector<float>& numbers) {
    numbersToPutIntoInfoTag.clear();
    for (float n : numbers) numbersToPutIntoInfoTag.push_back(engine::ToString(n));
}

void SellableItem::PutNumbersIntoInfoTMP(Label* levelTMP, Label* infoTMP, bool withDelay) {
    if (withDelay) StartCoroutine(FillNextFrame(levelTMP, infoTMP));
    FillInfo(levelTMP, infoTMP);
}

// The labels are passed as Ref because they may be gone when the wait ends. FillInfo accepts null
// for either of them.
engine::Routine SellableItem::FillNextFrame(engine::Ref<Label> levelTMP, engine::Ref<Label> infoTMP) {
    co_await engine::WaitForSeconds(0.f);
    FillInfo(levelTMP.get(), infoTMP.get());
}

// Each label's own text is the format string and is replaced by the result, so its placeholders
// are gone after the first fill.
void SellableItem::FillInfo(Label* levelTMP, Label* infoTMP) {
    const auto& numbers = numbersToPutIntoInfoTag;
    auto formatted = [](const std::string& composite, std::span<const std::string> args) {
        std::vector<engine::FormatArg> list(args.begin(), args.end());
        return engine::FormatList(composite, list);
    };
    engine::GameObject* levelLine = levelTMP && levelTMP->transform().parent()
                                        ? &levelTMP->transform().parent()->gameObject()
                                        : nullptr;
    if (fillLevelInfo) {
        if (levelLine) levelLine->SetActive(true);
        // Guards the split below, since an empty list has no first number. With 2, 20, 0.5, 10 the
        // level label gets 2 and the info text gets the other three, so its {0} is 20.
        if (!numbers.empty()) {
            if (infoTMP)
                infoTMP->SetText(formatted(infoTMP->text(), std::span<const std::string>(numbers).subspan(1)));
            if (levelTMP) levelTMP->SetText(formatted(levelTMP->text(), std::span<const std::string>(numbers).first(1)));
        }
    } else {
        // Hides the level label's whole parent line. The info text then gets the full list, and
        // its {0} is the first number.
        if (levelLine) levelLine->SetActive(false);
        if (!numbers.empty() && infoTMP) infoTMP->SetText(formatted(infoTMP->text(), numbers));
    }
}

void SellableItem::ChangeColorOnNotEnough() {
    StartCoroutine(NotEnoughFlash());
}

engine::Routine SellableItem::NotEnoughFlash() {
    std::vector<engine::Ref<engine::Renderer>> renderers{itemRenderer};
    co_await Utils::StaticUtils::ChangeRenderersColor(renderers, notEnoughMoneyColor, notEnoughMoneyColorToTarget);
    // Starts only after the first colour change has finished. It ends at white, not at a colour
    // remembered from before the flash.
    co_await Utils::StaticUtils::ChangeRenderersColor(renderers, engine::Color(1.f, 1.f, 1.f, 1.f),
                                                      notEnoughMoneyColorToOriginal);
}

void AmountItem::OnStrategySet() {
    if (!amountStrategy) return;
    // The price must be stored before ShowPrice, which works out the label from it.
    price = amountStrategy->Price();
    SetLabelInt(amountTMP.get(), amountStrategy->Amount());
    ShowPrice();
}

}  // namespace Handing::Shop::SellableItems
