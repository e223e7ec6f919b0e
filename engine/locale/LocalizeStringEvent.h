#pragma once
// Shows one string-table entry wherever the scene wires it: on enable, when the entry changes and
// whenever the selected locale changes, it raises OnUpdateString with the entry's text in the
// selected locale ("" for an empty reference). A scene connects it to a label:
//
//   auto* loc = labelObject->AddComponent<engine::LocalizeStringEvent>();
//   loc->OnUpdateString.Add([label = engine::Ref(label)](const std::string& s) { if (label) label->SetText(s); });
//   loc->SetStringReference(localization->GetSellableItemsString("Chips"));

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/locale/LocalizedString.h"

namespace engine {

struct Locale;

class LocalizeStringEvent final : public Component {
public:
    /// The entry shown.
    const LocalizedString& StringReference() const { return reference_; }
    /// Shows `reference` from now on (and at once, while enabled).
    void SetStringReference(LocalizedString reference);

    /// Raised with the text to show.
    Event<const std::string&> OnUpdateString;

    /// Raises OnUpdateString with the entry's current text.
    void RefreshString();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    LocalizedString reference_;
    std::uint64_t token_ = 0;
};

}  // namespace engine
