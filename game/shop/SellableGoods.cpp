/*
 * Makes the seller's goods and carries out what buying them changes. A factory is loaded from an
 * asset, linked to the scene by Connect and then asked for goods: CreateItem spawns a template and
 * gives it the object it acts on. Apply later writes the purchase to that object, and the factory
 * reads the same object to decide what it can offer next. The current level and the purchased
 * flags therefore live outside the factories. Until they are connected, upgrade factories offer
 * nothing and one-time kinds count as not purchased.
 */
#include "game/shop/SellableGoods.h"

#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/player/LegAttack.h"
#include "game/player/TicketRoll.h"

namespace Handing::Shop::SellableItems {

using engine::Transform;

namespace {
// Nearest integer, ties to even.
float RoundEven(float v) { return std::nearbyint(v); }

// Index of `current` in `levels` (the same record, or one with its level number), or -1.
template <class T>
int IndexOf(const std::vector<std::shared_ptr<const T>>& levels, const T* current) {
    // No current level means the raised thing is not connected or has no level yet; callers take
    // -1 as not found.
    if (!current) return -1;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].get() == current) return static_cast<int>(i);
    // The second pass runs only when no record is the very same object, so identity wins over an
    // equal number. With levels numbered 1, 2, 3, a separate record numbered 2 gives index 1.
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i]->LevelNumber() == current->LevelNumber()) return static_cast<int>(i);
    return -1;
}

Balance::IBalanceManager* Live(const std::shared_ptr<Balance::BalanceManagerSocket>& s) {
    return engine::LiveInstance(s);
}
}  // namespace

// ---- goods ------------------------------------------------------------------------------

void SellableTickets::OnStrategySet() {
    // The base sets the price and the labels; the pack size is then the only number for the info
    // text.
    AmountItem::OnStrategySet();
    if (amountStrategy) InitializeNumbersToInfoTag({static_cast<float>(amountStrategy->Amount())});
}

void SellableTickets::Apply() {
    if (auto* roll = ticketRoll.get(); roll && amountStrategy) roll->AddTickets(amountStrategy->Amount());
}

void SellableLegUpgrade::OnStrategySet() {
    UpgradeItem::OnStrategySet();
    if (!levelStrategy) return;
    // With no previous level the new one is compared with itself, so all three differences come
    // out as 0.
    const Utils::LegLevelStrategy* prev = prevLevelStrategy ? prevLevelStrategy.get() : levelStrategy.get();
    // Going from 1 to 1.125 is 12.5 percent, which rounds to the even 12. A previous value of 0
    // gives 0 instead of dividing by it.
    auto percent = [](float now, float before) { return before == 0.f ? 0.f : RoundEven((now - before) / before * 100.f); };
    // The order is fixed by the placeholders in the info text: level number, knock power in
    // percent, knockout time as a plain difference, impact radius in percent. The level number
    // must stay first, because FillInfo can split it off for the level label.
    InitializeNumbersToInfoTag({static_cast<float>(levelStrategy->LevelNumber()),
                                percent(levelStrategy->KnockPower(), prev->KnockPower()),
                                levelStrategy->KnockoutTime() - prev->KnockoutTime(),
                                percent(levelStrategy->ImpactRadius(), prev->ImpactRadius())});
}

void SellableLegUpgrade::Apply() {
    // The level set here is what SellableLegUpgradeFactory::CurrentLevel reads back, so the next
    // CreateItem offers the level after it.
    if (auto* leg = legAttack.get(); leg && levelStrategy) leg->SetLevelStrategy(levelStrategy);
}

void SellableLuckyCharmUpgrade::OnStrategySet() {
    UpgradeItem::OnStrategySet();
    if (!levelStrategy) return;
    // The chance is a fraction and is shown in percent, so 0.25 becomes 25. The cost multiplier is
    // shown as it is.
    InitializeNumbersToInfoTag({static_cast<float>(levelStrategy->LevelNumber()),
                                levelStrategy->ValuablePickupableChanceIncrease() * 100.f,
                                levelStrategy->ValuablePickupableCostMultiplier()});
}

void SellableLuckyCharmUpgrade::Apply() {
    if (auto* balance = Live(balanceManagerSocket); balance && levelStrategy)
        balance->SetLuckyCharmLevelStrategy(levelStrategy);
}

