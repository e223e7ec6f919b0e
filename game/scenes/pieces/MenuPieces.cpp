/*
 * Builds the options panel with its four tabbed sections, the rows that rebind keys, and the sound
 * and music switches. Small helpers make a row and the control inside it; BuildOptionsMenu stores
 * these in the fields of Menus::OptionsMenu and connects their events to its setters, so the
 * values live there and not here. Controls are also collected per section, and those lists become
 * the paths for keys and pads once all rows exist. Tabs, sections and lists share one index order:
 * General, Controls, Graphics, Audio. The panel is handed back hidden.
 */
#include "game/scenes/pieces/MenuPieces.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionRebindingOperation.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Prefs.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/platform/Screen.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/hub/Menus.h"
#include "game/hub/OptionsMenu.h"
#include "game/hub/TMPFontAssetAssigner.h"
#include "game/scenes/kit/MenuNavigation.h"
#include "game/scenes/kit/SceneContext.h"
#include "game/scenes/kit/UiKit.h"

namespace Scenes {

using engine::AnchorPreset;
using engine::Color;
using engine::MakeUi;
using engine::Vector2;

namespace {

constexpr const char* kTable = "Menus";
// Picks the binding a row shows and changes, and is also the scheme the reset button restores, so
// both work on the same group.
constexpr const char* kKeyboardScheme = "Keyboard&Mouse";
const Color kInk(0.15f, 0.13f, 0.12f, 1.f);
const Color kButton(0.86f, 0.8f, 0.7f, 1.f);
const Color kAccent(0.25f, 0.55f, 0.3f, 1.f);

// The actions a player may give other keys, in the order the rows show them.
constexpr const char* kRebindable[] = {"Player/Proceed",       "Player/InteractionAdditional", "Player/Fight",
                                       "Player/SkipFight",     "Player/StopAnnoyance",         "Player/TakeTravelPass",
                                       "Player/ActivateConsumable"};

// The index of the action's first binding to a key of its own (the mouse buttons stay).
int KeyboardBinding(const engine::InputAction& action) {
    const auto& bindings = action.bindings();
    // Composites and their parts are passed over, since neither is a single key for the whole
    // action. The rfind at position 0 is a test for a prefix: a path such as "<Keyboard>/f"
    // passes, "<Mouse>/leftButton" does not.
    for (std::size_t i = 0; i < bindings.size(); ++i)
        if (!bindings[i].isComposite && !bindings[i].isPartOfComposite && bindings[i].InGroup(kKeyboardScheme) &&
            bindings[i].path.rfind("<Keyboard>", 0) == 0)
            return static_cast<int>(i);
    // No keyboard binding of its own; both callers test for a negative index before using it.
    return -1;
}

std::shared_ptr<engine::InputActionAsset> Controls() { return engine::InputActionAsset::Load("controls"); }

// A row of a section: its caption at the left; the control goes into the returned right part.
engine::GameObject* Row(engine::GameObject* list, const std::string& name, const std::string& captionKey) {
    // The object's name and the caption key are separate, because the key rows use a caption key
    // with a prefix. The key is looked up in the Menus table.
    auto row = MakeUi(name, list).Anchor(AnchorPreset::Top, {0.f, 0.f}, {760.f, 56.f});
    row.go()->GetOrAddComponent<engine::RectTransform>();
    LocalizedLabel(MakeUi("Caption", row.go()).Rect({0, 0}, {0.45f, 1}, {0, 0.5f}, {12.f, 0.f}, {-12.f, 0.f}),
                   {kTable, captionKey}, {.size = 26.f, .anchor = engine::TextAnchor::MiddleLeft, .color = kInk})
        ->raycastTarget = false;
    // The control gets the right 55 percent of the row: 418 of 760 units, less 12, so 406 wide and
    // 46 high.
    return MakeUi("Control", row.go()).Rect({0.45f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-12.f, -10.f}).go();
}

struct SliderParts {
    engine::Slider* slider;
    engine::Label* value;
};
// The track takes the left 78 percent and the value text the last 20, with a small gap between.
// The text is left empty here; the caller passes the label on to the options menu.
SliderParts SliderIn(engine::GameObject* at, float min, float max) {
    auto track = MakeUi("Slider", at).Rect({0, 0}, {0.78f, 1}, {0, 0.5f}, {0.f, 0.f}, {0.f, -14.f});
    track.AddImage(Color(0.72f, 0.66f, 0.58f, 1.f));
    auto fill = MakeUi("Fill", track.go()).Fill();
    fill.AddImage(kAccent)->raycastTarget = false;
    // Anchored to the full height of the track with 16 added, so the handle stands out 8 units
    // above and below it.
    auto handle = MakeUi("Handle", track.go()).Rect({0, 0}, {0, 1}, {0.5f, 0.5f}, {0.f, 0.f}, {18.f, 16.f});
    handle.AddImage(Color(0.3f, 0.25f, 0.2f, 1.f))->raycastTarget = false;
    auto* slider = track.Add<engine::Slider>();
    slider->fillRect = fill.rect();
    slider->handleRect = handle.rect();
    // No listener is attached yet, as callers add theirs after this returns, so a value moved by
    // the new range reaches no setter.
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    engine::Label* value = MakeUi("Value", at)
                               .Rect({0.8f, 0}, {1, 1}, {0, 0.5f}, {0.f, 0.f}, {0.f, 0.f})
                               .AddLabel("", 24.f, engine::TextAnchor::MiddleRight);
    value->color = kInk;
    value->raycastTarget = false;
    return {slider, value};
}

// The box takes the click, because the mark inside it is no raycast target. The mark is the
// toggle's graphic, the part that stands for its state.
engine::Toggle* ToggleIn(engine::GameObject* at) {
    auto box = MakeUi("Toggle", at).Anchor(AnchorPreset::Left, {0.5f, 0.5f}, {20.f, 0.f}, {40.f, 40.f});
    box.AddImage(Color(0.72f, 0.66f, 0.58f, 1.f));
    auto mark = MakeUi("Checkmark", box.go()).Fill(8.f);
    engine::Image* markImage = mark.AddImage(kAccent);
    markImage->raycastTarget = false;
    auto* toggle = box.Add<engine::Toggle>();
    toggle->graphic = markImage;
    return toggle;
}

// A button that shows a value and steps it on.
engine::Button* ValueButton(engine::GameObject* at, engine::Label*& value) {
    // The label comes back through the reference parameter, overwriting what was there; the caller
    // attaches the click that steps the value.
    auto b = MakeUi("Button", at).Fill();
    b.AddImage(kButton);
    engine::Button* button = b.AddButton();
    value = MakeUi("Value", b.go()).Fill(4.f).AddLabel("", 24.f, engine::TextAnchor::MiddleCenter);
    value->color = kInk;
    value->raycastTarget = false;
    return button;
}

engine::Button* TextButton(engine::UiBuilder ui, const std::string& key, const Color& background = kButton) {
    return CaptionedButton(ui, background, {kTable, key}, {.text = {.size = 26.f, .color = kInk}, .inset = 4.f});
}

// A section: a scrolling list of rows, hidden until its tab is chosen.
ListView Section(engine::GameObject* card, const std::string& name) {
    // In the 900 by 640 card this leaves a list of 840 by 400, centred 30 below the middle: 150
    // units stay free above for the title and tabs, 90 below for the back button.
    auto area = MakeUi(name, card).Rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0.f, -30.f}, {-60.f, -240.f});
    ListView list = BuildListView(area);
    return list;
}

}  // namespace

