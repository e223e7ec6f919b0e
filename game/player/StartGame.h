#pragma once
// A start button that loads the test scene.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Utils {
class AsyncLoader;
}

namespace Player {

class StartGame : public engine::Component {
public:
    engine::Ref<Utils::AsyncLoader> asyncLoader;

    void StartGameViaButton();
};

}  // namespace Player
