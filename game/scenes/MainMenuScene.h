#pragma once
// The main menu (build index 0): play, options, credits and quit over a bus stop where an
// inspector dances and shies from clicks; credits that scroll by themselves; the options.

namespace engine {
class Button;
class GameObject;
}  // namespace engine
namespace Menus {
class Credits;
class MainMenu;
class MainMenuController;
class OptionsMenu;
}  // namespace Menus

namespace Scenes {

/// The scene's main parts, for tests and looks.
struct MainMenuParts {
    Menus::MainMenu* menu = nullptr;
    Menus::Credits* credits = nullptr;
    Menus::OptionsMenu* options = nullptr;
    Menus::MainMenuController* figure = nullptr;
    engine::Button* play = nullptr;
    engine::Button* optionsButton = nullptr;
    engine::Button* creditsButton = nullptr;
    engine::Button* quit = nullptr;
    engine::Button* creditsBack = nullptr;
};

/// Builds the main menu into the current scene.
MainMenuParts BuildMainMenuScene();

}  // namespace Scenes
