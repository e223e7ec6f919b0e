#pragma once
// The base of every extra item a passenger carries. The item sits at the holder's item point,
// acts by itself each frame and reacts to what happens to its holder; once switched off for
// good it starts nothing new.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Material;
}

namespace Passengers {

class Passenger;

class PassengerAdditionalItem : public engine::Component {
protected:
    bool _isActivated = false;
    bool _canBeUsed = true;
    bool _cantBeRandomlyDeactivated = false;
    bool _cantBeRandomlyActivated = false;
    engine::Ref<Passenger> _holder;

public:
    std::shared_ptr<const engine::Material> defaultMat;
    std::shared_ptr<const engine::Material> translucentMat;
    /// The item pauses while the player serves its holder.
    bool deactivatedInInteraction = false;

    bool CanBeUsed() const { return _canBeUsed; }
    bool IsActivated() const { return _isActivated; }
    void SetCantBeRandomlyDeactivated(bool v) { _cantBeRandomlyDeactivated = v; }
    void SetCantBeRandomlyActivated(bool v) { _cantBeRandomlyActivated = v; }
    /// Stores the holder and switches the item off for good when the holder is knocked out.
    void SetHolder(Passenger* holder);
    Passenger* Holder() const { return _holder.get(); }
    const std::shared_ptr<const engine::Material>& DefaultMat() const { return defaultMat; }
    const std::shared_ptr<const engine::Material>& TranslucentMat() const { return translucentMat; }
    bool DeactivatedInInteraction() const { return deactivatedInInteraction; }

    /// Called once right after creation.
    virtual void ApplyInitialEffect() {}
    virtual void Activate() { _isActivated = true; }
    /// `fully` is true only from FullyDeactivate.
    virtual void Deactivate(bool fully);
    /// Switches the item off for good (once).
    void FullyDeactivate();
};

}  // namespace Passengers
