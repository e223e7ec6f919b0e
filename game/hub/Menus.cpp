/*
 * Runs the main menu's panels, the self-scrolling credits, the clickable figure and the audio
 * switches. Menu and credits listen to input actions all the time and check in their handlers
 * whether their panel is showing; both use one shared test to give a keyboard or gamepad player a
 * first selected control. Closing the credits hands control back to the main menu. Play and the
 * audio panel go through services that may be absent, in which case the step is skipped.
 */
#include "game/hub/Menus.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/io/Prefs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "game/frame/AsyncLoader.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/SoundController.h"
#include "game/services/FirebaseAnalyticsControl.h"
#include "game/visitors/ControllerAnimations.h"
#include "game/visitors/ControllerSounds.h"

namespace Menus {

using namespace engine;

// The active control tells which device performed the action, so a mouse click bound to the same
// action is refused. An existing selection is left alone, or every key press would throw the
// player back to the first item.
bool SelectsFirstItem(InputAction& action, InputActionChange change) {
    if (change != InputActionChange::ActionPerformed) return false;
    const InputControl* control = action.activeControl();
    if (!control) return false;
    const DeviceKind kind = control->device().deviceClass();
    if (kind != DeviceKind::Gamepad && kind != DeviceKind::Keyboard) return false;
    EventSystem* es = EventSystem::current();
    return es && !es->currentSelectedGameObject();
}

namespace {
void ClearSelection() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(nullptr);
}
void Select(GameObject* go) {
    if (EventSystem* es = EventSystem::current(); es && go) es->SetSelectedGameObject(go);
}
void PlayClick() {
    if (auto* sound = Utils::soundController::Instance.get()) sound->PlayClickButton();
}
}  // namespace

// --- Main menu ---------------------------------------------------------------------------

void MainMenu::Start() {
    // This event reports changes of actions in general, not those of one menu, so the handler has
    // to filter by panel, phase and device.
    InputSystem::Get().onActionChange.AddFor(
        this, [this](InputAction& action, InputActionChange change) { OnActionChange(action, change); });
    ActivateMainMenu();
}

void MainMenu::OnActionChange(InputAction& action, InputActionChange change) {
    GameObject* panel = mainMenuPanel.get();
    if (!panel || !panel->activeInHierarchy()) return;
    // While the tutorial window lies over the menu, a selection here would move the focus to a
    // control behind it.
    if (GameObject* modal = tutorialModalWindow.get(); modal && modal->activeInHierarchy()) return;
    if (SelectsFirstItem(action, change)) Select(firstItem.get());
}

void MainMenu::ActivateMainMenu() {
    if (GameObject* p = mainMenuPanel.get()) p->SetActive(true);
}

void MainMenu::DeactivateMainMenu() {
    if (GameObject* p = mainMenuPanel.get()) p->SetActive(false);
    // A selection left on the hidden panel would count as "something is selected" and keep the
    // next panel from choosing its first item.
    ClearSelection();
}

void MainMenu::TryStartGame() {
    if (auto* analytics = Services::FirebaseAnalyticsControl::Instance.get())
        analytics->LogEventButton_click(Services::ButtonType::play_button);
    PlayClick();
    // A missing key reads as 0 and so leads to the tutorial. The flag is just read here, not
    // written.
    if (Prefs::GetInt("notFirstTime", 0) == 0) StartTutorial();
    else StartGame();
}

void MainMenu::StartTutorial() {
    if (auto* loader = asyncLoader.get()) loader->LoadScene(Scenes::kTutorialScene);
}

void MainMenu::StartGame() {
    if (auto* loader = asyncLoader.get()) loader->LoadScene(Scenes::kHubScene);
}

void MainMenu::ExitGame() { Application::Quit(); }

// --- Credits ------------------------------------------------------------------------------

void Credits::Start() {
    InputSystem::Get().onActionChange.AddFor(
        this, [this](InputAction& action, InputActionChange change) { OnActionChange(action, change); });
    // Unset entries in the list are skipped. The handlers stay attached while the credits are
    // hidden, which is why the wrapper checks the panel itself.
    for (InputActionReference& ref : exitActions) {
        if (!ref) continue;
        ref->Enable();
        ref->performed.AddFor(this, [this](const InputAction::CallbackContext& c) { DeactivateCreditsWrapper(c); });
    }
}

