#pragma once
// The looks of what the conductor carries and works with: the ticket roll, the card terminal,
// the cash bag and its bills, the paper bag, and the bus's door buttons. Each is drawn from a few
// painted primitives under the object that does the work, in that object's own frame, so the
// object keeps its place, its click target and its movements.

#include "engine/core/Math.h"

namespace engine {
class Renderer;
class Transform;
}  // namespace engine

namespace Scenes {

/// A roll of tickets in its holder, the roll's axis across (x), about 6 cm wide; the loose end
/// hangs down in front (+z).
void DrawTicketRoll(engine::Transform* roll);
/// A card terminal lying face up, 6 by 10 cm: a screen at the far end (+z), keys nearer. The
/// body is the object "Look" (its renderer is returned).
engine::Renderer* DrawCardTerminal(engine::Transform* terminal);
/// A leather cash bag `width` across and `depth` deep: a base with a front wall and a flap
/// thrown open at the back, a strap. Its top is at y 0.
void DrawCashBag(engine::Transform* bag, float width, float depth);
/// A stack of banknotes of one denomination, `size` across, coloured `color`, with a paper band.
void DrawBillStack(engine::Transform* pocket, const engine::Vector3& size, const engine::Color& color);
/// A brown paper bag, folded open at the top, about 16 by 10 cm and 20 cm tall, centred on the origin.
void DrawPaperBag(engine::Transform* bag);
/// A push button on a plate, facing the object's -x (into the bus from its right wall), the
/// plate `size` (x the depth).
void DrawDoorButton(engine::Transform* button, const engine::Vector3& size);

}  // namespace Scenes
