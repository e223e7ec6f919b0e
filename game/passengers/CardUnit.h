#pragma once
// A bank card. When the dialogue refuses it, it flashes red and shows the invalid sign.

#include "engine/core/RequiredReferences.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/passengers/PassengerItem.h"

namespace engine {
class GameObject;
}

namespace Passengers {

class CardUnit : public PassengerItem {
public:
    engine::Color invalidColor{1.f, 0.f, 0.f, 1.f};
    /// Seconds towards the invalid colour, and back to white.
    float invalidColorToTarget = 0.f;
    float invalidColorToOriginal = 0.f;
    engine::Ref<engine::GameObject> invalidCanvas;

    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("invalidCanvas", invalidCanvas);
    }
    /// The red flash; always ends on white.
    engine::Routine ChangeColorOnInvalid();
    void ShowInvalidCanvas();
};

}  // namespace Passengers
