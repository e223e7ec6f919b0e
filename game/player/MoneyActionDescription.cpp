/*
 * Keeps one timed text line alive, fills numbers into its text and removes it. Update measures the
 * age from the time taken in Awake, starts the disappear animation, and then polls the animator's
 * flag until the line can raise its event and be destroyed. Time spent disabled does not count
 * towards the age.
 */
#include "game/player/MoneyActionDescription.h"

#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Player {

void MoneyActionDescription::Awake() { appearTime_ = engine::Time::time; }

void MoneyActionDescription::SetColor(const engine::Color& color) {
    if (auto* b = background.get()) b->color = color;
}

void MoneyActionDescription::PutNumbers(const std::vector<std::string>* numbers, bool delay) {
    const std::vector<std::string>* use = numbers;
    if (!use) {
        if (!numbersStored_) return;
        use = &numbers_;
    }
    if (use->empty()) return;
    // Only the first non-empty list is stored for later calls without numbers.
    if (!numbersStored_) {
        numbers_ = *use;
        numbersStored_ = true;
    }
    ApplyNumbers(*use);
    if (delay && gameObject().activeInHierarchy()) StartCoroutine(PutNumbersLater(*use));
}

// The list is taken by value because the coroutine resumes after the caller's vector may be gone.
engine::Routine MoneyActionDescription::PutNumbersLater(std::vector<std::string> numbers) {
    co_await engine::WaitForSeconds(0.f);
    ApplyNumbers(numbers);
}

void MoneyActionDescription::ApplyNumbers(const std::vector<std::string>& numbers) {
    auto* label = descriptionTMP.get();
    if (!label) return;
    // The label's text is saved before the first write, which replaces the placeholders.
    if (!formatTaken_) {
        format_ = label->text();
        formatTaken_ = true;
    }
    std::vector<engine::FormatArg> args;
    args.reserve(numbers.size());
    for (const auto& n : numbers) args.emplace_back(n);
    label->SetText(engine::FormatList(format_, args));
}

void MoneyActionDescription::Disappear() {
    if (isDisappearing_) return;
    if (auto* a = animator.get()) a->SetBool("Disappear", true);
    isDisappearing_ = true;
}

void MoneyActionDescription::OnEnable() {
    if (disabledAt_ >= 0.0) {
        // A line that appeared at 10 and was disabled from 11 to 15 now counts from 14, so it
        // keeps its remaining time.
        appearTime_ += engine::Time::time - disabledAt_;
        disabledAt_ = -1.0;
        if (withNumbers_) PutNumbers();
    }
}

void MoneyActionDescription::OnDisable() { disabledAt_ = engine::Time::time; }

void MoneyActionDescription::Update() {
    if (!isDisappearing_) {
        if (engine::Time::time - appearTime_ > disappearTime) Disappear();
        return;
    }
    // Gone once the animator has cleared the flag it was given.
    auto* a = animator.get();
    if (a && a->GetBool("Disappear")) return;
    // Listeners get the pointer before the object is destroyed.
    OnDisappear.Raise(this);
    engine::Destroy(&gameObject());
}

}  // namespace Player
