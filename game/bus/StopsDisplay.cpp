#include "game/bus/StopsDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "game/bus/RouteController.h"

namespace Bus::Stops {

void StopsDisplay::Start() {
    _routeController = gameObject().GetComponentInParent<RouteController>();
    RouteController* driver = _routeController.get();
    if (!driver) return;
    driver->OnIncrementStop.AddFor(this, [this](int, std::string name, int) {
        if (name.empty()) return;
        _shownName = std::move(name);
        if (engine::Label* label = nameLabel.get()) label->SetText(_shownName);
    });
}

}  // namespace Bus::Stops
