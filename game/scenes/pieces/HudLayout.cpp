/*
 * Finishes a HUD that other pieces have already built. DressHud reads the UIManager, the
 * interaction ray and the pause menu from the SceneContext, and skips the steps whose object is
 * null. It gives the buttons captions, places the aim, adds the day and the pause button, then
 * fills the pause panel and binds the pause key. Most builders first test for what they would add,
 * a filled field or a named child, so a second run adds no duplicates. Controls of the pause panel
 * are gathered in one list, which sets the order for keys and pads.
 */
#include "game/scenes/pieces/HudLayout.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputActionAsset.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/AsyncLoader.h"
#include "game/hub/Menus.h"
#include "game/hub/ModalWindowSelection.h"
#include "game/hub/OptionsMenu.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/PlayerController.h"
#include "game/player/UIManager.h"
#include "game/scenes/kit/MenuNavigation.h"
#include "game/scenes/kit/SceneContext.h"
#include "game/scenes/kit/UiKit.h"
#include "game/scenes/pieces/MenuPieces.h"
#include "game/scenes/pieces/PauseBinding.h"

namespace Scenes {

namespace {

using engine::AnchorPreset;
using engine::Color;
using engine::Vector2;

constexpr const char* kTable = "Hud";
const Color kInk(0.08f, 0.08f, 0.1f, 1.f);

// A caption of the HUD's string table on a HUD button.
CaptionLook ButtonCaption(float size) { return {.text = {.size = size, .color = kInk}, .inset = 6.f}; }

// The button object's own name is the key into the Hud table, so renaming a button object changes
// which text it looks up. Null buttons are skipped, and so is one that already has a child named
// Caption.
void CaptionButtons(Player::UIManager& hud) {
    for (engine::Button* b : {hud.interactButton.get(), hud.kickButton.get(), hud.grabButton.get(),
                              hud.takeCashButton.get(), hud.giveCashButton.get(), hud.checkTravelPass.get(),
                              hud.deniedTravelPass.get(), hud.AcceptTravelPass.get(), hud.takeCardButton.get(),
                              hud.SwipeCardButton.get()})
        if (b && !b->transform().Find("Caption"))
            Caption(&b->transform(), {kTable, b->gameObject().name()}, ButtonCaption(26.f));
}

// The aim: a dot in the middle, the icon square around it, the hold bar and the price below.
void PlaceAim(Player::InteractableRaycast& ray) {
    // Each part of the aim may be missing and is then skipped. None of them is a raycast target,
    // so that a pointer in the middle of the view is not caught by the aim.
    if (auto* c = ray.crosshair.get()) {
        Place(c, AnchorPreset::Center, {0.f, 0.f}, {6.f, 6.f});
        c->raycastTarget = false;
    }
    if (auto* icon = ray.interactImage.get()) {
        Place(icon, AnchorPreset::Center, {0.f, 0.f}, {30.f, 30.f});
        icon->color = Color(1.f, 1.f, 1.f, 0.35f);
        icon->raycastTarget = false;
    }
    if (auto* bar = ray.interactProgress.get()) {
        Place(bar, AnchorPreset::Center, {0.f, -30.f}, {80.f, 8.f});
        bar->fillMethod = engine::FillMethod::Horizontal;
        bar->color = Color(1.f, 0.85f, 0.2f, 0.9f);
        bar->raycastTarget = false;
    }
    // The pivot is the middle of the top edge, so the text starts 42 units below the centre and
    // grows downwards, clear of the hold bar centred at -30.
    if (auto* price = ray.interactCostTMP.get()) {
        Place(price, AnchorPreset::Center, {0.5f, 1.f}, {0.f, -42.f}, {220.f, 44.f});
        price->fontSize = 32.f;
        price->alignment = engine::TextAnchor::UpperCenter;
        price->color = Color(1.f, 0.85f, 0.2f, 1.f);
        price->raycastTarget = false;
    }
}

// "Day" and the day number, under the counters of the top left corner.
void BuildDay(Player::UIManager& hud, engine::Transform* root) {
    // A day text that is already set stays as it is; the assignments at the end fill the same
    // field, so a second call stops here.
    if (hud.dayText) return;
    auto day = engine::MakeUi("DayImage", root).Anchor(AnchorPreset::TopLeft, {24.f, -120.f}, {220.f, 44.f});
    day.AddImage(Color(0.f, 0.f, 0.f, 0.35f));
    // The caption has the left 60 percent of the 220 units and the number the rest: 132 and 88,
    // each less a margin of 10, so the text is 122 and 78 wide.
    LocalizedLabel(engine::MakeUi("DayCaption", &day.transform())
                       .Rect({0, 0}, {0.6f, 1}, {0, 0.5f}, {10.f, 0.f}, {-10.f, 0.f}),
                   {kTable, "Day"}, {.size = 30.f, .anchor = engine::TextAnchor::MiddleLeft})
        ->raycastTarget = false;
    auto* number = engine::MakeUi("DayText", &day.transform())
                       .Rect({0.6f, 0}, {1, 1}, {1, 0.5f}, {-10.f, 0.f}, {-10.f, 0.f})
                       .AddLabel("", 30.f, engine::TextAnchor::MiddleRight);
    number->raycastTarget = false;
    hud.dayText = number;
    hud.dayImage = &day.transform();
}

// A dim cover over the view with the title, the resume button, the options, the restart and
// the ways out to the hub and the main menu, and the sound and music switches.
void DressPausePanel(SceneContext& ctx, Menus::PauseMenu& menu, Player::UIManager* hud) {
    // The Cover child marks a panel that is already dressed. Returning here also keeps the click
    // handlers below from being added twice, which would run each action twice per click.
    engine::GameObject* panel = menu.pausePanel.get();
    if (!panel || panel->transform().Find("Cover")) return;
    auto* rect = panel->GetOrAddComponent<engine::RectTransform>();
    // Anchors at the parent's corners with a zero size delta make the panel exactly as large as
    // its parent. As last sibling it is drawn over the HUD parts made before it.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 0});
    panel->transform().SetAsLastSibling();
    // Made before the title and the buttons, so that it lies behind them.
    engine::MakeUi("Cover", &panel->transform()).Fill().AddImage(Color(0.02f, 0.03f, 0.06f, 0.7f));
    LocalizedLabel(engine::MakeUi("Title", &panel->transform())
                       .Anchor(AnchorPreset::Center, {0.5f, 0.f}, {0.f, 230.f}, {600.f, 80.f}),
                   {kTable, "Paused"}, {.size = 56.f});
    if (!menu.asyncLoader)
        menu.asyncLoader = engine::Make("PauseLoader", &menu.transform()).Add<Utils::AsyncLoader>([&](Utils::AsyncLoader& l) {
            l.dataPersistanceManagerSocket = ctx.dataPersistanceManagerSocket;
        });
    // One column; the first is Resume.
    std::vector<engine::Selectable*> line;
    // Row 0 has its top edge at 180 and each further row sits 72 lower; at a height of 62 that
    // leaves gaps of 10. Row 4 starts at -108 and ends at -170, above the audio switches at -210.
    // Each button also joins line, so the order of the calls is the order of navigation.
    auto column = [&](const char* name, engine::LocalizedString caption, int row) {
        auto b = engine::MakeUi(name, &panel->transform())
                     .Anchor(AnchorPreset::Center, {0.5f, 1.f}, {0.f, 180.f - 72.f * static_cast<float>(row)}, {300.f, 62.f});
        engine::Button* button = CaptionedButton(b, Color(1.f, 1.f, 1.f, 0.85f), std::move(caption), ButtonCaption(28.f));
        line.push_back(button);
        return button;
    };
    engine::Button* resume = column("ResumeButton", {kTable, "Resume"}, 0);
    engine::Button* options = column("OptionsButton", {"Menus", "Options"}, 1);
    engine::Button* restart = column("RestartButton", {"Menus", "Restart"}, 2);
    engine::Button* hubButton = column("HubButton", {"Menus", "Hub"}, 3);
    engine::Button* mainMenu = column("MainMenuButton", {"Menus", "MainMenu"}, 4);
    Menus::AudioSettingsUI* audio = BuildAudioSwitches(&panel->transform(), -210.f);
    // The argument true includes inactive children, so the switches are found even while the pause
    // panel is hidden.
    for (auto* b : audio->gameObject().GetComponentsInChildren<engine::Button>(true)) line.push_back(b);
    // With a HUD, resuming goes through its ClosePausePanel; the pause menu is called directly
    // only when there is none.
    if (hud) resume->onClick.Add(hud, &Player::UIManager::ClosePausePanel);
    else resume->onClick.Add(&menu, &Menus::PauseMenu::ResumeGame);
    restart->onClick.Add(&menu, &Menus::PauseMenu::Restart);
    hubButton->onClick.Add(&menu, &Menus::PauseMenu::Hub);
    mainMenu->onClick.Add(&menu, &Menus::PauseMenu::MainMenu);

    // Built as a child of the pause panel after the buttons, so it opens over them. No back
    // callback is needed, as the pause panel is still there underneath.
    OptionsPiece opts = BuildOptionsMenu(ctx, &panel->transform(), {});
    if (auto* pc = ctx.playerController.get()) opts.menu->cameraController = pc->cameraController;
    opts.menu->handController = ctx.handController;
    // The options menu sits on an object of its own outside this panel, so the handler holds a Ref
    // and checks it at each click.
    options->onClick.Add([o = engine::Ref<Menus::OptionsMenu>(opts.menu)] {
        if (auto* m = o.get()) m->ActivateOptionsMenu();
    });
    // Needs the complete list, so it comes after the last control is made.
    BuildMenu(panel, line);
    ShowSelection(line);
}

// The pause button for touch play, under the day.
void BuildPauseButton(Player::UIManager& hud, Menus::PauseMenu& menu, engine::Transform* root) {
    if (hud.optionButton) return;
    auto b = engine::MakeUi("OptionButton", root).Anchor(AnchorPreset::TopLeft, {24.f, -176.f}, {140.f, 48.f});
    auto* button = CaptionedButton(b, Color(1.f, 1.f, 1.f, 0.6f), {kTable, "Pause"}, ButtonCaption(24.f));
    // IsPaused is static, one flag for the whole game; a click while it is set does nothing.
    button->onClick.Add([m = engine::Ref<Menus::PauseMenu>(&menu)] {
        if (auto* x = m.get(); x && !Menus::PauseMenu::IsPaused) x->PauseGame(true);
    });
    hud.optionButton = &b.transform();
}

}  // namespace

void DressHud(SceneContext& ctx) {
    Player::UIManager* hud = ctx.hud.get();
    if (hud) {
        CaptionButtons(*hud);
        BuildDay(*hud, ctx.hudRoot);
    }
    if (auto* ray = ctx.ray.get()) PlaceAim(*ray);
    auto* menu = ctx.pauseMenu.get();
    if (!menu) return;
    if (hud) BuildPauseButton(*hud, *menu, ctx.hudRoot);
    DressPausePanel(ctx, *menu, hud);
    // One binding per menu: a second component would answer the same key press again.
    if (menu->GetComponent<PauseBinding>()) return;
    auto* binding = menu->gameObject().AddComponent<PauseBinding>();
    binding->pauseAction =
        engine::InputActionReference::Create(engine::InputActionAsset::Load("controls"), "Player/Pause");
    binding->pauseMenu = menu;
    // May be null in a scene without a HUD.
    binding->hud = hud;
    if (auto* pc = ctx.playerController.get()) binding->stateController = pc->stateController;
}

}  // namespace Scenes
