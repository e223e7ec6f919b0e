#pragma once
// The stand-ins' way of showing what a phone would show outside the game (a notification that
// came while the game was closed, the store's review sheet, the store page): a card over
// everything at the top of the screen with a heading, a title and a text, closed by a tap on
// it (in a scene with an event system) or after a number of real seconds. It survives scene loads.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Label;
}

namespace engine::sdk {

class SdkNotice final : public Component {
public:
    /// Shows a new card; it goes after `seconds` of real time (0: only when tapped).
    static SdkNotice* Show(std::string_view heading, std::string_view title, std::string_view text, float seconds);

    Ref<Label> headingLabel;
    Ref<Label> titleLabel;
    Ref<Label> textLabel;
    /// Real seconds left before the card goes (0 or less: it stays).
    float remaining = 0.f;

    void Update() override;
    /// Removes the card.
    void Close();
};

}  // namespace engine::sdk
