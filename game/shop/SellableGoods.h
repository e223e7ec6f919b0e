#pragma once
// The ten kinds of goods the travelling seller offers and their factories: ticket packs, the
// kick and lucky-charm upgrades, and seven one-time purchases that become consumables.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/frame/IBalanceManager.h"
#include "game/frame/IShopkeeperManager.h"
#include "game/frame/UpgradeLevelStrategy.h"
#include "game/player/ISellableTicketsFactory.h"
#include "game/shop/SellableItemsFactory.h"

namespace Player {
class LegAttack;
class TicketRoll;
}  // namespace Player

namespace Handing::Shop::SellableItems {

// ---- goods ------------------------------------------------------------------------------

class SellableTickets : public AmountItem {
public:
    engine::Ref<Player::TicketRoll> ticketRoll;
    SellableTickets() { itemType = SellableItemType::Tickets; }
    void OnStrategySet() override;
    void Apply() override;
};

class SellableLegUpgrade : public UpgradeItem<Utils::LegLevelStrategy> {
public:
    engine::Ref<Player::LegAttack> legAttack;
    SellableLegUpgrade() { itemType = SellableItemType::LegUpgrade; }
    void OnStrategySet() override;
    void Apply() override;
};

class SellableLuckyCharmUpgrade : public UpgradeItem<Utils::LuckyCharmLevelStrategy> {
public:
    std::shared_ptr<Balance::BalanceManagerSocket> balanceManagerSocket;
    SellableLuckyCharmUpgrade() { itemType = SellableItemType::LuckyCharmUpgrade; }
    void OnStrategySet() override;
    void Apply() override;
};

/// A one-time purchase: buying it sets its purchased flag on the seller service.
class OneTimeItem : public SellableItem {
public:
    void Apply() override;
};

#define BUSFARE_ONE_TIME_ITEM(Name, Kind)                  \
    class Name : public OneTimeItem {                      \
    public:                                                \
        Name() { itemType = SellableItemType::Kind; }      \
    };
BUSFARE_ONE_TIME_ITEM(SellableXrayGlasses, XrayGlasses)
BUSFARE_ONE_TIME_ITEM(SellableInspectorHammer, InspectorHammer)
BUSFARE_ONE_TIME_ITEM(SellableTicketsGrenade, TicketsGrenade)
BUSFARE_ONE_TIME_ITEM(SellablePerfume, Perfume)
BUSFARE_ONE_TIME_ITEM(SellableMop, Mop)
BUSFARE_ONE_TIME_ITEM(SellableWipe, Wipe)
BUSFARE_ONE_TIME_ITEM(SellableQuantumTape, QuantumTape)
#undef BUSFARE_ONE_TIME_ITEM

/// The purchased flag of a one-time kind on the seller service (false for the other kinds).
bool IsPurchased(const Shopkeepers::IShopkeeperManager& sellers, SellableItemType type);
void SetPurchased(Shopkeepers::IShopkeeperManager& sellers, SellableItemType type, bool value);
bool IsOneTimeKind(SellableItemType type);

// ---- factories --------------------------------------------------------------------------

/// Data assets by path, kept once loaded: the list is read again only when the paths change.
template <class T>
class LoadedAssets {
public:
    /// The records of `paths` that load, in order.
    const std::vector<std::shared_ptr<const T>>& For(const std::vector<std::string>& paths) const;

private:
    mutable std::vector<std::string> _paths;
    mutable std::vector<std::shared_ptr<const T>> _assets;
    mutable bool _loaded = false;
};

class SellableTicketsFactory : public SellableItemsFactory, public ISellableTicketsFactory {
public:
    /// Pack records by asset path ("goods/tickets/pack_10").
    std::vector<std::string> ticketsStrategies;

    SellableTicketsFactory() { itemType = SellableItemType::Tickets; }
    /// Write-only in the game: the roll the packs add to; the last goods made get it too.
    void SetTicketRoll(Player::TicketRoll* roll) override;
    Player::TicketRoll* TicketRoll() const { return ticketRoll.get(); }

    bool IsMaxLevel() const override { return false; }
    bool IsOneAndPurchased() const override { return false; }
    SellableItem* CreateItem(engine::Transform* spawnLocation, const TakenHandler& handler) override;
    /// Tickets have no level and are never unsold: both do nothing.
    void ResetLevel() override {}
    void UnsellItem() override {}

