/*
 * Converts between item kinds and their names through one table indexed by the enum value. A new
 * kind needs its name at the matching position and a larger array size, or the lookups go out of
 * step.
 */
#include "game/passengers/AdditionalItem.h"

#include <array>
#include <string>

namespace Passengers::AdditionalItems {

namespace {
constexpr std::array<std::string_view, 23> kNames = {
    "None",      "Beer",       "Speaker",       "Torba",         "Guitar",    "Cane",      "Baby",  "Baban",
    "Jin",       "Chicken",    "AnimalFeedBag", "PicklesJar",    "LeafBlower", "SmallUmbrella", "BeachBall",
    "Sunscreen", "Trident",    "CornBucket",    "Mouthwash",     "OxygenTank", "TubeBorsch", "BlackHoleBag",
    "TeleportRemote"};
}  // namespace

std::string_view AdditionalItemName(AdditionalItem kind) {
    // A negative value turns into a huge unsigned index, so the one bounds check covers both ends.
    const auto i = static_cast<std::size_t>(kind);
    return i < kNames.size() ? kNames[i] : kNames[0];
}

// The kinds are numbered 0 on in the order of their names.
std::span<const AdditionalItem> Enumerators(AdditionalItem) {
    // Built once on first use and kept for the life of the program, so the returned span stays
    // valid.
    static const auto all = [] {
        std::array<AdditionalItem, kNames.size()> kinds{};
        for (std::size_t i = 0; i < kinds.size(); ++i) kinds[i] = static_cast<AdditionalItem>(i);
        return kinds;
    }();
    return all;
}

AdditionalItem AdditionalItemNamed(std::string_view name) {
    // Starts at 1 because "None" ends in the same result by matching nothing.
    // "AdditionalBeerFactory" matches at i = 1 and gives Beer.
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (name == kNames[i] || name == "Additional" + std::string(kNames[i]) + "Factory")
            return static_cast<AdditionalItem>(i);
    return AdditionalItem::None;
}

}  // namespace Passengers::AdditionalItems
