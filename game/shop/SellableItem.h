#pragma once
// The goods on the travelling seller's counter: one takeable object per offer, with its price
// tag, the texts of the seller's info panel and what buying it does (`Apply`, per kind).

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Format.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionReference.h"
#include "game/frame/IShopkeeperManager.h"
#include "game/frame/TakeableItem.h"

namespace engine {
class Animator;
class GameObject;
class Label;
}  // namespace engine
namespace Player {
class HandController;
}

namespace Handing::Shop::SellableItems {

enum class SellableItemType {
    Tickets = 0,
    LegUpgrade = 1,
    FightUpgrade = 2,
    XrayGlasses = 3,
    InspectorHammer = 4,
    LuckyCharmUpgrade = 5,
    TicketsGrenade = 6,
    Perfume = 7,
    Mop = 8,
    Wipe = 9,
    QuantumTape = 10,
};
constexpr std::array<SellableItemType, 11> Enumerators(SellableItemType) {
    using enum SellableItemType;
    return {Tickets, LegUpgrade, FightUpgrade, XrayGlasses, InspectorHammer, LuckyCharmUpgrade,
            TicketsGrenade, Perfume, Mop, Wipe, QuantumTape};
}

/// What a taken goods object tells its listeners: its kind.
struct SellableEventArgs : Frame::EventArgs {
    explicit SellableEventArgs(SellableItemType type) : ItemType(type) {}
    SellableItemType ItemType;
};

/// One pack size of amount goods with its price (a data asset).
struct SellableAmountStrategy {
    int price = 0;
    int amount = 0;

    int Price() const { return price; }
    int Amount() const { return amount; }

    template <class F>
    void Fields(F& f) {
        f("price", price, engine::FieldRange(0, std::numeric_limits<int>::max()));
        f("amount", amount, engine::FieldRange(1, std::numeric_limits<int>::max()));
    }
};

/// `(int)(price × multiplier)`: converted to single precision, multiplied, truncated toward zero.
int EffectivePrice(int price, float multiplier);

class SellableItem : public Frame::TakeableItem {
public:
    std::shared_ptr<Shopkeepers::ShopkeeperManagerSocket> shopkeeperManagerSocket;

protected:
    SellableItemType itemType = SellableItemType::Tickets;

public:
    /// Stays on the counter after a sale and can be bought again.
    bool isRenewable = false;
    int initialPrice = 0;

protected:
    int price = 0;

public:
    engine::Ref<engine::Label> priceTMP;

protected:
    bool isSold = false;

public:
    engine::Ref<engine::GameObject> priceLabel;
    engine::Ref<engine::Animator> priceLabelAnimator;
    engine::Color notEnoughMoneyColor{1.f, 0.3f, 0.3f, 1.f};
    float notEnoughMoneyColorToTarget = 0.15f;
    float notEnoughMoneyColorToOriginal = 0.3f;

protected:
    bool onShowOutlineInvoked = false;

public:
    std::string itemNameTag;
    std::string itemInfoTag;
    bool alignInfoToLeft = false;

protected:
    std::vector<std::string> numbersToPutIntoInfoTag;

public:
    bool fillLevelInfo = false;
    engine::InputActionReference interactionMainControl;
    /// The hand cursor and the takeables mask of the hover test; the reach of its ray.
    engine::Ref<Player::HandController> handController;
    int takeablesMask = ~0;
    float maxDistance = 10.f;

    /// Raised once when the object becomes visible: the item, its name tag, info tag, align-left flag.
    engine::Event<SellableItem*, const std::string&, const std::string&, bool> OnShowOutline;
    /// Raised once when it becomes invisible again.
    engine::Event<> OnHideOutline;

    SellableItem();

    SellableItemType ItemType() const { return itemType; }
    void SetItemType(SellableItemType type) { itemType = type; }
    bool IsRenewable() const { return isRenewable; }
    int Price() const { return price; }
    /// The price as shown, compared and paid: the base price times the seller's multiplier.
    int EffectivePrice() const;
    bool IsSold() const { return isSold; }
    void SetIsSold(bool value) { isSold = value; }
    engine::Animator* PriceLabelAnimator() const { return priceLabelAnimator.get(); }
    const std::vector<std::string>& NumbersToPutIntoInfoTag() const { return numbersToPutIntoInfoTag; }

    /// The template's price, which is also the base price until a kind's record replaces it.
    void SetInitialPrice(int value) {
        initialPrice = value;
        price = value;
    }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// A renewable item is unsold again with its price tag shown.
    void Renew();
    /// The numbers as text in the default general number format.
    void InitializeNumbersToInfoTag(const std::vector<float>& numbers);
    /// Fills the seller's level line and description from their localized templates.
    void PutNumbersIntoInfoTMP(engine::Label* levelTMP, engine::Label* infoTMP, bool withDelay);
    /// Tints the object towards the not-enough colour and back to white.
    void ChangeColorOnNotEnough();
    /// What buying this object does.
    virtual void Apply() = 0;
    /// The take callback of the main interaction.
    void HandleTake(const engine::InputAction::CallbackContext& context);

protected:
    void ShowPrice();
    Shopkeepers::IShopkeeperManager* Sellers() const;

private:
    engine::Routine NotEnoughFlash();
    engine::Routine FillNextFrame(engine::Ref<engine::Label> levelTMP, engine::Ref<engine::Label> infoTMP);
    void FillInfo(engine::Label* levelTMP, engine::Label* infoTMP);
};

/// Goods sold in packs of an amount (the tickets).
class AmountItem : public SellableItem {
protected:
    std::shared_ptr<const SellableAmountStrategy> amountStrategy;

public:
    engine::Ref<engine::Label> amountTMP;

    const SellableAmountStrategy* AmountStrategy() const { return amountStrategy.get(); }
    void SetAmountStrategy(std::shared_ptr<const SellableAmountStrategy> s) {
        amountStrategy = std::move(s);
        OnStrategySet();
    }
    virtual void OnStrategySet();
};

/// Goods that raise a level: the next level's record and the one it replaces.
template <class T>
class UpgradeItem : public SellableItem {
protected:
    std::shared_ptr<const T> levelStrategy;
    std::shared_ptr<const T> prevLevelStrategy;

public:
    engine::Ref<engine::Label> upgradeTMP;

    const std::shared_ptr<const T>& LevelStrategy() const { return levelStrategy; }
    void SetLevelStrategy(std::shared_ptr<const T> s) {
        levelStrategy = std::move(s);
        OnStrategySet();
    }
    const std::shared_ptr<const T>& PrevLevelStrategy() const { return prevLevelStrategy; }
    void SetPrevLevelStrategy(std::shared_ptr<const T> s) { prevLevelStrategy = std::move(s); }

    virtual void OnStrategySet() {
        if (!levelStrategy) return;
        price = levelStrategy->Price();
        SetUpgradeLabel(levelStrategy->LevelNumber());
        ShowPrice();
    }

private:
    void SetUpgradeLabel(int level);
};

void SetLabelInt(engine::Label* label, int value);

template <class T>
void UpgradeItem<T>::SetUpgradeLabel(int level) {
    SetLabelInt(upgradeTMP.get(), level);
}

}  // namespace Handing::Shop::SellableItems
