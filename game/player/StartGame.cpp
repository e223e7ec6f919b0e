/*
 * Asks the linked loader for the test scene; without one, nothing happens.
 */
#include "game/player/StartGame.h"

#include "game/frame/AsyncLoader.h"
#include "game/frame/BuildIndices.h"

namespace Player {

void StartGame::StartGameViaButton() {
    if (auto* loader = asyncLoader.get()) loader->LoadScene(Scenes::kTestScene);
}

}  // namespace Player
