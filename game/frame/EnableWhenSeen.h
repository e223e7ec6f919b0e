#pragma once
// Shows a set of objects while the main camera looks at this object's front from near enough:
// they appear once it has been seen for `timeToEnable` seconds and go again once it has been
// out of sight for `timeToDisable` seconds (scaled game time).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace Utils {

class EnableWhenSeen : public engine::Component {
public:
    engine::Ref<engine::Camera> _mainCam;
    /// How far off facing the front the camera may look, in degrees.
    float showIndicatorAngle = 45.f;
    /// The camera must be nearer than this.
    float showDistance = 5.f;
    float _showAngleCos = 0.f;
    float timeToEnable = 0.f;
    /// Game time after which the objects appear while seen.
    float _enableTimer = 0.f;
    bool _timerOn = false;
    float timeToDisable = 0.f;
    /// Game time after which the objects go while not seen.
    float _disableTimer = 0.f;
    bool _disableTimerOn = false;
    std::vector<engine::Ref<engine::GameObject>> objectsToEnable;

    void Start() override;
    void Update() override;

private:
    bool IsSeen() const;
    void SetObjectsActive(bool active);
};

}  // namespace Utils
