#pragma once
// The fade both NPCs in the player's way share: while a dialogue runs and the NPC stands close
// to the camera, its body turns to a see-through material so it does not hide the one being
// served; afterwards it fades back and gets its own material again.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/IShopkeeperManager.h"

namespace engine {
class Camera;
class Material;
class Renderer;
}  // namespace engine

namespace Frame {

class SeeThroughMaterial : public engine::Component {
public:
    std::shared_ptr<Shopkeepers::ShopkeeperManagerSocket> shopkeeperManagerSocket;
    std::shared_ptr<Passengers::PassengersManagerSocket> passengersManagerSocket;

protected:
    engine::Ref<engine::Camera> _mainCam;

public:
    std::vector<engine::Ref<engine::Renderer>> meshRenderers;
    std::shared_ptr<const engine::Material> defaultMat;
    std::shared_ptr<const engine::Material> translucentMat;
    float timeToTransparent;
    float timeToOpaque;
    /// The alpha of the see-through state.
    float maxTransparency;

protected:
    // Stays empty: the fade runs inside the material routine, so stopping that stops the fade.
    engine::Coroutine _smoothTransparencyChangeCoroutine;
    engine::Coroutine _materialCoroutine;
    bool _changedMatToTranslucent = false;

public:
    float hideDistance;

    /// The passengers service has an active passenger.
    virtual bool PlayerInDialogue() const;
    bool ChangedMatToTranslucent() const { return _changedMatToTranslucent; }

    void Start() override;
    /// Turns see-through when a dialogue runs with the camera within `hideDistance`, and back
    /// when either ends.
    void Update() override;
    engine::Routine ChangeMatToTranslucent();
    engine::Routine ChangeMatToDefault();

protected:
    SeeThroughMaterial(float fadeTime, float maxTransparency, float hideDistance);
    /// Every renderer gets `m` (a missing material leaves them as they are).
    void SetMaterial(const std::shared_ptr<const engine::Material>& m);
    void StopMaterialRoutine();
};

}  // namespace Frame
