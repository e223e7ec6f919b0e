#pragma once
// One line of the money action log on the HUD: it shows for a while, then plays its disappear
// animation and removes itself. A line may carry numbers that are put into its text.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "engine/locale/LocalizedString.h"

namespace engine {
class Animator;
class Image;
class Label;
}  // namespace engine

namespace Player {

class MoneyActionDescription : public engine::Component {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override { r.Need("descriptionTMP", descriptionTMP); }

    /// The line's text; its text is the composite format the numbers go into.
    engine::Ref<engine::Label> descriptionTMP;
    /// The line's background.
    engine::Ref<engine::Image> background;
    /// Plays the disappear animation and clears the bool "Disappear" when it is done.
    engine::Ref<engine::Animator> animator;
    /// Seconds the line stays before it disappears.
    float disappearTime = 3.f;
    /// Raised when the line has removed itself.
    engine::Event<MoneyActionDescription*> OnDisappear;

    void SetLocalizedString(const engine::LocalizedString& text) { localizedString_ = text; }
    void SetColor(const engine::Color& color);
    void SetWithNumbers(bool withNumbers) { withNumbers_ = withNumbers; }
    bool WithNumbers() const { return withNumbers_; }
    bool IsDisappearing() const { return isDisappearing_; }

    /// Puts `numbers` (or the stored ones when none are given) into the text; with `delay` the
    /// same is done again one frame later.
    void PutNumbers(const std::vector<std::string>* numbers = nullptr, bool delay = false);
    /// Starts the disappear animation.
    void Disappear();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ApplyNumbers(const std::vector<std::string>& numbers);
    engine::Routine PutNumbersLater(std::vector<std::string> numbers);

    engine::LocalizedString localizedString_;
    std::vector<std::string> numbers_;
    bool numbersStored_ = false;
    std::string format_;
    bool formatTaken_ = false;
    bool withNumbers_ = false;
    bool isDisappearing_ = false;
    double appearTime_ = 0.0;
    double disabledAt_ = -1.0;
};

}  // namespace Player
