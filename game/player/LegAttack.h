#pragma once
// The player's kick. The state machine switches it, with its object, on in the regular and the
// decorating modes; the tutorial allows and forbids it.

#include "engine/core/Component.h"

namespace Player {

class LegAttack : public engine::Component {
private:
    bool canAttack = true;

public:
    /// Whether the kick may be used (the tutorial clears it before its kick lesson).
    bool CanAttack() const { return canAttack; }
    void SetCanAttack(bool value) { canAttack = value; }
};

}  // namespace Player
