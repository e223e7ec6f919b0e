/*
 * Turns option widgets into engine settings and stored preferences, and back again at startup. A
 * setter takes the new value, passes it to whatever it drives (mixer, screen, camera, hand),
 * refreshes its label and writes the preference; the initialisers read the preference or a
 * default, run it through the same setter and then move the widget silently. Awake does this once
 * for all options, after loading the key rebindings. Input actions reach the menu through a
 * subscription made in Start, which records the device and keeps a selection present and in view.
 * The key label and the binding reset share the binding key and asset type with the menu.
 */
#include "game/hub/OptionsMenu.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PlayerInput.h"
#include "engine/io/Prefs.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/platform/Unicode.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/frame/PauseMenu.h"
#include "game/player/CameraController.h"
#include "game/player/HandController.h"

namespace Menus {

using namespace engine;

namespace {

// Converts a linear slider value to decibels: 1 gives 0 dB, 0.5 about -6 dB and 0.0001 gives -80
// dB. The 1e-9 floor keeps log10 away from zero; it would yield -180 dB, which the clamp raises to
// -80.
float VolumeDb(float v) { return std::clamp(20.f * std::log10(std::max(v, 1e-9f)), -80.f, 0.f); }

// Moves the slider without its change event, so an initialiser that has just called the setter
// does not trigger it a second time.
void SetSlider(const Ref<Slider>& slider, float v) {
    if (Slider* s = slider.get()) s->SetValueWithoutNotify(v);
}
// Silent for the same reason as SetSlider: the option has already been applied and stored.
void SetToggle(const Ref<Toggle>& toggle, bool on) {
    if (Toggle* t = toggle.get()) t->SetIsOnWithoutNotify(on);
}
void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.get()) l->SetText(text);
}
// One decimal, as the sensitivity and field-of-view labels show.
std::string OneDecimal(float v) { return ToString(v, "0.0"); }

}  // namespace

// Maps the range 0.0001 to 1 linearly onto 0 to 100, so 0.5 gives 49.995 before formatting. This
// is the slider position, not the loudness VolumeDb computes.
std::string OptionsMenu::VolumeLabel(float v) {
    return ToString((v - 0.0001f) / 0.9999f * 100.f, "0");
}

// The position in this list is the id that is stored, so reordering or inserting rates changes the
// meaning of ids already saved.
const std::vector<int>& OptionsMenu::TargetFramerates() {
    static const std::vector<int> rates{30, 60, 120, 0};
    return rates;
}

bool OptionsMenu::OptionsPanelActiveSelf() const {
    const GameObject* p = optionsPanel.get();
    return p && p->activeSelf();
}

void OptionsMenu::Awake() {
    // The rebindings first: the key labels read them.
    if (inputActions) inputActions->LoadBindingOverridesFromPrefs(kBindingsKey);
    InitOptions();
}

void OptionsMenu::Start() {
    InputSystem::Get().onActionChange.AddFor(
        this, [this](InputAction& action, InputActionChange change) { OnActionChange(action, change); });
}

void OptionsMenu::OnActionChange(InputAction& action, InputActionChange change) {
    if (change != InputActionChange::ActionPerformed) return;
    const InputControl* control = action.activeControl();
    if (!control) return;
    // Recorded before the visibility checks, so LastDevice stays current while the menu is closed,
    // and also for devices that the checks below turn away.
    device = control->device().deviceClass();
    if (!OptionsPanelActiveSelf() || !optionsPanel->activeInHierarchy() || !isActiveAndEnabled()) return;
    if (device != DeviceKind::Gamepad && device != DeviceKind::Keyboard) return;
    EventSystem* es = EventSystem::current();
    if (!es) return;
    // With a selection, the press only scrolls it into view; without one, it selects the first
    // item, so navigation has somewhere to start.
    if (GameObject* selected = es->currentSelectedGameObject())
        ScrollToSelected(selected->GetComponent<RectTransform>());
    else if (GameObject* first = firstItem.get())
        es->SetSelectedGameObject(first);
}