    template <class F>
    void Fields(F& f) {
        SellableItemsFactory::Fields(f);
        f("ticketsStrategies", ticketsStrategies);
    }

private:
    engine::Ref<SellableTickets> cachedItem;
    engine::Ref<Player::TicketRoll> ticketRoll;
    LoadedAssets<SellableAmountStrategy> _packs;
};

/// What the kick and lucky-charm factories share: an ordered list of levels, the current level
/// of what the upgrade raises found in it, and the level after it on offer.
template <class Item, class Level>
struct UpgradeFactory : SellableItemsFactory {
    /// Also true with no levels at all.
    bool IsMaxLevel() const override;
    bool IsOneAndPurchased() const override { return false; }
    /// With no next level there is nothing to offer: the slot stays empty.
    SellableItem* CreateItem(engine::Transform* spawnLocation, const TakenHandler& handler) override;
    /// What the upgrade raises gets the first level.
    void ResetLevel() override;
    /// Does nothing: an upgrade is never unsold.
    void UnsellItem() override {}

protected:
    /// Level records by asset path, first level to last.
    virtual const std::vector<std::string>& LevelPaths() const = 0;
    /// The raised thing's current level; none while it is not connected.
    virtual const Level* CurrentLevel() const = 0;
    /// Gives the raised thing `level`, when it is connected.
    virtual void SetCurrentLevel(std::shared_ptr<const Level> level) = 0;
    /// Connects freshly made goods to the raised thing.
    virtual void Equip(Item& item) = 0;

private:
    /// Index of the current level in the list, or -1.
    int CurrentIndex() const;
    LoadedAssets<Level> _levels;
};

extern template struct UpgradeFactory<SellableLegUpgrade, Utils::LegLevelStrategy>;
extern template struct UpgradeFactory<SellableLuckyCharmUpgrade, Utils::LuckyCharmLevelStrategy>;

struct SellableLegUpgradeFactory : UpgradeFactory<SellableLegUpgrade, Utils::LegLevelStrategy> {
    /// Level records by asset path, first level to last.
    std::vector<std::string> legLevelStrategies;

    SellableLegUpgradeFactory() { itemType = SellableItemType::LegUpgrade; }
    /// Write-only in the game: the kick the upgrade raises; the last goods made get it too.
    void SetLegAttack(Player::LegAttack* leg);

    template <class F>
    void Fields(F& f) {
        SellableItemsFactory::Fields(f);
        f("legLevelStrategies", legLevelStrategies);
    }

protected:
    const std::vector<std::string>& LevelPaths() const override { return legLevelStrategies; }
    const Utils::LegLevelStrategy* CurrentLevel() const override;
    void SetCurrentLevel(std::shared_ptr<const Utils::LegLevelStrategy> level) override;
    void Equip(SellableLegUpgrade& item) override;

private:
    engine::Ref<SellableLegUpgrade> cachedItem;
    engine::Ref<Player::LegAttack> legAttack;
};

struct SellableLuckyCharmUpgradeFactory : UpgradeFactory<SellableLuckyCharmUpgrade, Utils::LuckyCharmLevelStrategy> {
    std::shared_ptr<Balance::BalanceManagerSocket> balanceManagerSocket;
    std::vector<std::string> luckyCharmLevelStrategies;

    SellableLuckyCharmUpgradeFactory() { itemType = SellableItemType::LuckyCharmUpgrade; }

    template <class F>
    void Fields(F& f) {
        SellableItemsFactory::Fields(f);
        f("luckyCharmLevelStrategies", luckyCharmLevelStrategies);
    }

protected:
    const std::vector<std::string>& LevelPaths() const override { return luckyCharmLevelStrategies; }
    const Utils::LuckyCharmLevelStrategy* CurrentLevel() const override;
    void SetCurrentLevel(std::shared_ptr<const Utils::LuckyCharmLevelStrategy> level) override;
    void Equip(SellableLuckyCharmUpgrade& item) override;
};

/// The factory of a one-time kind; its goods are bought once per scene.
struct OneTimeItemFactory : SellableItemsFactory {
    std::shared_ptr<Shopkeepers::ShopkeeperManagerSocket> shopkeeperManagerSocket;

    explicit OneTimeItemFactory(SellableItemType type) { itemType = type; }
    bool IsMaxLevel() const override { return false; }
    bool IsOneAndPurchased() const override;
    SellableItem* CreateItem(engine::Transform* spawnLocation, const TakenHandler& handler) override;
    /// Does nothing: a one-time kind has no level.
    void ResetLevel() override {}
    /// Clears the purchased flag.
    void UnsellItem() override;
};

/// Reads the factory asset at assets/data/<path>.json: its `itemType` picks the kind. None when
/// the file or its kind does not load (problems go to the log).
std::shared_ptr<SellableItemsFactory> LoadSellableItemsFactory(const std::string& path);

/// The sockets and scene objects every factory of a scene needs.
struct FactoryContext {
    std::shared_ptr<Shopkeepers::ShopkeeperManagerSocket> shopkeeperManagerSocket;
    std::shared_ptr<Balance::BalanceManagerSocket> balanceManagerSocket;
    Player::TicketRoll* ticketRoll = nullptr;
    Player::LegAttack* legAttack = nullptr;
};
void Connect(SellableItemsFactory& factory, const FactoryContext& context);

}  // namespace Handing::Shop::SellableItems
