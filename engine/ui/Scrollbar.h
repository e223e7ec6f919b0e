#pragma once
// A handle of a given size moving along a track; its value (0 to 1) is where the handle sits.
// Scroll views drive and follow it.

#include "engine/core/Event.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    /// The handle, a child of the track.
    Ref<RectTransform> handleRect;
    /// Which way the value grows.
    SliderDirection direction = SliderDirection::LeftToRight;
    /// Raised with the new value on every change.
    Event<float> onValueChanged;

    void OnEnable() override;

    /// Position of the handle in [0, 1] (snapped to steps when there are steps).
    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    /// Length of the handle as a fraction of the track, in [0, 1].
    float size() const { return size_; }
    void SetSize(float s);
    /// Number of distinct positions; 0 or 1 means continuous.
    int numberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int n);

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    float Snap(float v) const;
    void UpdateVisuals();
    bool PointerToTrack(const PointerEventData& e, Vector2& local, Rect& track) const;
    int axis() const;
    bool reversed() const;

    float value_ = 0.f;
    float size_ = 0.2f;
    int numberOfSteps_ = 0;
    Vector2 dragOffset_{0.f};
};

}  // namespace engine
