/*
 * Pushes a localized text to OnUpdateString when the component is enabled, its reference is
 * replaced while active, or the selected locale changes; the subscription lasts from enabling to
 * disabling or destruction.
 */
#include "engine/locale/LocalizeStringEvent.h"

#include "engine/core/World.h"
#include "engine/locale/LocalizationSettings.h"

namespace engine {

void LocalizeStringEvent::SetStringReference(LocalizedString reference) {
    reference_ = std::move(reference);
    if (isActiveAndEnabled()) RefreshString();
}

void LocalizeStringEvent::RefreshString() {
    std::string text = reference_.GetLocalizedString();
    OnUpdateString.Raise(text);
}

void LocalizeStringEvent::OnEnable() {
    // Zero means not subscribed, so a repeated enable adds no second handler.
    if (token_ == 0)
        token_ = LocalizationSettings::Instance().SelectedLocaleChanged.AddFor(this,
                                                                              [this](const Locale&) { RefreshString(); });
    RefreshString();
}

void LocalizeStringEvent::OnDisable() { Unsubscribe(); }

void LocalizeStringEvent::OnDestroy() { Unsubscribe(); }

void LocalizeStringEvent::Unsubscribe() {
    if (token_ == 0) return;
    // The world or the service may be gone during teardown, in which case only the token is reset.
    if (World* w = World::TryCurrent())
        if (auto* settings = w->FindSystem<LocalizationSettings>()) settings->SelectedLocaleChanged.Remove(token_);
    token_ = 0;
}

}  // namespace engine