void OneTimeItem::Apply() {
    // Sets the flag that OneTimeItemFactory::IsOneAndPurchased reads and UnsellItem clears.
    // Without a live seller service nothing is recorded.
    if (auto* sellers = Sellers()) SetPurchased(*sellers, itemType, true);
}

// Decides which asset kinds become a OneTimeItemFactory. A new one-time kind must also be added to
// IsPurchased and SetPurchased: left out there, it would read as never purchased and its flag
// would be dropped silently.
bool IsOneTimeKind(SellableItemType type) {
    switch (type) {
        case SellableItemType::XrayGlasses:
        case SellableItemType::InspectorHammer:
        case SellableItemType::TicketsGrenade:
        case SellableItemType::Perfume:
        case SellableItemType::Mop:
        case SellableItemType::Wipe:
        case SellableItemType::QuantumTape: return true;
        default: return false;
    }
}

bool IsPurchased(const Shopkeepers::IShopkeeperManager& s, SellableItemType type) {
    switch (type) {
        case SellableItemType::XrayGlasses: return s.XrayGlassesPurchased();
        case SellableItemType::InspectorHammer: return s.InspectorHammerPurchased();
        case SellableItemType::TicketsGrenade: return s.TicketsGrenadePurchased();
        case SellableItemType::Perfume: return s.PerfumePurchased();
        case SellableItemType::Mop: return s.MopPurchased();
        case SellableItemType::Wipe: return s.WipePurchased();
        case SellableItemType::QuantumTape: return s.QuantumTapePurchased();
        default: return false;
    }
}

void SetPurchased(Shopkeepers::IShopkeeperManager& s, SellableItemType type, bool value) {
    switch (type) {
        case SellableItemType::XrayGlasses: s.SetXrayGlassesPurchased(value); break;
        case SellableItemType::InspectorHammer: s.SetInspectorHammerPurchased(value); break;
        case SellableItemType::TicketsGrenade: s.SetTicketsGrenadePurchased(value); break;
        case SellableItemType::Perfume: s.SetPerfumePurchased(value); break;
        case SellableItemType::Mop: s.SetMopPurchased(value); break;
        case SellableItemType::Wipe: s.SetWipePurchased(value); break;
        case SellableItemType::QuantumTape: s.SetQuantumTapePurchased(value); break;
        default: break;
    }
}

// ---- factories --------------------------------------------------------------------------

template <class T>
const std::vector<std::shared_ptr<const T>>& LoadedAssets<T>::For(const std::vector<std::string>& paths) const {
    // The returned reference points into this cache, so a later call with other paths changes what
    // it refers to. A path that failed to load is not tried again while the list stays the same.
    if (_loaded && paths == _paths) return _assets;
    _assets.clear();
    for (const std::string& p : paths)
        if (auto a = engine::Assets::Load<T>(p)) _assets.push_back(std::move(a));
    _paths = paths;
    _loaded = true;
    return _assets;
}

// The body of For is in this source file, so each record type used elsewhere has to be
// instantiated here or it will not link.
template class LoadedAssets<SellableAmountStrategy>;
template class LoadedAssets<Utils::LegLevelStrategy>;
template class LoadedAssets<Utils::LuckyCharmLevelStrategy>;

// Shared first half of every CreateItem: makes the object, puts it under the spawn location and
// subscribes the handler. Returns null, with a log entry, when the template is missing or carries
// no goods component.
SellableItem* SellableItemsFactory::Spawn(Transform* spawnLocation, const TakenHandler& handler,
                                          bool atWorldPosition) const {
    const engine::Prefab prefab = engine::Prefab::Named(itemPrefab);
    if (!prefab) {
        engine::Debug::LogError("goods factory: no template named '" + itemPrefab + "'");
        return nullptr;
    }
    engine::GameObject* go = nullptr;
    // Goods placed in the world get no rotation, and without a spawn location they land at the
    // origin with no parent. Otherwise they are made directly under the location.
    if (atWorldPosition || !spawnLocation) {
        go = engine::Instantiate(prefab, spawnLocation ? spawnLocation->position() : engine::Vector3(0.f),
                                 engine::Quat::identity);
    } else {
        go = engine::Instantiate(prefab, spawnLocation);
    }
    auto* item = go ? go->GetComponent<SellableItem>() : nullptr;
    if (!item) {
        engine::Debug::LogError("goods factory: template '" + itemPrefab + "' has no goods component");
        // The object already exists at this point, so it is destroyed rather than left in the
        // scene without an owner.
        if (go) engine::Destroy(go);
        return nullptr;
    }
    if (spawnLocation) item->transform().SetParent(spawnLocation, true);
    if (handler.fn) item->ItemTaken.AddFor(handler.owner, handler.fn);
    return item;
}

