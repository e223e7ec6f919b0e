#pragma once
// A drag area for an orbit camera: it keeps the last drag movement that landed inside its image
// and eases its smoothed `delta` toward it each physics step.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Image;
}

namespace Player {

class CameraTouchZone : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
public:
    /// The image whose rectangle is the area.
    engine::Ref<engine::Image> imgCamControlArea;
    float speed = 0.f;

    bool Drag() const { return drag; }
    const engine::Vector2& Delta() const { return delta; }
    const engine::Vector2& LastPos() const { return lastpos; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void FixedUpdate() override;

    void ResetCam();
    /// Dragged, and the smoothed movement has not caught up with the last one.
    bool CheckDrag() const { return drag && lastpos != delta; }

private:
    bool drag = false;
    engine::Vector2 delta{0.f};
    engine::Vector2 lastpos{1.f, 1.f};
};

}  // namespace Player
