#pragma once
// The display inside the bus: shows the name of the next stop from each stop advance that
// names one.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Label;
}
namespace Bus {
class RouteController;
}

namespace Bus::Stops {

class StopsDisplay : public engine::Component {
public:
    /// Where the next stop's name is written.
    engine::Ref<engine::Label> nameLabel;

    /// Finds the route driver among its parents and follows its stop advances.
    void Start() override;

    const std::string& ShownName() const { return _shownName; }

private:
    engine::Ref<RouteController> _routeController;
    std::string _shownName;
};

}  // namespace Bus::Stops
