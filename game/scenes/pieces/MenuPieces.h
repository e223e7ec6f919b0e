#pragma once
// The menu panels the main menu and the pause menu share: the options with their four sections
// and the key rebinding rows, and the audio panel's mute switches.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class InputActionRebindingOperation;
class Label;
class Selectable;
class Transform;
}  // namespace engine
namespace Menus {
class AudioSettingsUI;
class OptionsMenu;
class ResetDeviceBindings;
}  // namespace Menus

namespace Scenes {

struct SceneContext;

/// A key rebinding row's button: a press starts waiting for the next key, which becomes the
/// action's key for the keyboard scheme (Escape gives up); the rebindings are stored at once.
class RebindKeyButton : public engine::Component {
public:
    /// "Map/Action" of the controls asset.
    std::string actionPath;
    engine::Ref<engine::Label> keyLabel;

    bool waiting() const { return operation_ != nullptr; }
    void Rebind();
    /// Shows the key the action has now.
    void ShowKey();
    void OnEnable() override { ShowKey(); }
    void OnDestroy() override;

private:
    std::shared_ptr<engine::InputActionRebindingOperation> operation_;
};

struct OptionsPiece {
    Menus::OptionsMenu* menu = nullptr;
    engine::GameObject* panel = nullptr;
    /// General, controls, graphics, audio.
    std::vector<engine::Button*> tabs;
    engine::Button* back = nullptr;
    engine::Button* localeButton = nullptr;
    engine::Button* resolutionButton = nullptr;
    std::vector<RebindKeyButton*> rebinds;
    Menus::ResetDeviceBindings* resetKeys = nullptr;
    engine::Button* resetKeysButton = nullptr;
};

/// Gives the menu controls a selected look a keyboard or pad player can see.
void ShowSelection(const std::vector<engine::Selectable*>& items);

/// The options panel over `parent`, hidden; `onBack` runs after its back button hid it.
OptionsPiece BuildOptionsMenu(SceneContext& ctx, engine::Transform* parent, std::function<void()> onBack);

/// The sound and music switches on `parent` (laid out in a row at `y` from its middle).
Menus::AudioSettingsUI* BuildAudioSwitches(engine::Transform* parent, float y);

}  // namespace Scenes
