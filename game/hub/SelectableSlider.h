#pragma once
// A slider a keyboard or gamepad user can "enter": while it is selected, Enter or the gamepad's
// south button starts the edit mode, in which left and right moves change the value by `step`
// of its range instead of moving the selection; Escape, the east button, Enter or south leave
// it, and so does losing the selection.

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UITypes.h"

class SelectableSlider : public engine::Component, public engine::IMoveHandler {
public:
    /// The slider on the same object, taken at creation.
    engine::Ref<engine::Slider> slider;
    bool isEditing = false;
    /// The slider's navigation as it was at creation.
    engine::Navigation originalNavigation;
    /// Change per move, as a fraction of the slider's range.
    float step = 0.05f;
    /// The value a move starts from.
    float previousSliderValue = 0.f;

    /// True while in edit mode.
    bool IsEditing() const { return isEditing; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnMove(engine::AxisEventData& e) override;
};
