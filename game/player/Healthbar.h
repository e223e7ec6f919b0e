#pragma once
// The fight opponent's health: a slider and the opponent's name above it.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

namespace Utils {

class Healthbar : public engine::Component {
public:
    engine::Ref<engine::Slider> healthSlider;
    engine::Ref<engine::Label> opponentName;

    /// Sets the slider's maximum, then its value.
    void Initialize(float max, float value);
    /// Sets the value.
    void UpdateHealth(float value);
    /// Sets both the maximum and the value to `value`.
    void UpdateMaxHealth(float value);
    /// Shows the name in upper case.
    void SetName(std::string_view name);
};

}  // namespace Utils
