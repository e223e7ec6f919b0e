#pragma once
// Children side by side (horizontal) or stacked (vertical), with spacing; the group may set
// their sizes and share spare room among them.

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    /// Space between children.
    float spacing = 0.f;
    /// The group sets the children's width / height.
    bool childControlWidth = false;
    bool childControlHeight = false;
    /// Spare space is shared out among the children.
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void SetLayout() override;
    Vector2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

}  // namespace engine
