#pragma once
// The front door: the main menu (play, options, credits, quit), the credits that scroll by
// themselves, the inspector figure that shies from clicks and at last falls over, and the small
// audio panel that mutes the effects and the music.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Event.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionReference.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class ScrollRect;
}  // namespace engine
namespace Utils {
class AsyncLoader;
}
namespace Controllers {
class ControllerAnimations;
class ControllerSounds;
}  // namespace Controllers

namespace Menus {

/// Keyboard and gamepad actions select a menu's first control while nothing is selected.
bool SelectsFirstItem(engine::InputAction& action, engine::InputActionChange change);

class MainMenu : public engine::Component {
public:
    engine::Ref<engine::GameObject> mainMenuPanel;
    engine::Ref<engine::GameObject> firstItem;
    engine::Ref<Utils::AsyncLoader> asyncLoader;
    /// While it is shown no control is selected automatically.
    engine::Ref<engine::GameObject> tutorialModalWindow;

    void Start() override;

    void ActivateMainMenu();
    void DeactivateMainMenu();
    /// Play: the tutorial for a first-time player, the hub otherwise.
    void TryStartGame();
    void StartTutorial();
    void StartGame();
    void ExitGame();

private:
    void OnActionChange(engine::InputAction& action, engine::InputActionChange change);
};

class Credits : public engine::Component {
public:
    engine::Ref<engine::GameObject> creditsPanel;
    engine::Ref<engine::GameObject> firstItem;
    engine::Ref<engine::ScrollRect> scrollRect;
    /// Normalised position per second.
    float scrollSpeed = 0.05f;
    /// Seconds a scroll by the player holds the automatic scrolling.
    float pauseDuration = 3.f;
    std::vector<engine::InputActionReference> exitActions;
    engine::Ref<MainMenu> mainMenu;

    bool IsAutoScrolling() const { return isAutoScrolling; }

    void Start() override;
    void Update() override;

    void ActivateCredits();
    void DeactivateCredits();
    /// The exit actions' handler.
    void DeactivateCreditsWrapper(const engine::InputAction::CallbackContext& context);
    void PauseAutoScroll();

private:
    void OnActionChange(engine::InputAction& action, engine::InputActionChange change);
    bool isAutoScrolling = true;
    float pauseTimer = 0.f;
};

/// The inspector figure of the main menu: a click on it makes it shy; once clicked more than
/// `clicksToFall` times it falls over for good.
class MainMenuController : public engine::Component {
public:
    engine::Ref<engine::Camera> mainCam;
    engine::LayerMask layerMask;
    float maxDistance = 100.f;
    engine::Ref<Controllers::ControllerAnimations> controllerAnimations;
    engine::Ref<Controllers::ControllerSounds> controllerSounds;
    engine::Ref<engine::Animator> animator;
    /// The animator state of the shy reaction.
    std::string shyAnimation = "Shy";
    float clickCooldown = 0.5f;
    int clicksToFall = 3;
    /// The click action (bound in the scene).
    engine::InputActionReference mainInteraction;

    int TimesClicked() const { return timesClicked; }
    bool Fell() const { return fell; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void HandleMainInteraction(const engine::InputAction::CallbackContext& context);
    bool IsMouseOver() const;

private:
    float lastClickTime = -1e9f;
    int timesClicked = 0;
    bool fell = false;
    engine::Event<const engine::InputAction::CallbackContext&>::Token token_ = 0;
};

class AudioSettingsUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> soundOnImage, soundOffImage, musicOnImage, musicOffImage;

    bool IsSoundOn() const { return isSoundOn; }
    bool IsMusicOn() const { return isMusicOn; }

    /// Takes both flags from the sound service's mute state, which outlives the scene.
    void Start() override;
    void ToggleSound();
    void ToggleMusic();
    void OpenPausePanel();
    void ClosePausePanel();

private:
    void ShowImages();
    bool isSoundOn = true;
    bool isMusicOn = true;
};

}  // namespace Menus