void SellableTicketsFactory::SetTicketRoll(Player::TicketRoll* roll) {
    ticketRoll = roll;
    // Goods already on offer were given the earlier roll, possibly none, so they are updated too.
    if (auto* item = cachedItem.get()) item->ticketRoll = roll;
}

SellableItem* SellableTicketsFactory::CreateItem(Transform* spawnLocation, const TakenHandler& handler) {
    const auto& packs = _packs.For(ticketsStrategies);
    auto* item = dynamic_cast<SellableTickets*>(Spawn(spawnLocation, handler, false));
    if (!item) return nullptr;
    item->ticketRoll = ticketRoll.get();
    // Without packs the goods still appear but have no amount, and Apply then does nothing. The
    // index must stay below the pack count, so this relies on Range leaving out its upper bound.
    if (!packs.empty())
        item->SetAmountStrategy(packs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(packs.size())))]);
    cachedItem = item;
    return item;
}

template <class Item, class Level>
int UpgradeFactory<Item, Level>::CurrentIndex() const {
    return IndexOf(_levels.For(LevelPaths()), CurrentLevel());
}

template <class Item, class Level>
bool UpgradeFactory<Item, Level>::IsMaxLevel() const {
    const int levels = static_cast<int>(LevelPaths().size());
    // With three levels, index 2 is the last. A current level that is not in the list gives -1 and
    // counts as not at the maximum.
    return levels == 0 || CurrentIndex() == levels - 1;
}

template <class Item, class Level>
SellableItem* UpgradeFactory<Item, Level>::CreateItem(Transform* spawnLocation, const TakenHandler& handler) {
    const auto& levels = _levels.For(LevelPaths());
    // CurrentIndex asks the cache for the same paths, so the levels reference taken above stays
    // valid.
    const int current = CurrentIndex();
    // Checked before Spawn so that no object is made for an empty slot. With three levels, current
    // index 1 offers index 2, while index 2 or -1 offers nothing.
    if (current < 0 || current + 1 >= static_cast<int>(levels.size())) return nullptr;
    auto* item = dynamic_cast<Item*>(Spawn(spawnLocation, handler, false));
    if (!item) return nullptr;
    Equip(*item);
    // Both levels are needed for the differences in the info text, so the previous one is in place
    // before the new one is set.
    item->SetPrevLevelStrategy(levels[static_cast<std::size_t>(current)]);
    item->SetLevelStrategy(levels[static_cast<std::size_t>(current + 1)]);
    return item;
}

template <class Item, class Level>
void UpgradeFactory<Item, Level>::ResetLevel() {
    const auto& levels = _levels.For(LevelPaths());
    if (!levels.empty()) SetCurrentLevel(levels.front());
}

template struct UpgradeFactory<SellableLegUpgrade, Utils::LegLevelStrategy>;
template struct UpgradeFactory<SellableLuckyCharmUpgrade, Utils::LuckyCharmLevelStrategy>;

void SellableLegUpgradeFactory::SetLegAttack(Player::LegAttack* leg) {
    legAttack = leg;
    if (auto* item = cachedItem.get()) item->legAttack = leg;
}

const Utils::LegLevelStrategy* SellableLegUpgradeFactory::CurrentLevel() const {
    const Player::LegAttack* leg = legAttack.get();
    return leg ? leg->LevelStrategy() : nullptr;
}

void SellableLegUpgradeFactory::SetCurrentLevel(std::shared_ptr<const Utils::LegLevelStrategy> level) {
    if (auto* leg = legAttack.get()) leg->SetLevelStrategy(std::move(level));
}

void SellableLegUpgradeFactory::Equip(SellableLegUpgrade& item) {
    item.legAttack = legAttack.get();
    // Remembered so that a later SetLegAttack can reach goods that are already on offer.
    cachedItem = &item;
}

const Utils::LuckyCharmLevelStrategy* SellableLuckyCharmUpgradeFactory::CurrentLevel() const {
    const Balance::IBalanceManager* balance = Live(balanceManagerSocket);
    return balance ? balance->LuckyCharmLevelStrategy().get() : nullptr;
}

