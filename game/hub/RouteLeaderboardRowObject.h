#pragma once
// One row of a route's leaderboard: rank, name, score in percent and the grade picture.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Routes {

class RouteLeaderboardRowObject : public engine::Component {
public:
    engine::Ref<engine::Label> rankTMP, nameTMP, scoreTMP;
    engine::Ref<engine::Image> noteImage;

    void InitializeRowObject(int rank, const std::string& name, int score, const std::string& noteSprite);
};

}  // namespace Routes