// Changes only the selected and highlighted colours of each control and leaves its other states
// alone. Null entries are allowed.
void ShowSelection(const std::vector<engine::Selectable*>& items) {
    for (engine::Selectable* s : items) {
        if (!s) continue;
        s->colors.selectedColor = Color(0.55f, 0.78f, 1.f, 1.f);
        s->colors.highlightedColor = Color(0.8f, 0.9f, 1.f, 1.f);
    }
}

// --- Rebinding ----------------------------------------------------------------------------

void RebindKeyButton::ShowKey() {
    // Without a label, an asset, an action or a keyboard binding the text stays as it was.
    engine::Label* label = keyLabel.get();
    auto asset = Controls();
    engine::InputAction* action = asset ? asset->FindAction(actionPath) : nullptr;
    if (!label || !action) return;
    const int index = KeyboardBinding(*action);
    if (index >= 0) label->SetText(action->GetBindingDisplayString(index));
}

void RebindKeyButton::Rebind() {
    // A rebind is already waiting for a key; a further click must not start a second one.
    if (operation_) return;
    auto asset = Controls();
    engine::InputAction* action = asset ? asset->FindAction(actionPath) : nullptr;
    if (!action) return;
    const int index = KeyboardBinding(*action);
    if (index < 0) return;
    // Shown while waiting for a key; done replaces it through ShowKey.
    if (engine::Label* label = keyLabel.get()) label->SetText("...");
    // The row may be destroyed before a key is pressed, so the callback holds a Ref to it. The
    // asset is captured as a shared pointer, which keeps it alive until the overrides are saved.
    engine::Ref<RebindKeyButton> self(this);
    // Serves completion and cancelling alike: it stores the overrides as they then stand, clears
    // operation_ so that the row can be clicked again, and shows the current key.
    auto done = [self, asset](engine::InputActionRebindingOperation&) {
        if (asset) asset->SaveBindingOverridesToPrefs(Menus::OptionsMenu::kBindingsKey);
        if (RebindKeyButton* b = self.get()) {
            b->operation_.reset();
            b->ShowKey();
        }
    };
    // The index limits the change to this one binding; other bindings of the same action, such as
    // a mouse button, keep theirs.
    operation_ = action->PerformInteractiveRebinding(index);
    // Only keyboard controls are accepted. Escape cancels, so it cannot be assigned to an action
    // here.
    operation_->WithControlsHavingToMatchPath("<Keyboard>")
        .WithCancelingThrough("<Keyboard>/escape")
        .OnComplete(done)
        .OnCancel(done)
        .Start();
}

