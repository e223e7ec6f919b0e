#pragma once
// A button in the 3D world pressed with the hand cursor: it colours its material for the
// regular, hover, held and disabled looks, drives the animator's "IsHover" and "IsHold", and
// raises OnButtonClicked when a press that began on it is released on it.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/InputAction.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class Material;
}  // namespace engine

namespace Player {
class IHandController;
}

namespace Utils {

class Button3D : public engine::Component {
public:
    /// The main camera, taken at creation (or at first use when none was enabled yet).
    engine::Ref<engine::Camera> _mainCam;
    /// What the pointer ray can hit.
    engine::LayerMask layerMask = engine::LayerMask(~0);
    float maxDistance = 10.f;
    /// The scene's hand cursor, taken at creation.
    engine::Ref<Player::IHandController> _handController;
    engine::Ref<engine::Animator> animator;
    /// This object's own material instance, taken at creation.
    std::shared_ptr<engine::Material> _buttonMaterial;
    engine::Color disabledColor = engine::Color::gray();
    engine::Color regularColor = engine::Color::white();
    engine::Color hoverColor = engine::Color::white();
    engine::Color holdColor = engine::Color::white();

    /// Raised when a press that began on the button ends on it (wired in the scene).
    engine::Event<> OnButtonClicked;

    /// Whether a press on the button is held.
    bool IsHeld() const { return _isHeld; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Whether the hand cursor points at this object: a ray from the camera through the cursor,
    /// every hit up to maxDistance on layerMask, one of them a collider of this object.
    bool IsMouseOver();
    /// The scene's main interaction action (bound in the scene): a performed press over the
    /// button holds it, the cancel of a held press clicks it. Ignored while paused.
    void HandleMainInteraction(const engine::InputAction::CallbackContext& context);

    /// The pointer ray test shared by the 3D pointer components.
    static bool RayHitsObject(const engine::Camera* camera, const Player::IHandController* hand, float maxDistance,
                              int layerMask, const engine::GameObject& target);

private:
    void SetColor(const engine::Color& c);
    void SetAnimatorBool(const char* name, bool value);
    void Hold();
    void Click();

    bool _isHeld = false;
};

}  // namespace Utils
