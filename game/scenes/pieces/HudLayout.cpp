#include "game/scenes/pieces/HudLayout.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputActionAsset.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/PauseMenu.h"
#include "game/hub/ModalWindowSelection.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/PlayerController.h"
#include "game/player/UIManager.h"
#include "game/scenes/kit/SceneContext.h"
#include "game/scenes/pieces/PauseBinding.h"

namespace Scenes {

namespace {

using engine::Color;
using engine::Vector2;

constexpr const char* kTable = "Hud";

void Place(engine::Component* element, Vector2 anchor, Vector2 pivot, Vector2 offset, Vector2 size) {
    if (!element) return;
    auto* rect = element->gameObject().GetOrAddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(offset);
    rect->SetSizeDelta(size);
}

// A label that shows one entry of the HUD's string table and follows the selected locale.
engine::Label* Localized(engine::Label* label, const std::string& key) {
    auto* loc = label->gameObject().AddComponent<engine::LocalizeStringEvent>();
    loc->OnUpdateString.Add([l = engine::Ref<engine::Label>(label)](const std::string& s) {
        if (auto* x = l.get()) x->SetText(s);
    });
    loc->SetStringReference(engine::LocalizedString{kTable, key});
    return label;
}

engine::Label* Caption(engine::Transform* parent, const std::string& key, float size, Color color) {
    auto* label = engine::MakeUi("Caption", parent).Fill(6.f).AddLabel("", size, engine::TextAnchor::MiddleCenter);
    label->color = color;
    label->raycastTarget = false;
    return Localized(label, key);
}

void CaptionButtons(Player::UIManager& hud) {
    const Color ink(0.08f, 0.08f, 0.1f, 1.f);
    for (engine::Button* b : {hud.interactButton.get(), hud.kickButton.get(), hud.grabButton.get(),
                              hud.takeCashButton.get(), hud.giveCashButton.get(), hud.checkTravelPass.get(),
                              hud.deniedTravelPass.get(), hud.AcceptTravelPass.get(), hud.takeCardButton.get(),
                              hud.SwipeCardButton.get()})
        if (b && !b->transform().Find("Caption")) Caption(&b->transform(), b->gameObject().name(), 26.f, ink);
}

// The aim: a dot in the middle, the icon square around it, the hold bar and the price below.
void PlaceAim(Player::InteractableRaycast& ray) {
    if (auto* c = ray.crosshair.get()) {
        Place(c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {6.f, 6.f});
        c->raycastTarget = false;
    }
    if (auto* icon = ray.interactImage.get()) {
        Place(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {30.f, 30.f});
        icon->color = Color(1.f, 1.f, 1.f, 0.35f);
        icon->raycastTarget = false;
    }
    if (auto* bar = ray.interactProgress.get()) {
        Place(bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -30.f}, {80.f, 8.f});
        bar->fillMethod = engine::FillMethod::Horizontal;
        bar->color = Color(1.f, 0.85f, 0.2f, 0.9f);
        bar->raycastTarget = false;
    }
    if (auto* price = ray.interactCostTMP.get()) {
        Place(price, {0.5f, 0.5f}, {0.5f, 1.f}, {0.f, -42.f}, {220.f, 44.f});
        price->fontSize = 32.f;
        price->alignment = engine::TextAnchor::UpperCenter;
        price->color = Color(1.f, 0.85f, 0.2f, 1.f);
        price->raycastTarget = false;
    }
}

// "Day" and the day number, under the counters of the top left corner.
void BuildDay(Player::UIManager& hud, engine::Transform* root) {
    if (hud.dayText) return;
    auto day = engine::MakeUi("DayImage", root).Rect({0, 1}, {0, 1}, {0, 1}, {24.f, -120.f}, {220.f, 44.f});
    day.AddImage(Color(0.f, 0.f, 0.f, 0.35f));
    auto* caption = engine::MakeUi("DayCaption", &day.transform())
                        .Rect({0, 0}, {0.6f, 1}, {0, 0.5f}, {10.f, 0.f}, {-10.f, 0.f})
                        .AddLabel("", 30.f, engine::TextAnchor::MiddleLeft);
    caption->raycastTarget = false;
    Localized(caption, "Day");
    auto* number = engine::MakeUi("DayText", &day.transform())
                       .Rect({0.6f, 0}, {1, 1}, {1, 0.5f}, {-10.f, 0.f}, {-10.f, 0.f})
                       .AddLabel("", 30.f, engine::TextAnchor::MiddleRight);
    number->raycastTarget = false;
    hud.dayText = number;
    hud.dayImage = &day.transform();
}

// A dim cover over the view with the title and a resume button.
void DressPausePanel(Menus::PauseMenu& menu, Player::UIManager* hud) {
    engine::GameObject* panel = menu.pausePanel.get();
    if (!panel || panel->transform().Find("Cover")) return;
    auto* rect = panel->GetOrAddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 0});
    panel->transform().SetAsLastSibling();
    engine::MakeUi("Cover", &panel->transform()).Fill().AddImage(Color(0.02f, 0.03f, 0.06f, 0.7f));
    auto* title = engine::MakeUi("Title", &panel->transform())
                      .Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.f}, {0.f, 30.f}, {600.f, 80.f})
                      .AddLabel("", 56.f, engine::TextAnchor::MiddleCenter);
    Localized(title, "Paused");
    auto resume = engine::MakeUi("ResumeButton", &panel->transform())
                      .Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1.f}, {0.f, -10.f}, {280.f, 80.f});
    resume.AddImage(Color(1.f, 1.f, 1.f, 0.85f));
    auto* button = resume.AddButton();
    Caption(&resume.transform(), "Resume", 30.f, Color(0.08f, 0.08f, 0.1f, 1.f));
    panel->AddComponent<Utils::ModalWindowSelection>()->firstItem = resume.go();
    if (hud) button->onClick.Add(hud, &Player::UIManager::ClosePausePanel);
    else button->onClick.Add(&menu, &Menus::PauseMenu::ResumeGame);
}

// The pause button for touch play, under the day.
void BuildPauseButton(Player::UIManager& hud, Menus::PauseMenu& menu, engine::Transform* root) {
    if (hud.optionButton) return;
    auto b = engine::MakeUi("OptionButton", root).Rect({0, 1}, {0, 1}, {0, 1}, {24.f, -176.f}, {140.f, 48.f});
    b.AddImage(Color(1.f, 1.f, 1.f, 0.6f));
    auto* button = b.AddButton();
    Caption(&b.transform(), "Pause", 24.f, Color(0.08f, 0.08f, 0.1f, 1.f));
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
    DressPausePanel(*menu, hud);
    if (menu->GetComponent<PauseBinding>()) return;
    auto* binding = menu->gameObject().AddComponent<PauseBinding>();
    binding->pauseAction =
        engine::InputActionReference::Create(engine::InputActionAsset::Load("controls"), "Player/Pause");
    binding->pauseMenu = menu;
    binding->hud = hud;
    if (auto* pc = ctx.playerController.get()) binding->stateController = pc->stateController;
}

}  // namespace Scenes