void RebindKeyButton::OnDestroy() {
    // A rebind still waiting when the row goes is cancelled, so that it does not go on listening
    // for a key.
    if (operation_) operation_->Cancel();
    operation_.reset();
}

// --- The options panel --------------------------------------------------------------------

OptionsPiece BuildOptionsMenu(SceneContext& ctx, engine::Transform* parent, std::function<void()> onBack) {
    // The camera and hand controllers of the returned menu are not set here; a caller that has
    // them assigns them afterwards, as the pause panel does. An empty onBack is allowed.
    OptionsPiece p;
    PanelLook look;
    look.cardSize = {900.f, 640.f};
    look.closeName = "BackButton";
    Panel panel = BuildPanel(parent, "OptionsPanel", {kTable, "Options"}, {kTable, "Back"}, {}, look);
    p.panel = panel.root;
    p.back = panel.close;
    engine::GameObject* card = panel.card;

    // The tabs across the top.
    const char* tabKeys[] = {"General", "Controls", "Graphics", "Audio"};
    // Tab centres lie at -300, -100, 100 and 300; with a width of 190 the gaps are 10. The key
    // serves as caption and, with "Tab" added, as object name. The order must match the arrays and
    // the index tests further down.
    for (int i = 0; i < 4; ++i) {
        auto tab = MakeUi(std::string(tabKeys[i]) + "Tab", card)
                       .Anchor(AnchorPreset::Top, {-300.f + 200.f * static_cast<float>(i), -74.f}, {190.f, 48.f});
        p.tabs.push_back(TextButton(tab, tabKeys[i]));
    }
    ListView general = Section(card, "GeneralSection");
    ListView controls = Section(card, "ControlsSection");
    ListView graphics = Section(card, "GraphicsSection");
    ListView audio = Section(card, "AudioSection");

    // On an object of its own that is always active: it applies the stored options at the start
    // even where its panel starts hidden inside another (the pause panel).
    auto* menu = engine::Make("OptionsMenu").Add<Menus::OptionsMenu>();
    p.menu = menu;
    menu->optionsPanel = panel.root;
    menu->audioMixer = engine::AudioMixer::Load("audio/mixer");
    menu->localizationManagerSocket = ctx.localizationManagerSocket;
    menu->inputActions = Controls();
    // Until one is chosen here, the language already in use.
    menu->defaultLocale = engine::Prefs::GetInt("LocaleKey", 0);
    menu->generalSectionPanel = general.root;
    menu->controlsSectionPanel = controls.root;
    menu->graphicsSectionPanel = graphics.root;
    menu->audioSectionPanel = audio.root;
    menu->generalSectionNameKey = "General";
    menu->controlsSectionNameKey = "Controls";
    menu->graphicsSectionNameKey = "Graphics";
    menu->audioSectionNameKey = "Audio";

    // Filled in the order the rows are made, which becomes the order of moving through each
    // section.
    std::vector<engine::Selectable*> generalLine, controlsLine, graphicsLine, audioLine;
    using engine::Ref;
    // The menu is not part of the panel's hierarchy, so the click handlers below hold this Ref and
    // check it before use.
    Ref<Menus::OptionsMenu> m(menu);

    // General.
    {
        engine::Label* value = nullptr;
        p.localeButton = ValueButton(Row(general.content, "Language", "Language"), value);
        menu->localeValue = value;
        // Steps to the next language and wraps round: with three locales, index 2 gives (2 + 1) %
        // 3 = 0. The test for n also keeps the modulo from dividing by zero.
        p.localeButton->onClick.Add([m] {
            Menus::OptionsMenu* o = m.get();
            const int n = static_cast<int>(engine::LocalizationSettings::Instance().availableLocales().size());
            if (o && n > 0) o->SetLocale((o->CurrentLocale() + 1) % n);
        });
        generalLine.push_back(p.localeButton);
        auto look = SliderIn(Row(general.content, "LookSensitivity", "LookSensitivity"), 0.1f, 5.f);
        menu->lookSensitivitySlider = look.slider;
        menu->lookSensitivityValue = look.value;
        look.slider->onValueChanged.Add(menu, &Menus::OptionsMenu::SetLookSensitivity);
        generalLine.push_back(look.slider);
        // The hand cursor's own speed, as the scenes give it, is the default.
        menu->defaultInteractSensitivity = 1.f / engine::InputSystem::Get().settings().mouseAxisScale;
        auto hand = SliderIn(Row(general.content, "InteractSensitivity", "InteractSensitivity"), 1.f,
                             3.f * menu->defaultInteractSensitivity);
        menu->interactSensitivitySlider = hand.slider;
        menu->interactSensitivityValue = hand.value;
        hand.slider->onValueChanged.Add(menu, &Menus::OptionsMenu::SetInteractSensitivity);
        generalLine.push_back(hand.slider);
        // Pairs each key with the menu field that receives its toggle. The loop has to run before
        // the listeners are added below, since those lines read the fields it fills.
        const std::pair<const char*, Ref<engine::Toggle> Menus::OptionsMenu::*> toggles[] = {
            {"Screenshake", &Menus::OptionsMenu::screenshakeToggle},
            {"ExitWarnings", &Menus::OptionsMenu::exitWarningsToggle},
            {"InvertXAxis", &Menus::OptionsMenu::invertXAxisToggle},
            {"InvertYAxis", &Menus::OptionsMenu::invertYAxisToggle},
        };
        for (const auto& [key, field] : toggles) {
            engine::Toggle* t = ToggleIn(Row(general.content, key, key));
            menu->*field = t;
            generalLine.push_back(t);
        }
        menu->screenshakeToggle->onValueChanged.Add(menu, &Menus::OptionsMenu::SetScreenshake);
        menu->exitWarningsToggle->onValueChanged.Add(menu, &Menus::OptionsMenu::SetExitWarnings);
        menu->invertXAxisToggle->onValueChanged.Add(menu, &Menus::OptionsMenu::SetInvertXAxis);
        menu->invertYAxisToggle->onValueChanged.Add(menu, &Menus::OptionsMenu::SetInvertYAxis);
    }
    // Controls: a row per rebindable key, then the reset.
    {
        for (const char* path : kRebindable) {
            // Takes the part after the slash: "Player/Fight" gives a row named "Fight" with the
            // caption key "KeyFight". A new entry in kRebindable therefore needs a matching key in
            // the Menus table.
            const std::string action = std::string(path).substr(std::string(path).find('/') + 1);
            engine::Label* value = nullptr;
            engine::Button* button = ValueButton(Row(controls.content, action, "Key" + action), value);
            // The key text and the rebind component share one label, the value on the button.
            auto* keyText = button->gameObject().AddComponent<Menus::InputActionKeyText>();
            keyText->keyTMP = value;
            auto* rebind = button->gameObject().AddComponent<RebindKeyButton>();
            rebind->actionPath = path;
            rebind->keyLabel = value;
            button->onClick.Add(rebind, &RebindKeyButton::Rebind);
            p.rebinds.push_back(rebind);
            controlsLine.push_back(button);
        }
        auto reset = MakeUi("ResetKeys", controls.content).Anchor(AnchorPreset::Top, {0.f, 0.f}, {760.f, 56.f});
        p.resetKeysButton = TextButton(reset, "ResetKeys");
        p.resetKeys = reset.Add<Menus::ResetDeviceBindings>();
        p.resetKeys->inputActions = Controls();
        p.resetKeys->targetControlScheme = kKeyboardScheme;
        // Resetting changes the bindings, not the labels, so each row is asked to show its key
        // again afterwards.
        p.resetKeysButton->onClick.Add([reset = Ref<Menus::ResetDeviceBindings>(p.resetKeys), rows = p.rebinds] {
            if (auto* r = reset.get()) r->ResetControlSchemeBinding();
            for (RebindKeyButton* b : rows) b->ShowKey();
        });
        controlsLine.push_back(p.resetKeysButton);
    }
    // Graphics.
    {
        engine::Label* value = nullptr;
        p.resolutionButton = ValueButton(Row(graphics.content, "Resolution", "Resolution"), value);
        menu->resolutionValue = value;
        p.resolutionButton->onClick.Add([m] {
            Menus::OptionsMenu* o = m.get();
            // A menu that is gone and an empty list of resolutions both give 0, and the click then
            // does nothing.
            const int n = o ? static_cast<int>(o->resolutions.size()) : 0;
            if (n > 0) o->SetResolution((o->CurrentResolution() + 1) % n);
        });
        graphicsLine.push_back(p.resolutionButton);
        menu->displayModeToggle = ToggleIn(Row(graphics.content, "FullScreen", "FullScreen"));
        menu->displayModeToggle->onValueChanged.Add(menu, &Menus::OptionsMenu::SetDisplayMode);
        graphicsLine.push_back(menu->displayModeToggle.get());
        menu->vSyncToggle = ToggleIn(Row(graphics.content, "VSync", "VSync"));
        menu->vSyncToggle->onValueChanged.Add(menu, &Menus::OptionsMenu::SetVSync);
        graphicsLine.push_back(menu->vSyncToggle.get());
        auto fov = SliderIn(Row(graphics.content, "FieldOfView", "FieldOfView"), 50.f, 90.f);
        menu->fovSlider = fov.slider;
        menu->fovValue = fov.value;
        fov.slider->onValueChanged.Add(menu, &Menus::OptionsMenu::SetFOV);
        graphicsLine.push_back(fov.slider);
        engine::Label* rate = nullptr;
        engine::Button* rateButton = ValueButton(Row(graphics.content, "FrameRate", "FrameRate"), rate);
        menu->targetFramerateValue = rate;
        menu->defaultTargetFramerate = 1;
        // Steps through positions in TargetFramerates(), not through rates: in a list of four,
        // position 3 is followed by 0.
        rateButton->onClick.Add([m] {
            Menus::OptionsMenu* o = m.get();
            const int n = static_cast<int>(Menus::OptionsMenu::TargetFramerates().size());
            if (o) o->SetTargetFramerate((o->CurrentTargetFramerate() + 1) % n);
        });
        graphicsLine.push_back(rateButton);
    }
    // Audio.
    {
        // The order matters: the parts are collected in it and then assigned by position, 0 for
        // master, 1 for music and 2 for effects.
        const std::pair<const char*, void (Menus::OptionsMenu::*)(float)> volumes[] = {
            {"MasterVolume", &Menus::OptionsMenu::SetMasterVolume},
            {"MusicVolume", &Menus::OptionsMenu::SetMusicVolume},
            {"SfxVolume", &Menus::OptionsMenu::SetSFXVolume},
        };
        std::vector<SliderParts> parts;
        for (const auto& [key, set] : volumes) {
            // The range starts just above zero, so the slider never hands a volume of exactly 0 to
            // the setters.
            SliderParts s = SliderIn(Row(audio.content, key, key), 0.0001f, 1.f);
            s.slider->onValueChanged.Add(menu, set);
            audioLine.push_back(s.slider);
            parts.push_back(s);
        }
        menu->masterVolumeSlider = parts[0].slider;
        menu->masterVolumeValue = parts[0].value;
        menu->musicVolumeSlider = parts[1].slider;
        menu->musicVolumeValue = parts[1].value;
        menu->sfxVolumeSlider = parts[2].slider;
        menu->sfxVolumeValue = parts[2].value;
    }

    // Keys and pads: the tabs side by side, each leading down into its section, whose last
    // control leads to the back button.
    const std::vector<engine::Selectable*>* lines[] = {&generalLine, &controlsLine, &graphicsLine, &audioLine};
    engine::GameObject* sections[] = {general.root, controls.root, graphics.root, audio.root};
    // Each pass links one tab, its section's controls and the back button into a line. The back
    // button is in all four lines, so its way up has to be settled separately below.
    for (int i = 0; i < 4; ++i) {
        std::vector<engine::Selectable*> line{p.tabs[static_cast<std::size_t>(i)]};
        line.insert(line.end(), lines[i]->begin(), lines[i]->end());
        line.push_back(p.back);
        BuildMenu(nullptr, line);
        ShowSelection(line);
    }
    // Runs after every BuildMenu call, so that its links are the ones that remain. Only up, left
    // and right are replaced; the way down into the section stays as BuildMenu left it. The row of
    // tabs does not wrap: the first has nothing at its left, the last nothing at its right.
    for (int i = 0; i < 4; ++i) {
        engine::Button* tab = p.tabs[static_cast<std::size_t>(i)];
        engine::Navigation nav = tab->navigation();
        nav.selectOnUp = nullptr;
        nav.selectOnLeft = i > 0 ? p.tabs[static_cast<std::size_t>(i - 1)] : nullptr;
        nav.selectOnRight = i < 3 ? p.tabs[static_cast<std::size_t>(i + 1)] : nullptr;
        tab->SetNavigation(nav);
        // In a section without controls the tab itself stands in as the last stop.
        engine::Selectable* last = lines[i]->empty() ? static_cast<engine::Selectable*>(tab) : lines[i]->back();
        engine::GameObject* section = sections[i];
        tab->onClick.Add([m, i, back = Ref<engine::Button>(p.back), last = Ref<engine::Selectable>(last)] {
            Menus::OptionsMenu* o = m.get();
            if (!o) return;
            if (i == 0) o->TurnOnGeneralSection();
            else if (i == 1) o->TurnOnControlsSection();
            else if (i == 2) o->TurnOnGraphicsSection();
            else o->TurnOnAudioSection();
            // The one back button serves all sections, so each tab click points its way up to the
            // last control of the section now shown.
            if (engine::Button* b = back.get()) {
                engine::Navigation nav = b->navigation();
                nav.selectOnUp = last.get();
                b->SetNavigation(nav);
            }
        });
        (void)section;
    }
    {
        // Before any tab is clicked, up from the back button leads to the end of General, which is
        // the InvertYAxis toggle.
        engine::Navigation nav = p.back->navigation();
        nav.selectOnUp = generalLine.empty() ? nullptr : generalLine.back();
        p.back->SetNavigation(nav);
    }
    menu->firstItem = &p.tabs[0]->gameObject();
    // The panel is closed before onBack runs. The test is needed because calling an empty
    // std::function throws; the pause panel passes an empty one.
    p.back->onClick.Add([m, onBack] {
        if (auto* o = m.get()) o->DeactivateOptionsMenu();
        if (onBack) onBack();
    });
    // The title and captions get the font their language needs.
    for (engine::Label* label : panel.root->GetComponentsInChildren<engine::Label>(true)) {
        // Done once all rows exist, and with inactive children included, so labels in hidden
        // sections are covered too. A label added to the panel later would need its own assigner.
        auto* fonts = label->gameObject().AddComponent<Utils::TMPFontAssetAssigner>();
        fonts->localizationManagerSocket = ctx.localizationManagerSocket;
        fonts->textComponent = label;
        fonts->chineseFontAsset = fonts->japaneseFontAsset = fonts->koreanFontAsset = "WenQuanYiMicroHei";
    }
    // Comes last; the panel stays hidden until the options menu is activated.
    panel.root->SetActive(false);
    return p;
}