// The menu opens on the general section, whichever one was showing when it was closed.
void OptionsMenu::ActivateOptionsMenu() {
    if (GameObject* p = optionsPanel.get()) p->SetActive(true);
    TurnOnGeneralSection();
}

void OptionsMenu::DeactivateOptionsMenu() {
    if (GameObject* p = optionsPanel.get()) p->SetActive(false);
    // Clears the selection so that it does not stay on a widget of the panel just hidden.
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(nullptr);
}

// Activates the panel equal to the argument and deactivates the other three, so one section shows
// at a time. A null section hides them all.
void OptionsMenu::ShowSection(GameObject* section) {
    for (const Ref<GameObject>* s : {&generalSectionPanel, &controlsSectionPanel, &graphicsSectionPanel, &audioSectionPanel})
        if (GameObject* g = s->get()) g->SetActive(g == section);
}

void OptionsMenu::TurnOnGeneralSection() { ShowSection(generalSectionPanel.get()); }
void OptionsMenu::TurnOnControlsSection() { ShowSection(controlsSectionPanel.get()); }
void OptionsMenu::TurnOnGraphicsSection() { ShowSection(graphicsSectionPanel.get()); }
void OptionsMenu::TurnOnAudioSection() { ShowSection(audioSectionPanel.get()); }

// --- The set operations ------------------------------------------------------------------

void OptionsMenu::SetMasterVolume(float v) {
    // A missing mixer only skips the audio change; the label and the preference are still updated.
    if (audioMixer) audioMixer->SetFloat("masterVolume", VolumeDb(v));
    SetText(masterVolumeValue, VolumeLabel(v));
    Prefs::SetFloat("masterVolume", v);
}

void OptionsMenu::SetMusicVolume(float v) {
    if (audioMixer) audioMixer->SetFloat("musicVolume", VolumeDb(v));
    SetText(musicVolumeValue, VolumeLabel(v));
    Prefs::SetFloat("musicVolume", v);
}

void OptionsMenu::SetSFXVolume(float v) {
    // Paused, the effects are muted by the pause; the mixer follows the next change.
    if (audioMixer && !PauseMenu::IsPaused) audioMixer->SetFloat("sfxVolume", VolumeDb(v));
    SetText(sfxVolumeValue, VolumeLabel(v));
    Prefs::SetFloat("sfxVolume", v);
}

void OptionsMenu::SetResolution(int i) {
    // Also guards against a stored index that no longer fits, for example 12 saved earlier when
    // the current list has 8 sizes.
    if (i < 0 || i >= static_cast<int>(resolutions.size())) return;
    const Resolution& r = resolutions[static_cast<std::size_t>(i)];
    // Keeps the current full-screen state; SetDisplayMode is what changes that.
    Screen::SetResolution(r.width, r.height, Screen::fullScreen());
    currentResolution = i;
    SetText(resolutionValue, std::to_string(r.width) + "x" + std::to_string(r.height));
    // The index is stored rather than the size, so it refers to the order InitResolutions builds
    // from the screen's list.
    Prefs::SetInt("resolution", i);
}

// The camera is optional: without one the value is still shown and stored, ready for the next menu
// that has a camera.
void OptionsMenu::SetLookSensitivity(float v) {
    SetText(lookSensitivityValue, OneDecimal(v));
    if (auto* cam = cameraController.get()) cam->SetSensitivity(v);
    Prefs::SetFloat("lookSensitivity", v);
}

void OptionsMenu::SetInteractSensitivity(float v) {
    SetText(interactSensitivityValue, OneDecimal(v));
    if (auto* hand = handController.get()) hand->SetSensitivity(v);
    Prefs::SetFloat("interactSensitivity", v);
}

// Nothing is driven directly here; the choice exists only as a stored 1 or 0.
void OptionsMenu::SetExitWarnings(bool on) { Prefs::SetInt("exitWarnings", on ? 1 : 0); }
void OptionsMenu::SetScreenshake(bool on) { Prefs::SetInt("screenshake", on ? 1 : 0); }