void Credits::OnActionChange(InputAction& action, InputActionChange change) {
    GameObject* panel = creditsPanel.get();
    if (!panel || !panel->activeInHierarchy()) return;
    if (SelectsFirstItem(action, change)) Select(firstItem.get());
}

void Credits::ActivateCredits() {
    if (GameObject* p = creditsPanel.get()) p->SetActive(true);
    // 1 is the top of the list, 0 the bottom. Position and timer are reset on opening, so a pause
    // left from the last visit does not delay the scrolling.
    if (ScrollRect* s = scrollRect.get()) s->SetVerticalNormalizedPosition(1.f);
    isAutoScrolling = true;
    pauseTimer = 0.f;
}

void Credits::DeactivateCredits() {
    if (GameObject* p = creditsPanel.get()) p->SetActive(false);
    ClearSelection();
    if (MainMenu* menu = mainMenu.get()) menu->ActivateMainMenu();
}

void Credits::DeactivateCreditsWrapper(const InputAction::CallbackContext&) {
    GameObject* panel = creditsPanel.get();
    // Without these checks an exit action pressed elsewhere would clear the current selection and
    // bring up the main menu.
    if (PauseMenu::IsPaused || !panel || !panel->activeInHierarchy()) return;
    DeactivateCredits();
}

void Credits::PauseAutoScroll() {
    isAutoScrolling = false;
    // The timer is set anew, not added to, so the wait counts from the player's last scroll.
    pauseTimer = pauseDuration;
}

void Credits::Update() {
    GameObject* panel = creditsPanel.get();
    if (!panel || !panel->activeInHierarchy()) return;
    // Unscaled time keeps the credits moving at the same pace whatever the game's time scale is.
    const float dt = Time::unscaledDeltaTime;
    if (!isAutoScrolling) {
        pauseTimer -= dt;
        if (pauseTimer <= 0.f) isAutoScrolling = true;
    }
    if (isAutoScrolling) {
        if (ScrollRect* s = scrollRect.get()) {
            // With the default speed of 0.05 the way from 1 to 0 takes 20 s.
            const float pos = std::clamp(s->verticalNormalizedPosition() - scrollSpeed * dt, 0.f, 1.f);
            s->SetVerticalNormalizedPosition(pos);
            // Reaching the bottom closes the credits. This is tested just while scrolling
            // automatically, so a player who scrolls to the end by hand keeps the page until the
            // pause runs out.
            if (pos <= 0.001f) {
                DeactivateCredits();
                return;
            }
        }
    }
    InputSystem& input = InputSystem::Get();
    // Input is read after the movement, so a scroll takes effect from the next frame. The stick
    // needs more than 0.1 to count, which ignores slight drift; a held key renews the pause in
    // every frame.
    bool scrolling = std::fabs(input.mouse().scroll().ReadVector2().y) > 0.f;
    if (const Gamepad* pad = input.gamepad()) scrolling = scrolling || std::fabs(pad->rightStick().ReadVector2().y) > 0.1f;
    const Keyboard& keys = input.keyboard();
    scrolling = scrolling || keys.key(KeyCode::UpArrow).isPressed() || keys.key(KeyCode::DownArrow).isPressed();
    if (scrolling) PauseAutoScroll();
}

// --- The inspector figure -----------------------------------------------------------------

void MainMenuController::Awake() {
    // A camera set in the scene is kept; the main camera is the fallback.
    if (!mainCam) mainCam = Camera::main();
}

void MainMenuController::OnEnable() {
    if (!mainInteraction) return;
    mainInteraction->Enable();
    // The token is kept so that OnDisable can remove exactly this handler; 0 stands for not
    // subscribed. The action itself stays enabled.
    token_ = mainInteraction->performed.AddFor(
        this, [this](const InputAction::CallbackContext& c) { HandleMainInteraction(c); });
}

