#pragma once
// The options menu: general, controls, graphics and audio sections whose every change is applied
// at once and stored in the preferences; the stored options are applied when the menu is made,
// so they hold from the start of every scene. Also the key label of an input action and the
// button that removes the rebindings of one control scheme.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/InputTypes.h"
#include "engine/platform/Screen.h"
#include "game/frame/ILocalizationManager.h"

namespace engine {
class AudioMixer;
class GameObject;
class InputAction;
class InputActionAsset;
class InputDevice;
class Label;
class RectTransform;
class Slider;
class Toggle;
}  // namespace engine
namespace Player {
class CameraController;
class HandController;
}  // namespace Player

namespace Menus {

class OptionsMenu : public engine::Component {
public:
    /// Where the key rebindings of every scheme are kept between runs.
    static constexpr const char* kBindingsKey = "inputBindings";

    engine::Ref<engine::GameObject> optionsPanel;
    engine::Ref<engine::GameObject> firstItem;
    std::shared_ptr<engine::AudioMixer> audioMixer;
    std::shared_ptr<Localization::LocalizationManagerSocket> localizationManagerSocket;
    /// Whose rebindings are loaded at the start.
    std::shared_ptr<engine::InputActionAsset> inputActions;

    engine::Ref<engine::GameObject> generalSectionPanel, controlsSectionPanel, graphicsSectionPanel, audioSectionPanel;
    std::string generalSectionNameKey, controlsSectionNameKey, graphicsSectionNameKey, audioSectionNameKey;

    engine::Ref<engine::Label> masterVolumeValue;
    float defaultMasterVolume = 1.f;
    engine::Ref<engine::Slider> masterVolumeSlider;
    engine::Ref<engine::Label> musicVolumeValue;
    float defaultMusicVolume = 1.f;
    engine::Ref<engine::Slider> musicVolumeSlider;
    engine::Ref<engine::Label> sfxVolumeValue;
    float defaultSFXVolume = 1.f;
    engine::Ref<engine::Slider> sfxVolumeSlider;
    engine::Ref<engine::Label> lookSensitivityValue;
    float defaultLookSensitivity = 1.f;
    engine::Ref<engine::Slider> lookSensitivitySlider;
    engine::Ref<Player::CameraController> cameraController;
    engine::Ref<engine::Label> interactSensitivityValue;
    float defaultInteractSensitivity = 1.f;
    engine::Ref<engine::Slider> interactSensitivitySlider;
    engine::Ref<Player::HandController> handController;
    std::vector<engine::Resolution> resolutions;
    /// Shows the chosen size.
    engine::Ref<engine::Label> resolutionValue;
    engine::Ref<engine::Toggle> exitWarningsToggle, screenshakeToggle;
    int defaultLocale = 0;
    /// Shows the chosen language.
    engine::Ref<engine::Label> localeValue;
    engine::Ref<engine::Toggle> invertXAxisToggle, invertYAxisToggle;
    engine::Ref<engine::Label> fovValue;
    float defaultFov = 60.f;
    engine::Ref<engine::Slider> fovSlider;
    engine::Ref<engine::Toggle> vSyncToggle;
    int defaultTargetFramerate = 60;
    /// Shows the chosen frame rate.
    engine::Ref<engine::Label> targetFramerateValue;
    int defaultDisplayMode = 0;
    engine::Ref<engine::Toggle> displayModeToggle;
    engine::Ref<engine::GameObject> keyboardMouseControlsPanel, xboxGamepadControlsPanel, psGamepadControlsPanel;

    bool OptionsPanelActiveSelf() const;
    /// The kind of device that last performed an action.
    engine::DeviceKind LastDevice() const { return device; }
    int CurrentResolution() const { return currentResolution; }
    int CurrentLocale() const { return currentLocale; }
    int CurrentTargetFramerate() const { return currentTargetFramerate; }

    /// Runs every initialiser.
    void Awake() override;
    void Start() override;

    void ActivateOptionsMenu();
    void DeactivateOptionsMenu();
    void TurnOnGeneralSection();
    void TurnOnControlsSection();
    void TurnOnGraphicsSection();
    void TurnOnAudioSection();

    void SetMasterVolume(float v);
    void SetMusicVolume(float v);
    void SetSFXVolume(float v);
    /// An index outside the list changes nothing.
    void SetResolution(int i);
    void SetLookSensitivity(float v);
    void SetInteractSensitivity(float v);
    void SetExitWarnings(bool on);
    void SetScreenshake(bool on);
    void SetLocale(int i);
    void SetInvertXAxis(bool on);
    void SetInvertYAxis(bool on);
    void SetFOV(float v);
    void SetTargetFramerate(int id);
    void SetDisplayMode(bool on);
    void SetVSync(bool on);

    void InitOptions();
    void InitMasterVolume();
    void InitMusicVolume();
    void InitSFXVolume();
    void InitResolutions();
    void InitLookSensitivity();
    void InitInteractSensitivity();
    void InitExitWarnings();
    void InitScreenshake();
    void InitLocale();
    void InitInvertXAxis();
    void InitInvertYAxis();
    void InitFOV();
    void InitTargetFramerate();
    void InitDisplayMode();
    void InitVSync();

    /// Scrolls the nearest scroll view above `target` until `target` is inside its viewport.
    static void ScrollToSelected(engine::RectTransform* target);

    /// The frame rates the target frame rate option offers, by id.
    static const std::vector<int>& TargetFramerates();
    /// The label of a volume: 0.0001 to 1 shows 0 to 100.
    static std::string VolumeLabel(float v);

private:
    void ShowSection(engine::GameObject* section);
    void OnActionChange(engine::InputAction& action, engine::InputActionChange change);
    engine::DeviceKind device = engine::DeviceKind::Keyboard;
    int currentResolution = -1;
    int currentLocale = 0;
    int currentTargetFramerate = 0;
};

/// The key label of one input action.
class InputActionKeyText : public engine::Component {
public:
    engine::Ref<engine::Label> keyTMP;
    std::string customBeginning, customEnd;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    /// Appends the key's inline sprite when it has one (none has a sprite name yet).
    void UpdateKey();
    /// The text of the action's first binding, upper case, with the keys of a Russian layout
    /// read as the US keys they sit on.
    static std::string GetLatinDisplayString(const engine::InputAction& action);

private:
    std::string spriteName_;
    engine::DeviceKind currentDevice = engine::DeviceKind::Keyboard;
};

/// Removes every rebinding of one control scheme.
class ResetDeviceBindings : public engine::Component {
public:
    std::shared_ptr<engine::InputActionAsset> inputActions;
    std::string targetControlScheme;

    void ResetControlSchemeBinding();
};

}  // namespace Menus