void OptionsMenu::SetLocale(int i) {
    const auto& locales = LocalizationSettings::Instance().availableLocales();
    // Guards the lookup of the language's own name, since the index may come from the preferences.
    if (i >= 0 && i < static_cast<int>(locales.size())) {
        currentLocale = i;
        SetText(localeValue, locales[static_cast<std::size_t>(i)].nativeName);
    }
    Prefs::SetInt("locale", i);
    // The locale change is a coroutine, so it can go on over several frames after this method
    // returns.
    if (auto* loc = LiveInstance(localizationManagerSocket)) StartCoroutine(loc->SetLocale(i));
}

void OptionsMenu::SetInvertXAxis(bool on) { Prefs::SetInt("invertXAxis", on ? 1 : 0); }
void OptionsMenu::SetInvertYAxis(bool on) { Prefs::SetInt("invertYAxis", on ? 1 : 0); }

void OptionsMenu::SetFOV(float v) {
    SetText(fovValue, OneDecimal(v));
    if (auto* cam = cameraController.get()) cam->SetFOV(v);
    Prefs::SetFloat("fov", v);
}

// The argument is an index into TargetFramerates, not a rate: id 1 finds 60 and shows "60", while
// id 3 finds 0 and shows "-".
void OptionsMenu::SetTargetFramerate(int id) {
    currentTargetFramerate = id;
    const auto& rates = TargetFramerates();
    if (id >= 0 && id < static_cast<int>(rates.size())) {
        const int fps = rates[static_cast<std::size_t>(id)];
        SetText(targetFramerateValue, fps > 0 ? std::to_string(fps) : std::string("-"));
    }
    Prefs::SetInt("targetframerate", id);
}

void OptionsMenu::SetDisplayMode(bool on) {
    Screen::SetFullScreen(on);
    Prefs::SetInt("displaymode", on ? 1 : 0);
}

void OptionsMenu::SetVSync(bool on) {
    QualitySettings::SetVSyncCount(on ? 1 : 0);
    Prefs::SetInt("vsync", on ? 1 : 0);
}

// --- The initialisers --------------------------------------------------------------------

void OptionsMenu::InitOptions() {
    InitMasterVolume();
    InitMusicVolume();
    InitSFXVolume();
    InitResolutions();
    InitLookSensitivity();
    InitInteractSensitivity();
    InitExitWarnings();
    InitScreenshake();
    InitLocale();
    InitInvertXAxis();
    InitInvertYAxis();
    InitFOV();
    InitTargetFramerate();
    InitDisplayMode();
    InitVSync();
}

void OptionsMenu::InitMasterVolume() {
    // The default counts only until the first run: SetMasterVolume stores whatever it is given, so
    // the key exists from then on. The other options that test HasKey work the same way, except
    // the resolution, which has no default.
    const float v = Prefs::HasKey("masterVolume") ? Prefs::GetFloat("masterVolume") : defaultMasterVolume;
    SetMasterVolume(v);
    SetSlider(masterVolumeSlider, v);
}

void OptionsMenu::InitMusicVolume() {
    const float v = Prefs::HasKey("musicVolume") ? Prefs::GetFloat("musicVolume") : defaultMusicVolume;
    SetMusicVolume(v);
    SetSlider(musicVolumeSlider, v);
}

void OptionsMenu::InitSFXVolume() {
    const float v = Prefs::HasKey("sfxVolume") ? Prefs::GetFloat("sfxVolume") : defaultSFXVolume;
    // Goes through the setter, so when the game is paused the stored level reaches the label and
    // slider but not the mixer.
    SetSFXVolume(v);
    SetSlider(sfxVolumeSlider, v);
}

