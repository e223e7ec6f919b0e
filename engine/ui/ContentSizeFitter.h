#pragma once
// Sizes its object to the preferred size of the layout group on it (a list that grows with
// its rows).

#include "engine/core/Component.h"
#include "engine/ui/UITypes.h"

namespace engine {

class ContentSizeFitter final : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    /// Applies the fit now.
    void SetLayout();
};

}  // namespace engine
