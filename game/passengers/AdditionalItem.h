#pragma once
// The kinds of extra item a passenger can carry; a factory makes one kind.

#include <cstdint>
#include <string_view>

#include "game/frame/PassengerKinds.h"

namespace Passengers::AdditionalItems {

enum class AdditionalItem : std::int32_t {
    None = 0,
    Beer = 1,
    Speaker = 2,
    Torba = 3,
    Guitar = 4,
    Cane = 5,
    Baby = 6,
    Baban = 7,
    Jin = 8,
    Chicken = 9,
    AnimalFeedBag = 10,
    PicklesJar = 11,
    LeafBlower = 12,
    SmallUmbrella = 13,
    BeachBall = 14,
    Sunscreen = 15,
    Trident = 16,
    CornBucket = 17,
    Mouthwash = 18,
    OxygenTank = 19,
    TubeBorsch = 20,
    BlackHoleBag = 21,
    TeleportRemote = 22,
};

/// The kind's name ("Beer", "OxygenTank", ...); "None" for anything else.
std::string_view AdditionalItemName(AdditionalItem kind);
/// The kind named `name` (its own name, or the name of its factory: "AdditionalBeerFactory");
/// None when no kind has that name.
AdditionalItem AdditionalItemNamed(std::string_view name);

}  // namespace Passengers::AdditionalItems