void OptionsMenu::InitResolutions() {
    resolutions.clear();
    // Sizes already seen, as "1920x1080" text. The screen may list a size more than once; the
    // first entry of each is kept, in the screen's order.
    std::set<std::string> sizes;
    for (const Resolution& r : Screen::resolutions())
        if (sizes.insert(std::to_string(r.width) + "x" + std::to_string(r.height)).second) resolutions.push_back(r);
    // Until one is chosen the label shows the size the screen has.
    currentResolution = -1;
    for (std::size_t i = 0; i < resolutions.size(); ++i)
        if (resolutions[i].width == Screen::width() && resolutions[i].height == Screen::height())
            currentResolution = static_cast<int>(i);
    SetText(resolutionValue, std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()));
    // Applied last, because SetResolution checks the index against the list just built and
    // replaces the label. Without a stored choice the screen is left as it is.
    if (Prefs::HasKey("resolution")) SetResolution(Prefs::GetInt("resolution"));
}

void OptionsMenu::InitLookSensitivity() {
    const float v = Prefs::HasKey("lookSensitivity") ? Prefs::GetFloat("lookSensitivity") : defaultLookSensitivity;
    SetLookSensitivity(v);
    SetSlider(lookSensitivitySlider, v);
}

void OptionsMenu::InitInteractSensitivity() {
    const float v =
        Prefs::HasKey("interactSensitivity") ? Prefs::GetFloat("interactSensitivity") : defaultInteractSensitivity;
    SetInteractSensitivity(v);
    SetSlider(interactSensitivitySlider, v);
}

void OptionsMenu::InitExitWarnings() {
    // On when nothing is stored. Any stored value other than 1 reads as off and is written back as
    // 0 by the setter.
    const bool on = Prefs::GetInt("exitWarnings", 1) == 1;
    SetExitWarnings(on);
    SetToggle(exitWarningsToggle, on);
}

void OptionsMenu::InitScreenshake() {
    const bool on = Prefs::GetInt("screenshake", 1) == 1;
    SetScreenshake(on);
    SetToggle(screenshakeToggle, on);
}

void OptionsMenu::InitLocale() { SetLocale(Prefs::HasKey("locale") ? Prefs::GetInt("locale") : defaultLocale); }

void OptionsMenu::InitInvertXAxis() {
    // Off when nothing is stored, unlike the warnings and the screen shake.
    const bool on = Prefs::GetInt("invertXAxis", 0) == 1;
    SetInvertXAxis(on);
    SetToggle(invertXAxisToggle, on);
}

void OptionsMenu::InitInvertYAxis() {
    const bool on = Prefs::GetInt("invertYAxis", 0) == 1;
    SetInvertYAxis(on);
    SetToggle(invertYAxisToggle, on);
}

void OptionsMenu::InitFOV() {
    const float v = Prefs::HasKey("fov") ? Prefs::GetFloat("fov") : defaultFov;
    SetFOV(v);
    SetSlider(fovSlider, v);
}

void OptionsMenu::InitTargetFramerate() {
    SetTargetFramerate(Prefs::HasKey("targetframerate") ? Prefs::GetInt("targetframerate") : defaultTargetFramerate);
}

void OptionsMenu::InitDisplayMode() {
    // 1 means full screen. The default is an int field compared the same way as the stored value,
    // so the initial 0 starts windowed.
    const bool on = (Prefs::HasKey("displaymode") ? Prefs::GetInt("displaymode") : defaultDisplayMode) == 1;
    SetDisplayMode(on);
    SetToggle(displayModeToggle, on);
}

void OptionsMenu::InitVSync() {
    const bool on = Prefs::GetInt("vsync", 0) == 1;
    // Sets the engine's sync count again at each start from the preference, where 1 is on.
    SetVSync(on);
    SetToggle(vSyncToggle, on);
}

// --- Keeping the selection in view --------------------------------------------------------

