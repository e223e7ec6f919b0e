/*
 * Assembles the main menu in code: a small 3D street with a clickable figure, and a canvas holding
 * the loading screen, the menu, the credits and the options. Widgets are created first and then
 * handed to the controller components, and button clicks call those controllers. Opening credits
 * or options hides the main menu first; the options get a callback that brings it back, while the
 * credits hold a pointer to it. The scene context runs through the whole build, carrying the
 * sockets that the loader and the font assigners need. The font pass comes last because it works
 * on labels that already exist.
 */
#include "game/scenes/MainMenuScene.h"

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionReference.h"
#include "engine/input/PlayerInput.h"
#include "engine/render/Light.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "game/frame/AsyncLoader.h"
#include "game/frame/Layers.h"
#include "game/hub/Menus.h"
#include "game/hub/OptionsMenu.h"
#include "game/hub/TMPFontAssetAssigner.h"
#include "game/scenes/kit/MenuNavigation.h"
#include "game/scenes/kit/SceneContext.h"
#include "game/scenes/kit/UiKit.h"
#include "game/scenes/pieces/LocalizationPiece.h"
#include "game/scenes/pieces/MenuPieces.h"
#include "game/scenes/pieces/ScenePieces.h"
#include "game/scenes/prefabs/ControllerPrefab.h"
#include "game/visitors/ControllerAnimations.h"
#include "game/visitors/ControllerSounds.h"

