/*
 * Tests facing and distance each frame and keeps two deadlines, one for showing and one for
 * hiding. Entering a state sets its deadline once and clears the other's flag, so each change of
 * view starts a full wait afresh.
 */
#include "game/frame/EnableWhenSeen.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Utils {

using namespace engine;

namespace {
// Drops the height, so the camera's pitch does not count as long as some horizontal direction
// remains.
Vector3 Flat(const Vector3& v) { return Vec3::Normalized(Vector3(v.x, 0.f, v.z)); }
}  // namespace

void EnableWhenSeen::Start() {
    _enableTimer = 0.f;
    _mainCam = Camera::main();
    // For 45 degrees this is cos(-135), about -0.707; head-on facing gives -1, which lies below it
    // and counts as seen.
    _showAngleCos = std::cos((showIndicatorAngle - 180.f) * Mathf::Deg2Rad);
}

// The camera looks at the front when its forward runs against the object's forward: their
// flattened directions meet at 180 degrees less than the allowed angle.
bool EnableWhenSeen::IsSeen() const {
    const Camera* cam = _mainCam.get();
    if (!cam) return false;
    const Transform& camera = cam->transform();
    const float facing = glm::dot(Flat(transform().forward()), Flat(camera.forward()));
    return facing < _showAngleCos && Vec3::Distance(camera.position(), transform().position()) < showDistance;
}

void EnableWhenSeen::Update() {
    const float now = static_cast<float>(Time::time);
    if (IsSeen()) {
        if (!_timerOn) _enableTimer = now + timeToEnable;
        _timerOn = true;
        _disableTimerOn = false;
        // Strictly later, so even a wait of 0 seconds acts on the following frame at the earliest.
        if (now > _enableTimer) SetObjectsActive(true);
    } else {
        if (!_disableTimerOn) _disableTimer = now + timeToDisable;
        _disableTimerOn = true;
        _timerOn = false;
        if (now > _disableTimer) SetObjectsActive(false);
    }
}

void EnableWhenSeen::SetObjectsActive(bool active) {
    for (const Ref<GameObject>& o : objectsToEnable)
        if (GameObject* go = o.get()) go->SetActive(active);
}

}  // namespace Utils
