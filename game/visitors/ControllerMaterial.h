#pragma once
// Makes the ticket inspector see-through while it stands close to the camera during a
// dialogue, so that it does not hide the passenger being served.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/IShopkeeperManager.h"

namespace engine {
class Camera;
class Material;
class Renderer;
}  // namespace engine

namespace Controllers {

class Controller;

class ControllerMaterial : public engine::Component {
public:
    std::shared_ptr<Shopkeepers::ShopkeeperManagerSocket> shopkeeperManagerSocket;
    std::shared_ptr<Passengers::PassengersManagerSocket> passengersManagerSocket;
    engine::Ref<Controller> regularController;

private:
    engine::Ref<engine::Camera> _mainCam;

public:
    std::vector<engine::Ref<engine::Renderer>> meshRenderers;
    std::shared_ptr<const engine::Material> defaultMat;
    std::shared_ptr<const engine::Material> translucentMat;
    float timeToTransparent = 0.3f;
    float timeToOpaque = 0.3f;
    /// The alpha of the see-through state.
    float maxTransparency = 0.25f;

private:
    engine::Coroutine _materialCoroutine;
    bool _changedMatToTranslucent = false;

public:
    float hideDistance = 2.f;

    bool PlayerInDialogue() const;
    bool ChangedMatToTranslucent() const { return _changedMatToTranslucent; }

    void Start() override;
    void Update() override;
    engine::Routine ChangeMatToTranslucent();
    engine::Routine ChangeMatToDefault();

private:
    void SetMaterial(const std::shared_ptr<const engine::Material>& m);
};

}  // namespace Controllers