// --- The audio switches -------------------------------------------------------------------

Menus::AudioSettingsUI* BuildAudioSwitches(engine::Transform* parent, float y) {
    auto row = MakeUi("AudioSettings", parent).Anchor(AnchorPreset::Center, {0.f, y}, {420.f, 56.f});
    auto* audio = row.Add<Menus::AudioSettingsUI>();
    // The pointers to members let one loop build both switches: each entry names the two fields to
    // fill and the method its click calls.
    struct Switch {
        const char* name;
        const char *on, *off;
        engine::Ref<engine::GameObject> Menus::AudioSettingsUI::*onImage;
        engine::Ref<engine::GameObject> Menus::AudioSettingsUI::*offImage;
        void (Menus::AudioSettingsUI::*toggle)();
        float x;
    };
    const Switch switches[] = {
        {"SoundButton", "SoundOn", "SoundOff", &Menus::AudioSettingsUI::soundOnImage,
         &Menus::AudioSettingsUI::soundOffImage, &Menus::AudioSettingsUI::ToggleSound, -105.f},
        {"MusicButton", "MusicOn", "MusicOff", &Menus::AudioSettingsUI::musicOnImage,
         &Menus::AudioSettingsUI::musicOffImage, &Menus::AudioSettingsUI::ToggleMusic, 105.f},
    };
    // Centres at -105 and 105 with a width of 200 leave a gap of 10 and fit the row of 420.
    for (const Switch& s : switches) {
        auto b = MakeUi(s.name, row.go()).Anchor(AnchorPreset::Center, {s.x, 0.f}, {200.f, 56.f});
        b.AddImage(Color(1.f, 1.f, 1.f, 0.85f));
        b.AddButton()->onClick.Add(audio, s.toggle);
        // Both captions are made on the same button and their objects are stored in the two image
        // fields; this code does not choose which one shows.
        audio->*(s.onImage) = &Caption(&b.transform(), {kTable, s.on}, {.text = {.size = 24.f, .color = kInk},
                                                                         .name = "On"})
                                  ->gameObject();
        audio->*(s.offImage) = &Caption(&b.transform(), {kTable, s.off}, {.text = {.size = 24.f, .color = kInk},
                                                                           .name = "Off"})
                                   ->gameObject();
    }
    // The component sits on the row that holds both buttons, so a caller can find them among its
    // children, as the pause panel does for its navigation.
    return audio;
}

}  // namespace Scenes
