/*
 * Switches the ticket's click target on and off and reports its visibility; a missing renderer
 * counts as not visible.
 */
#include "game/player/Ticket.h"

#include "engine/geom/Renderer.h"
#include "engine/physics/Collider.h"

namespace Player {

void Ticket::TurnOnCollider() {
    if (auto* c = col.get()) c->SetEnabled(true);
}

void Ticket::TurnOffCollider() {
    if (auto* c = col.get()) c->SetEnabled(false);
}

bool Ticket::IsRendered() const {
    auto* r = itemRenderer.get();
    return r && r->enabled();
}

}  // namespace Player
