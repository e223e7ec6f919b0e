#include "game/player/HubObjectInteractionView.h"

#include "engine/core/GameObject.h"
#include "game/hub/InteractableHubObject.h"

namespace Player {

void HubObjectInteractionView::SetActiveHubObject(Hub::InteractableHubObject* hubObject) {
    activeHubObject = hubObject;
    if (hubObject) hubObject->ActivateInteraction(&gameObject());
}

void HubObjectInteractionView::OnDisable() { activeHubObject.reset(); }

}  // namespace Player
