#pragma once
// An on/off control with a check mark; in a group, turning one on turns the others off.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    /// Shown while on, hidden while off.
    Ref<Graphic> graphic;
    /// Raised with the new state on every change.
    Event<bool> onValueChanged;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void InternalToggle();
    void PlayEffect();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
