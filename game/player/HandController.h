#pragma once
// The on-screen hand cursor of the serving states: it moves over the screen with the pointer
// axes while enabled, and the takeables ask whether it points at them.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Player {

class DialogueController;

class HandController : public engine::Component {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("handObject", handObject);
    }

    /// Receives the releases of held things.
    engine::Ref<DialogueController> dialogueController;

private:
    engine::Vector2 position{0.f};

public:
    /// Pixels of cursor motion per unit of pointer axis.
    float handSensitivity = 1.f;
    /// The cursor picture, placed at the cursor position.
    engine::Ref<engine::Transform> handObject;

    /// The cursor's screen position in pixels, origin at the lower left.
    const engine::Vector2& Position() const { return position; }
    void SetSensitivity(float value) { handSensitivity = value; }

    /// Puts the cursor at the middle of the screen.
    void OnEnable() override;
    /// Follows the pointer axes while the game is not paused.
    void Update() override;

private:
    void Place();
};

/// Whether the hand cursor points at `target`: false while the cursor is absent or disabled;
/// otherwise the 3D buttons' pointer test from the main camera (a collider of `target` among the
/// hits up to `maxDistance` on `layerMask`).
bool IsHandPointerOver(const HandController* hand, const engine::GameObject& target, int layerMask, float maxDistance);

}  // namespace Player
