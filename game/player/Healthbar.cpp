/*
 * Passes health numbers and a name on to two UI widgets, fetching the widget's reference on each
 * call, so a call whose widget is missing does nothing and the rest of the bar still works.
 */
#include "game/player/Healthbar.h"

#include "engine/platform/Unicode.h"

namespace Utils {

void Healthbar::Initialize(float max, float value) {
    if (engine::Slider* s = healthSlider.get()) {
        s->SetMaxValue(max);
        s->SetValue(value);
    }
}

void Healthbar::UpdateHealth(float value) {
    if (engine::Slider* s = healthSlider.get()) s->SetValue(value);
}

void Healthbar::UpdateMaxHealth(float value) {
    if (engine::Slider* s = healthSlider.get()) {
        s->SetMaxValue(value);
        s->SetValue(value);
    }
}

void Healthbar::SetName(std::string_view name) {
    if (engine::Label* l = opponentName.get()) l->SetText(engine::Unicode::ToUpper(name));
}

}  // namespace Utils
