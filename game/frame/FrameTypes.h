#pragma once
// Enumerations of the game frame that many headers share: the shift being played and the
// player's modes. The numbers are part of the game's data and must not change.

namespace Frame {

/// The shift of a working day.
enum class shift {
    Day = 0,
    Night = 1,
};

/// The player's modes, switched by the StateController.
enum class States {
    RegularState = 0,
    DialogueState = 1,
    FightState = 2,
    ShopState = 3,
    HubObjectState = 4,
    DecoratingState = 5,
    StunnedState = 6,
};

}  // namespace Frame
