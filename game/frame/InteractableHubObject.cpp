#include "game/frame/InteractableHubObject.h"

#include "engine/camera/VirtualCamera.h"

namespace Hub {

// Of two cameras of the same priority the one switched on last is live: the player's view
// camera has priority 1 too.
void InteractableHubObject::RaiseCamera() {
    engine::VirtualCamera* cam = interactVirtualCamera.get();
    if (!cam) return;
    cam->priority = 1;
    cam->SetEnabled(false);
    cam->SetEnabled(true);
}

void InteractableHubObject::LowerCamera() {
    if (engine::VirtualCamera* cam = interactVirtualCamera.get()) cam->priority = 0;
}

}  // namespace Hub
