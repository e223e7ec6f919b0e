/*
 * Places a link's end points in the world and adds or removes the link in the navigation system.
 */
#include "engine/nav/NavMeshLink.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

Vector3 NavMeshLink::worldStart() const { return transform().position() + transform().rotation() * startPoint; }

Vector3 NavMeshLink::worldEnd() const { return transform().position() + transform().rotation() * endPoint; }

void NavMeshLink::OnEnable() { World::Current().GetSystem<NavMeshSystem>().AddLink(*this); }

void NavMeshLink::OnDisable() {
    // Unlike OnEnable, this does nothing when the system is not there.
    if (auto* system = World::Current().FindSystem<NavMeshSystem>()) system->RemoveLink(*this);
}

}  // namespace engine