namespace Scenes {

using namespace engine;

namespace {

constexpr const char* kTable = "Menus";
const Color kInk(0.15f, 0.13f, 0.12f, 1.f);

// A stop on a quiet street: the ground, the road, a shelter and a lamp post behind the figure.
void BuildStreet() {
    // Heights and depths are chosen to meet. The pavement is centred at z -0.5 with depth 4, so it
    // ends at z 1.5, where the road (centre 4, depth 5) begins. The shelter's back wall reaches
    // 1.3 + 1.25 = 2.55, which is the underside of the roof at 2.6 - 0.05. Moving one piece means
    // moving its neighbour.
    Make("Sun").Euler({45.f, -35.f, 0.f}).With<Light>([](Light& l) {
        l.type = LightType::Directional;
        l.intensity = 1.1f;
    });
    Make("Ground").Scale({4.f, 1.f, 4.f}).Mesh(PrimitiveType::Plane).Paint({0.55f, 0.6f, 0.5f, 1.f}).Collider();
    Make("Road").At({0.f, 0.01f, 4.f}).Scale({40.f, 0.02f, 5.f}).Mesh(PrimitiveType::Cube).Paint({0.25f, 0.25f, 0.27f, 1.f});
    Make("Pavement").At({0.f, 0.05f, -0.5f}).Scale({40.f, 0.1f, 4.f}).Mesh(PrimitiveType::Cube).Paint({0.7f, 0.68f, 0.64f, 1.f});
    Make("ShelterBack").At({2.2f, 1.3f, -2.2f}).Scale({3.6f, 2.5f, 0.1f}).Mesh(PrimitiveType::Cube)
        .Paint({0.62f, 0.8f, 0.9f, 0.45f}, true);
    Make("ShelterRoof").At({2.2f, 2.6f, -1.7f}).Scale({3.8f, 0.1f, 1.2f}).Mesh(PrimitiveType::Cube).Paint({0.2f, 0.45f, 0.3f, 1.f});
    Make("Bench").At({2.2f, 0.5f, -1.8f}).Scale({2.6f, 0.1f, 0.4f}).Mesh(PrimitiveType::Cube).Paint({0.45f, 0.3f, 0.18f, 1.f});
    Make("SignPole").At({0.2f, 1.3f, -1.2f}).Scale({0.06f, 1.25f, 0.06f}).Mesh(PrimitiveType::Cylinder).Paint({0.3f, 0.3f, 0.32f, 1.f});
    Make("Sign").At({0.2f, 2.7f, -1.2f}).Scale({0.7f, 0.5f, 0.05f}).Mesh(PrimitiveType::Cube).Paint({0.1f, 0.3f, 0.6f, 1.f});
}

// Anchors the button to the middle of the left edge, so y counts from mid-height and the column
// stays centred at any screen height. Callers step y by 80 against a height of 66, which leaves
// gaps of 14. The caption is a key into the Menus table, not the text itself.
Button* MenuButton(Transform* parent, const char* name, const char* key, float y) {
    auto b = MakeUi(name, parent).Anchor(AnchorPreset::Left, {0.f, 0.5f}, {80.f, y}, {320.f, 66.f});
    return CaptionedButton(b, Color(0.96f, 0.94f, 0.88f, 0.92f), {kTable, key},
                           {.text = {.size = 30.f, .color = kInk}, .inset = 4.f});
}

}  // namespace

MainMenuParts BuildMainMenuScene() {
    MainMenuParts parts;
    // Shared by the builders below and read again near the end, for the loader's persistence
    // socket and the font assigners' localization socket, so localization is built into it first.
    SceneContext ctx;
    BuildScope scope;
    BuildLocalization(ctx);
    // A world that already has an event system, even an inactive one, keeps it; a second one would
    // compete for the same input.
    if (!FindObjectOfType<EventSystem>(true)) Make("EventSystem").Add<EventSystem>();
    Transform* root = BuildHudCanvas(ctx);

    BuildStreet();
    auto camera = Make("Main Camera").Tag("MainCamera").At({-1.2f, 1.7f, 3.6f}).LookAt({0.6f, 1.1f, -0.6f});
    camera.Add<Camera>([](Camera& c) { c.backgroundColor = Color(0.55f, 0.72f, 0.9f, 1.f); });

    // The inspector waits at the stop, turned to the player.
    InspectorHandle figure = BuildInspectorFigure();
    // The height 0.1 is the top of the pavement (0.05 plus half of 0.1), so the figure stands on
    // it rather than in it.
    figure.root->transform().SetPosition({1.1f, 0.1f, -0.6f});
    figure.root->transform().SetRotation(Quat::Euler(0.f, -20.f, 0.f));
    parts.figure = figure.root->AddComponent<Menus::MainMenuController>();
    parts.figure->mainCam = camera.go()->GetComponent<Camera>();
    // Restricts the controller's mask to the inspector layer instead of every collider in the
    // scene.
    parts.figure->layerMask = LayerMask(Layers::kInspectorMask);
    parts.figure->controllerAnimations = figure.animations;
    parts.figure->controllerSounds = figure.sounds;
    parts.figure->animator = figure.animator;
    parts.figure->clickCooldown = 0.4f;
    parts.figure->clicksToFall = 3;
    auto controls = InputActionAsset::Load("controls");
    // The player's hold on the controls: the menus hear every device through them.
    auto* playerInput = Make("PlayerInput").Add<PlayerInput>();
    // Switched off while the asset and the scheme are set, so that the enabling step below finds
    // both in place instead of starting without actions.
    playerInput->SetEnabled(false);
    playerInput->actions = controls;
    playerInput->defaultControlScheme = "Keyboard&Mouse";
    playerInput->SetEnabled(true);
    // Made from the same asset instance that PlayerInput holds, as is the credits' cancel action
    // further down. A separately loaded copy would not share its enabled state.
    parts.figure->mainInteraction = InputActionReference::Create(controls, "Player/InteractionMain");

    // The loading screen the play button shows.
    auto loading = MakeUi("LoadingScreen", root).Fill().Active(false);
    loading.AddImage(Color(0.05f, 0.06f, 0.1f, 1.f));
    LocalizedLabel(MakeUi("Caption", loading.go()).Anchor(AnchorPreset::Center, {0.f, 40.f}, {600.f, 60.f}),
                   {kTable, "Loading"}, {.size = 40.f});
    auto bar = MakeUi("Bar", loading.go()).Anchor(AnchorPreset::Center, {0.f, -30.f}, {600.f, 24.f});
    bar.AddImage(Color(0.2f, 0.2f, 0.25f, 1.f));
    // Inset by 3 on each side, so the bar's dark image shows as a frame around the fill.
    auto fill = MakeUi("Fill", bar.go()).Fill(3.f);
    fill.AddImage(Color(0.3f, 0.65f, 0.35f, 1.f));
    auto* slider = bar.Add<Slider>();
    slider->fillRect = fill.rect();
    // The slider only displays progress; the player must not be able to drag it.
    slider->SetInteractable(false);

    // The menu down the left side.
    auto panel = MakeUi("MainMenuPanel", root).Fill();
    LocalizedLabel(MakeUi("Title", panel.go()).Anchor(AnchorPreset::TopLeft, {0.f, 1.f}, {80.f, -60.f}, {520.f, 110.f}),
                   {kTable, "GameTitle"}, {.size = 84.f, .anchor = TextAnchor::MiddleLeft, .color = Color::white()});
    parts.play = MenuButton(&panel.transform(), "PlayButton", "Play", 90.f);
    parts.optionsButton = MenuButton(&panel.transform(), "OptionsButton", "Options", 10.f);
    parts.creditsButton = MenuButton(&panel.transform(), "CreditsButton", "Credits", -70.f);
    parts.quit = MenuButton(&panel.transform(), "QuitButton", "Quit", -150.f);
    // The list runs from top to bottom as the buttons stand on screen, y 90 down to -150. A new
    // button belongs at its place here and in the selection list below.
    BuildMenu(nullptr, {parts.play, parts.optionsButton, parts.creditsButton, parts.quit});
    ShowSelection({parts.play, parts.optionsButton, parts.creditsButton, parts.quit});

    auto* loader = Make("AsyncLoader").Add<Utils::AsyncLoader>();
    // The loader gets both roots, the loading screen and the menu panel, so it can swap one for
    // the other when a game starts.
    loader->loadingScreen = loading.go();
    loader->menuScreen = panel.go();
    loader->loadingSlider = slider;
    loader->dataPersistanceManagerSocket = ctx.dataPersistanceManagerSocket;

    auto* menu = Make("MainMenu").Add<Menus::MainMenu>();
    parts.menu = menu;
    menu->mainMenuPanel = panel.go();
    menu->firstItem = &parts.play->gameObject();
    menu->asyncLoader = loader;
    parts.play->onClick.Add(menu, &Menus::MainMenu::TryStartGame);
    parts.quit->onClick.Add(menu, &Menus::MainMenu::ExitGame);

    // The credits: a long text that scrolls up by itself.
    PanelLook look;
    look.cardSize = {760.f, 600.f};
    look.closeName = "BackButton";
    Panel creditsPanel = BuildPanel(root, "CreditsPanel", {kTable, "Credits"}, {kTable, "Back"}, {}, look);
    // A fixed tall page behind a clipped window: the scroll runs over its whole height.
    auto viewport = MakeUi("Viewport", creditsPanel.card).Rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0.f, 0.f}, {-60.f, -170.f});
    // Fully transparent, but still a graphic, which gives the pointer something to hit over the
    // whole window.
    viewport.AddImage(Color(1.f, 1.f, 1.f, 0.f));
    viewport.Add<RectMask2D>();
    auto page = MakeUi("Content", viewport.go()).Anchor(AnchorPreset::StretchTop, {0.5f, 1.f}, {0.f, 0.f}, {0.f, 1000.f});
    // The text ignores the pointer, so a drag or wheel over it reaches the scroll view's window
    // behind it.
    LocalizedLabel(MakeUi("Label", page.go()).Fill(10.f), {kTable, "CreditsText"},
                   {.size = 28.f, .anchor = TextAnchor::UpperCenter, .color = kInk})
        ->raycastTarget = false;
    auto* scroll = viewport.Add<ScrollRect>();
    scroll->content = page.rect();
    scroll->viewport = viewport.rect();
    scroll->horizontal = false;
    auto* credits = Make("Credits").Add<Menus::Credits>();
    parts.credits = credits;
    parts.creditsBack = creditsPanel.close;
    ShowSelection({creditsPanel.close});
    credits->creditsPanel = creditsPanel.root;
    credits->firstItem = &creditsPanel.close->gameObject();
    credits->scrollRect = scroll;
    credits->mainMenu = menu;
    credits->exitActions.push_back(InputActionReference::Create(controls, "UI/Cancel"));
    creditsPanel.close->onClick.Add(credits, &Menus::Credits::DeactivateCredits);
    // The click handlers capture these handles rather than raw pointers and test them on use, so a
    // click after one of the objects is destroyed skips that step.
    Ref<Menus::MainMenu> m(menu);
    Ref<Menus::Credits> c(credits);
    parts.creditsButton->onClick.Add([m, c] {
        if (auto* x = m.get()) x->DeactivateMainMenu();
        if (auto* x = c.get()) x->ActivateCredits();
    });
    // Hidden only after the panel and its controller are fully wired; ActivateCredits is what the
    // credits button calls later.
    creditsPanel.root->SetActive(false);

    OptionsPiece options = BuildOptionsMenu(ctx, root, [m] {
        if (auto* x = m.get()) x->ActivateMainMenu();
    });
    parts.options = options.menu;
    Ref<Menus::OptionsMenu> o(options.menu);
    parts.optionsButton->onClick.Add([m, o] {
        if (auto* x = m.get()) x->DeactivateMainMenu();
        if (auto* x = o.get()) x->ActivateOptionsMenu();
    });

    // Every text of the menu gets the font its language needs.
    for (GameObject* g : {panel.go(), creditsPanel.root, loading.go()})
        for (Label* label : g->GetComponentsInChildren<Label>(true)) {
            // The search includes inactive objects, which matters because the credits panel and
            // the loading screen are both switched off by now.
            auto* fonts = label->gameObject().AddComponent<Utils::TMPFontAssetAssigner>();
            fonts->localizationManagerSocket = ctx.localizationManagerSocket;
            fonts->textComponent = label;
            // One font name serves all three languages, so changing it here changes it for each of
            // them.
            fonts->chineseFontAsset = fonts->japaneseFontAsset = fonts->koreanFontAsset = "WenQuanYiMicroHei";
        }
    return parts;
}

}  // namespace Scenes
