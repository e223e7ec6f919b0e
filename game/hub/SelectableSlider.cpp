#include "game/hub/SelectableSlider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventData.h"
#include "game/hub/SelectableEditMode.h"

using namespace engine;

void SelectableSlider::Awake() {
    slider = Ref<Slider>(GetComponent<Slider>());
    Slider* s = slider.get();
    if (!s) return;
    originalNavigation = s->navigation();
    // A value set by the pointer or by code is where the next move starts, so an edit never
    // jumps back to a value from before a drag.
    s->onValueChanged.AddFor(this, [this](float v) { previousSliderValue = v; });
}

void SelectableSlider::Start() {
    if (Slider* s = slider.get()) previousSliderValue = s->value();
}

void SelectableSlider::Update() {
    SelectableEditMode::Update(slider.get(), gameObject(), isEditing, originalNavigation);
}

void SelectableSlider::OnMove(AxisEventData& e) {
    Slider* s = slider.get();
    if (!s) return;
    if (isEditing) {
        float range = s->maxValue() - s->minValue();
        if (e.moveDir == MoveDirection::Left) s->SetValue(previousSliderValue - step * range);
        else if (e.moveDir == MoveDirection::Right) s->SetValue(previousSliderValue + step * range);
    }
    previousSliderValue = s->value();
}
