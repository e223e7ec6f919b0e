#pragma once
// The upgrade shop's money label, kept to the saved money every frame, and its scroll view.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Label;
class ScrollRect;
}  // namespace engine

namespace Menus {

class ShopUI : public engine::Component {
public:
    engine::Ref<engine::ScrollRect> contentBoard;
    std::string contentBoardLeft;
    std::string contentBoardRight;
    engine::Ref<engine::Label> moneyText;

    void Start() override;
    void Update() override;
    /// Scrolls the content to the top.
    void Set1();
};

}  // namespace Menus
