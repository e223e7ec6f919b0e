#pragma once
// A single paper ticket as a takeable object, and the event record that would carry tickets.
// The hand holds a ticket as a flag and a picture, so nothing creates these in play.

#include <vector>

#include "engine/core/Object.h"
#include "engine/input/InputActionReference.h"
#include "game/frame/TakeableItem.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace Player {

class Ticket : public Frame::TakeableItem {
public:
    /// Where the next ticket would lie.
    engine::Ref<engine::Transform> nextTicketLocation;
    /// The ticket's click target.
    engine::Ref<engine::Collider> col;
    /// The main and the additional interaction actions.
    engine::InputActionReference mainInteraction;
    engine::InputActionReference additionalInteraction;

    engine::Transform* NextTicketLocation() const { return nextTicketLocation.get(); }
    void TurnOnCollider();
    void TurnOffCollider();
    /// Whether its renderer is enabled.
    bool IsRendered() const;
};

/// Tickets handed over together.
struct TicketEventArgs : Frame::EventArgs {
    std::vector<engine::Ref<Ticket>> Tickets;
};

}  // namespace Player