void MainMenuController::OnDisable() {
    if (mainInteraction && token_) mainInteraction->performed.Remove(token_);
    token_ = 0;
}

bool MainMenuController::IsMouseOver() const {
    // A pointer over the UI belongs to the UI, so a click on a button in front of the figure does
    // not reach it.
    if (EventSystem* es = EventSystem::current(); es && es->IsPointerOverGameObject()) return false;
    Camera* cam = mainCam.get();
    if (!cam) return false;
    const Vector2 pointer = InputSystem::Get().mouse().position().ReadVector2();
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(pointer), hit, maxDistance, layerMask.value)) return false;
    // The collider must sit on this very object; a hit on a child or on something else does not
    // count.
    return hit.collider && &hit.collider->gameObject() == &gameObject();
}

void MainMenuController::HandleMainInteraction(const InputAction::CallbackContext& context) {
    if (fell || !context.performed() || PauseMenu::IsPaused || !IsMouseOver()) return;
    const float now = Time::time;
    // A click refused here changes neither the count nor the time. With a cooldown of 0.5 s,
    // clicks at 10.0, 10.3 and 10.6 count as two: the last is measured from 10.0.
    if (now - lastClickTime < clickCooldown) return;
    lastClickTime = now;
    ++timesClicked;
    auto* animations = controllerAnimations.get();
    auto* sounds = controllerSounds.get();
    // The count is already raised, so with clicksToFall = 3 the fourth accepted click makes it
    // fall. From then on `fell` blocks further clicks, and the count reads 0 again.
    if (timesClicked > clicksToFall) {
        if (animations) {
            animations->Fall();
            animations->ChickenDance(false);
        }
        if (sounds) sounds->PlayScreamMenuSound();
        timesClicked = 0;
        fell = true;
        return;
    }
    Animator* a = animator.get();
    // If the shy state is already playing, it is blended into itself over 0.1 s instead of asking
    // for Shy() again.
    if (a && a->GetCurrentAnimatorStateInfo(0).IsName(shyAnimation)) {
        a->CrossFadeInFixedTime(shyAnimation, 0.1f);
    } else if (animations) {
        animations->Shy();
        animations->ChickenDance(false);
    }
    if (sounds) sounds->PlayCheckSound();
}

// --- The audio panel ----------------------------------------------------------------------

void AudioSettingsUI::Start() {
    if (auto* sound = Utils::soundController::Instance.get()) {
        const AudioSource* sfx = sound->sfx.get();
        const AudioSource* music = sound->backGround.get();
        // A missing source counts as not muted, so without the service both switches show as on.
        isSoundOn = !(sfx && sfx->mute);
        isMusicOn = !(music && music->mute);
    }
    ShowImages();
}

void AudioSettingsUI::ShowImages() {
    if (GameObject* g = soundOnImage.get()) g->SetActive(isSoundOn);
    if (GameObject* g = soundOffImage.get()) g->SetActive(!isSoundOn);
    if (GameObject* g = musicOnImage.get()) g->SetActive(isMusicOn);
    if (GameObject* g = musicOffImage.get()) g->SetActive(!isMusicOn);
}

void AudioSettingsUI::ToggleSound() {
    isSoundOn = !isSoundOn;
    // The click is requested before the effects are muted below. The flag and the pictures change
    // even when there is no sound service.
    PlayClick();
    ShowImages();
    if (auto* sound = Utils::soundController::Instance.get()) {
        if (isSoundOn) sound->ResumeSFX();
        else sound->MuteSFX();
    }
}

void AudioSettingsUI::ToggleMusic() {
    isMusicOn = !isMusicOn;
    PlayClick();
    ShowImages();
    if (auto* sound = Utils::soundController::Instance.get()) {
        if (isMusicOn) sound->ResumeMusic();
        else sound->MuteMusic();
    }
}

void AudioSettingsUI::OpenPausePanel() { gameObject().SetActive(true); }

void AudioSettingsUI::ClosePausePanel() {
    PlayClick();
    gameObject().SetActive(false);
}

}  // namespace Menus
