#include "game/hub/SelectableSlider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "game/hub/UIInputPolls.h"

using namespace engine;
namespace Polls = Utils::UIInputPolls;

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

void SelectableSlider::EnterEditMode() {
    isEditing = true;
    Navigation n = slider->navigation();
    n.mode = NavigationMode::None;
    slider->SetNavigation(n);
}

void SelectableSlider::ExitEditMode() {
    isEditing = false;
    if (Slider* s = slider.get()) s->SetNavigation(originalNavigation);
}

void SelectableSlider::Update() {
    Slider* s = slider.get();
    if (!s) return;
    EventSystem* es = EventSystem::current();
    bool selected = es && es->currentSelectedGameObject() == &gameObject();
    if (selected) {
        if (!isEditing) {
            if (Polls::SubmitPressed()) EnterEditMode();
        } else if (Polls::ButtonPressed(GamepadButton::East) || Polls::KeyPressed(KeyCode::Escape) ||
                   Polls::SubmitPressed()) {
            ExitEditMode();
        }
    } else if (isEditing) {
        ExitEditMode();
    }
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
