#pragma once
// Base of every object the player takes into the hand or hands over: payment items, pickups,
// the ticket roll, a ticket, the card terminal, the paper bag and the seller's goods. It raises
// one event when the player takes it, and hides (shrink to nothing, renderer off) and shows
// (renderer on, grow back to the resting scale) the object.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Renderer;
}

namespace Frame {

/// The plain event arguments; takeables with something to tell derive from it.
struct EventArgs {
    virtual ~EventArgs() = default;
};

class TakeableItem : public engine::Component {
public:
    /// The renderer that shows the item; off while hidden.
    engine::Ref<engine::Renderer> itemRenderer;

protected:
    /// The hide or show routine in progress, if any.
    engine::Coroutine _animationRoutine;
    /// The local scale at which the item is shown; zero until known.
    engine::Vector3 _initialScale{0.f};

public:
    /// Seconds of the shrink and of the growth.
    float animationTime = 0.f;
    /// Raised with the item and the arguments (none, or a subclass record) when it is taken.
    engine::Event<TakeableItem*, const EventArgs*> ItemTaken;

    TakeableItem();

    /// Scene start: the current local scale becomes the resting scale.
    void Start() override;
    /// Hides the item: at once (scale zero, renderer off, then `callback`), or by the shrink
    /// routine, which switches the renderer off and then calls `callback`. An item whose object
    /// is inactive is left whole and `callback` runs at once.
    virtual void HideItem(std::function<void()> callback = {}, bool immediately = false);
    /// Shows the item by the growth routine, then calls `callback`; an item whose object is
    /// inactive takes the shown state at once and `callback` runs.
    virtual void RenderItem(std::function<void()> callback = {});
    /// Raises ItemTaken with this item as the sender; nothing happens without subscribers.
    virtual void OnTaken(const EventArgs* e = nullptr);
    /// The routine that shrinks the item to zero scale and then calls `callback`.
    virtual engine::Routine PlayTakenAnimation(std::function<void()> callback);
    /// The routine that switches the renderer on, grows the item to its resting scale and then
    /// calls `callback`.
    virtual engine::Routine PlayReleaseAnimation(std::function<void()> callback);

    /// Sets the resting scale and puts the object at it at once.
    void SetInitialScale(const engine::Vector3& scale);
    /// The resting scale (zero until known).
    const engine::Vector3& initialScale() const { return _initialScale; }

    /// Stops every routine of the component and makes the item whole and visible again.
    void OnDisable() override;

private:
    void GuardInitialScale();
    void SetRendererEnabled(bool on);
};

}  // namespace Frame
