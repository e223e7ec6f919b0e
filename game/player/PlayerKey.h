#pragma once
// A keyboard tester of a character animator: keys set and toggle its parameters.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace Player {

class PlayerKey : public engine::Component {
public:
    int Attack = 1;
    bool jump = false;
    float speed = 0.f;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Animator> animator;
};

}  // namespace Player