void SellableLuckyCharmUpgradeFactory::SetCurrentLevel(std::shared_ptr<const Utils::LuckyCharmLevelStrategy> level) {
    if (auto* balance = Live(balanceManagerSocket)) balance->SetLuckyCharmLevelStrategy(std::move(level));
}

void SellableLuckyCharmUpgradeFactory::Equip(SellableLuckyCharmUpgrade& item) {
    // The goods share the socket and look up the manager when Apply runs, so they need no update
    // if the instance changes.
    item.balanceManagerSocket = balanceManagerSocket;
}

bool OneTimeItemFactory::IsOneAndPurchased() const {
    const auto* sellers = engine::LiveInstance(shopkeeperManagerSocket);
    return sellers && IsPurchased(*sellers, itemType);
}

SellableItem* OneTimeItemFactory::CreateItem(Transform* spawnLocation, const TakenHandler& handler) {
    // Only the x-ray glasses are placed by world position without rotation; the other kinds are
    // made directly under the spawn location.
    SellableItem* item = Spawn(spawnLocation, handler, itemType == SellableItemType::XrayGlasses);
    // The goods need the socket for the price multiplier as well as for the purchased flag.
    if (item) item->shopkeeperManagerSocket = shopkeeperManagerSocket;
    return item;
}

void OneTimeItemFactory::UnsellItem() {
    if (auto* sellers = engine::LiveInstance(shopkeeperManagerSocket))
        SetPurchased(*sellers, itemType, false);
}

namespace {
// The file's form: an "itemType" picking the factory class, then that class's fields.
struct FactoryAsset {
    SellableItemType itemType = SellableItemType::Tickets;
    std::shared_ptr<SellableItemsFactory> factory;

    template <class F>
    void Fields(F& f) {
        f("itemType", itemType);
    }
    template <class T>
    void ReadAs(engine::FieldReader& f) {
        auto made = std::make_shared<T>();
        made->Fields(f);
        factory = made;
    }
    // Runs once itemType is known and reads the chosen class's own fields from the same reader.
    // The factory stays null for a kind that has none.
    void AfterFields(engine::FieldReader& f) {
        switch (itemType) {
            case SellableItemType::Tickets: ReadAs<SellableTicketsFactory>(f); break;
            case SellableItemType::LegUpgrade: ReadAs<SellableLegUpgradeFactory>(f); break;
            case SellableItemType::LuckyCharmUpgrade: ReadAs<SellableLuckyCharmUpgradeFactory>(f); break;
            default:
                if (IsOneTimeKind(itemType)) {
                    auto made = std::make_shared<OneTimeItemFactory>(itemType);
                    made->Fields(f);
                    // Set again after the fields are read, so that the kind chosen by the switch
                    // holds whatever they contained.
                    made->itemType = itemType;
                    factory = made;
                } else {
                    f.Invalid("itemType", "has no goods factory");
                }
        }
    }
};
}  // namespace

std::shared_ptr<SellableItemsFactory> LoadSellableItemsFactory(const std::string& path) {
    auto asset = engine::Assets::Load<FactoryAsset>(path);
    // The asset can load and still hold no factory, so callers must check for null in either case.
    return asset ? asset->factory : nullptr;
}

// Fills in the scene links that the factories' own fields do not carry; needed before upgrades can
// be offered. A null roll or leg leaves an earlier link in place, while the sockets are
// overwritten even with null.
void Connect(SellableItemsFactory& factory, const FactoryContext& c) {
    if (auto* t = dynamic_cast<SellableTicketsFactory*>(&factory)) {
        if (c.ticketRoll) t->SetTicketRoll(c.ticketRoll);
    } else if (auto* l = dynamic_cast<SellableLegUpgradeFactory*>(&factory)) {
        if (c.legAttack) l->SetLegAttack(c.legAttack);
    } else if (auto* u = dynamic_cast<SellableLuckyCharmUpgradeFactory*>(&factory)) {
        u->balanceManagerSocket = c.balanceManagerSocket;
    } else if (auto* o = dynamic_cast<OneTimeItemFactory*>(&factory)) {
        o->shopkeeperManagerSocket = c.shopkeeperManagerSocket;
    }
}

}  // namespace Handing::Shop::SellableItems