void OptionsMenu::ScrollToSelected(RectTransform* target) {
    if (!target) return;
    ScrollRect* scroll = nullptr;
    // The search starts at the parent, so a ScrollRect on the target itself is not considered, and
    // it stops at the first one found.
    for (Transform* t = target->transform().parent(); t && !scroll; t = t->parent())
        scroll = t->gameObject().GetComponent<ScrollRect>();
    if (!scroll || !scroll->content || !scroll->viewport) return;
    RectTransform& content = *scroll->content;
    RectTransform& viewport = *scroll->viewport;
    const auto t = target->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    const auto v = viewport.GetWorldCorners();
    const float targetTop = t[1].y, targetBottom = t[0].y;
    // Both sets of corners are in world space, where a larger y is higher, so they can be compared
    // directly.
    const bool aboveTop = targetTop > v[1].y;
    const bool belowBottom = targetBottom < v[0].y;
    if (!aboveTop && !belowBottom) return;
    const float H = content.rect().height, h = viewport.rect().height;
    // Content no taller than the viewport has nothing to scroll, and H - h would make the
    // divisions below meaningless.
    if (H - h <= 0.f) return;
    // Distances from the content's top, in its own units.
    const float contentTop = content.rect().yMax();
    // Local coordinates remove any canvas scaling, so the distances are in the same units as H and
    // h. They come out negative below the content's top, hence the fabs that follow.
    const float topY = content.transform().InverseTransformPoint(t[1]).y - contentTop;
    const float bottomY = content.transform().InverseTransformPoint(t[0]).y - contentTop;
    // Normalized position 1 is the top and 0 the bottom. With H 1000 and h 400, a target whose top
    // is 300 down gives 1 - 300/600 = 0.5; one whose bottom is 700 down gives 1 - (700 - 400)/600
    // = 0.5. If the target sticks out at both ends, its top wins.
    float pos = aboveTop ? 1.f - std::fabs(topY) / (H - h) : 1.f - (std::fabs(bottomY) - h) / (H - h);
    // The clamp keeps a target that reaches past the content's edge from scrolling beyond either
    // end.
    scroll->SetVerticalNormalizedPosition(std::clamp(pos, 0.f, 1.f));
}

// --- The key label ------------------------------------------------------------------------

void InputActionKeyText::Awake() {
    // A label assigned beforehand is kept; otherwise the one on the same object is used.
    if (!keyTMP) keyTMP = gameObject().GetComponent<Label>();
}

void InputActionKeyText::Start() {
    InputSystem::Get().onUserChange.AddFor(this, [this](InputUser&, InputUserChange change, InputDevice* d) {
        if (change == InputUserChange::DevicePaired && d) currentDevice = d->deviceClass();
    });
}

void InputActionKeyText::OnEnable() { UpdateKey(); }

void InputActionKeyText::UpdateKey() {
    Label* label = keyTMP.get();
    if (!label || spriteName_.empty()) return;
    label->SetText(label->text() + "+" + customBeginning + "<sprite=\"" + spriteName_ + "\" name=\"" + spriteName_ +
                   "\">" + customEnd);
}

std::string InputActionKeyText::GetLatinDisplayString(const InputAction& action) {
    // An action without bindings has no binding 0 to display, so the result is empty.
    if (action.bindings().empty()) return {};
    // The two strings are paired by position and must stay the same length: a letter found at
    // index 0 becomes Q, and Б at index 30 becomes a comma.
    const std::u32string from = U"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ";
    const std::u32string to = U"QWERTYUIOP[]ASDFGHJKL;'ZXCVBNM,.";
    // Upper case first, since the table holds capitals only. Decoding to code points makes each
    // Cyrillic letter one element, where UTF-8 would use two bytes and break the search by
    // position.
    std::u32string text = Unicode::Decode(Unicode::ToUpper(action.GetBindingDisplayString(0)));
    for (char32_t& c : text)
        if (auto at = from.find(c); at != std::u32string::npos) c = to[at];
    return Unicode::Encode(text);
}

// --- Resetting a scheme's rebindings ------------------------------------------------------

void ResetDeviceBindings::ResetControlSchemeBinding() {
    if (!inputActions) return;
    // Goes through the actions of every map but removes only the overrides of the target scheme,
    // so rebindings made for other schemes survive and are saved again below.
    for (const auto& map : inputActions->actionMaps())
        for (const auto& action : map->actions()) action->RemoveBindingOverrides(targetControlScheme);
    // The rebindings left are what the next start loads.
    inputActions->SaveBindingOverridesToPrefs(OptionsMenu::kBindingsKey);
}

}  // namespace Menus
