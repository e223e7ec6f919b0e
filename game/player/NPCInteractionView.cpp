/*
 * Turns the player's body and view toward the active NPC and glides the player to a free spot
 * beside it. SetActiveNpc supplies the target, the first Update after that searches for a spot
 * once, and later frames keep closing in on it. OnEnable and OnDisable clear the flag that marks
 * the search as done, so a new NPC gets its own spot only if the component was switched off and on
 * in between. OnDisable also forgets the NPC, so the NPC has to be set after it. Spots are kept in
 * the player's local coordinates and put onto the bus floor through SnapToFloor.
 */
#include "game/player/NPCInteractionView.h"

#include <algorithm>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/frame/InteractableNPC.h"

namespace Player {

namespace {
using engine::Quaternion;
using engine::Vector3;

// Without a parent, local and world coordinates are the same, so the point passes through
// unchanged; ToLocal mirrors this.
Vector3 ToWorld(const engine::Transform* parent, const Vector3& local) {
    return parent ? parent->TransformPoint(local) : local;
}
Vector3 ToLocal(const engine::Transform* parent, const Vector3& world) {
    return parent ? parent->InverseTransformPoint(world) : world;
}
}  // namespace

void NPCInteractionView::SetActiveNpc(Frame::InteractableNPC* npc) {
    activeNPC = npc;
    if (npc) npc->ActivateInteraction(&gameObject());
}

// A payment's end switches the driver off until the view has come back up from the bag; an NPC
// met meanwhile would be turned to by the virtual camera alone, the screen left still. The view
// carries on from where the main camera is, with the driver following it again.
void NPCInteractionView::OnEnable() {
    playerDirectionFound = false;
    engine::CameraBrain* driver = cameraDriver.get();
    engine::Transform* main = mainCamera.get();
    engine::Transform* view = regularVirtualCam.get();
    // An enabled driver already follows the view, so nothing needs taking over.
    if (!driver || driver->enabled() || !main || !view) return;
    // A tween still running on the main camera would compete with the driver for its transform.
    // The rotation is copied before the driver is enabled so that the picture carries on from
    // where it is looking.
    engine::Tweens::Kill(main);
    view->SetRotation(main->rotation());
    driver->SetEnabled(true);
}

void NPCInteractionView::OnDisable() {
    activeNPC.reset();
    playerDirectionFound = false;
    targetPos = Vector3(0.f);
    Vector3 snapped;
    // When no floor lies within the range the player stays where it is.
    if (SnapToFloor(transform().localPosition(), 5.f, snapped)) transform().SetLocalPosition(snapped);
}

bool NPCInteractionView::SnapToFloor(const Vector3& local, float range, Vector3& out) const {
    const engine::Transform* shadow = shadowBus.get();
    engine::NavMeshHit hit;
    // The area type is a bit index, so type 3 gives the mask 8 and other areas are ignored. On
    // failure out is untouched, and callers keep the point they had.
    if (!engine::NavMesh::SamplePosition(ToWorld(shadow, local), hit, range, 1 << busFloorAreaType)) return false;
    out = ToLocal(shadow, hit.position);
    return true;
}

void NPCInteractionView::Update() {
    Frame::InteractableNPC* npc = activeNPC.get();
    if (!npc) return;
    const float dt = engine::Time::deltaTime;

    if (auto* look = npc->LookAtLevel(); look && regularVirtualCam) {
        engine::Transform& cam = *regularVirtualCam.get();
        const Vector3 to = look->position() - cam.position();
        // Normalizing a zero-length vector would give invalid numbers, so the turn is skipped when
        // the camera sits on the look point.
        if (glm::length(to) > 1e-6f) {
            const Quaternion target = engine::Quat::LookRotation(glm::normalize(to));
            const float k = transitionRotationSpeed * dt;
            const Quaternion body = engine::Quat::Slerp(transform().rotation(), target, k);
            // The turn is shared out: the body takes just the yaw, so it stays upright, and the
            // camera just the pitch, as a local rotation.
            transform().SetRotation(engine::Quat::Euler(0.f, engine::Quat::EulerAngles(body).y, 0.f));
            const Quaternion view = engine::Quat::Slerp(cam.rotation(), target, k);
            cam.SetLocalRotation(engine::Quat::Euler(engine::Quat::EulerAngles(view).x, 0.f, 0.f));
        }
    }

    if (!playerDirectionFound) {
        FindDirectionForPlayer();
        playerDirectionFound = true;
    }
    const Vector3 local = transform().localPosition();
    // The glide keeps the player's current height; the spot's own height is not used.
    targetPos.y = local.y;
    // Each frame covers a fraction of the remaining distance, so the glide slows as it nears the
    // spot. A speed of 5 at 0.02 seconds gives 0.1, a tenth of the way; the clamp keeps a long
    // frame from overshooting.
    const float f = engine::Mathf::Clamp01(transitionMovementSpeed * dt);
    transform().SetLocalPosition(local + (targetPos - local) * f);
}

// The first free direction of 0°, 22.5°, -22.5°, 45° ... 157.5° around the NPC's forward, else
// the free blocked-side spot nearest to the player, else a floor point near the player.
void NPCInteractionView::FindDirectionForPlayer() {
    Frame::InteractableNPC* npc = activeNPC.get();
    if (!npc) return;
    const engine::Transform& nt = npc->transform();
    const Vector3 p = nt.position();
    const Vector3 f = nt.forward();
    // The ray is cast in world space, but the spot is stored in local coordinates, so the NPC's
    // local forward is needed beside the world one.
    const Vector3 fl = nt.localRotation() * engine::Vec3::forward;
    const Vector3 l = nt.localPosition();
    const float r = npc->InteractionDistance();
    const int mask = npc->IsSitting() ? sittingObstaclesMask : obstaclesMask;
    const Vector3 origin(p.x, p.y + checkObstaclesHeight, p.z);

    std::vector<Vector3> candidates;
    // Tests one direction with a ray longer than the interaction distance, which leaves room
    // behind the spot. At a distance of 1 the rays reach 1.75, or 1.5 for the negative angles. A
    // clear ray sets targetPos; a blocked one records a candidate for the second round.
    auto tryAngle = [&](float a, float reach) {
        const Vector3 dir = engine::Quat::AngleAxis(a, engine::Vec3::up) * f;
        if (!engine::Physics::Raycast(origin, dir, r + reach, mask)) {
            // Angle 0 points along the NPC's forward and 90 to its right, since sin feeds x and
            // cos feeds z.
            const Vector3 d = engine::Quat::LookRotation(fl) * Vector3(std::sin(glm::radians(a)), 0.f, std::cos(glm::radians(a)));
            targetPos = l + d * r;
            Vector3 snapped;
            if (SnapToFloor(targetPos, 3.f, snapped)) targetPos = snapped;
            return true;
        }
        candidates.push_back(l + Vector3(r * std::sin(glm::radians(a)), 0.f, r * std::cos(glm::radians(a))));
        return false;
    };
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 22.5f;
        if (tryAngle(a, 0.75f)) return;
        // Angle 0 has no mirror image, and 157.5 is tried on the positive side alone.
        if (i >= 1 && i <= 6 && tryAngle(-a, 0.5f)) return;
    }

    const engine::Transform* parent = transform().parent();
    const Vector3 me = transform().localPosition();
    // Nearest to the player first; the stable sort leaves equally distant candidates in the order
    // they were probed.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const Vector3& a, const Vector3& b) { return glm::length(a - me) < glm::length(b - me); });
    const float y = transform().position().y + checkObstaclesHeight;
    for (const Vector3& c : candidates) {
        if (engine::Physics::CheckSphere(ToWorld(parent, Vector3(c.x, y, c.z)), 0.1f, mask)) continue;
        targetPos = c;
        Vector3 snapped;
        if (SnapToFloor(targetPos, 3.f, snapped)) targetPos = snapped;
        return;
    }
    Vector3 snapped;
    if (SnapToFloor(me, 3.f, snapped)) targetPos = snapped;
}

}  // namespace Player
