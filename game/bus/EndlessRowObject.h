#pragma once
// One row of the endless mode's leaderboard: rank, name, stops survived, the run's time as
// hours (within a day), minutes and seconds, and the grade picture.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Endless {

class EndlessRowObject : public engine::Component {
public:
    engine::Ref<engine::Label> rankTMP, nameTMP, stopsAmountTMP, timeSpentTMP;
    engine::Ref<engine::Image> noteImage;

    /// `timeSpent` in whole seconds.
    void InitializeRowObject(int rank, const std::string& name, int stopsAmount, int timeSpent,
                             const std::string& noteSprite);
};

}  // namespace Endless
