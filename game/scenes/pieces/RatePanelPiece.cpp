/*
 * Builds a hidden rating prompt under the HUD root: a full-screen shade with its own canvas,
 * holding a card with a row of stars and a submit button. The ratePanel component on the shade
 * receives the presses: a star calls SelectStar with its index, the submit button calls Rate. The
 * shade is stored in the HUD as its rating panel, while the component is returned so that the
 * caller can go on wiring it.
 */
#include "game/scenes/pieces/RatePanelPiece.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "game/player/UIManager.h"
#include "game/scenes/kit/SceneContext.h"
#include "game/services/RatePanel.h"

namespace Scenes {

namespace {
constexpr int kStars = 5;
// Above every other panel of the HUD.
constexpr int kSortingOrder = 50;
constexpr const char* kSelected = "StarSelected";
constexpr const char* kDisabled = "StarDisabled";

// Neither state has a clip, and the controller has no parameters or transitions, so OpenRate
// animates nothing and no condition leads to it; it can only be entered by name.
std::shared_ptr<const engine::AnimatorController> RateController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "RatePanel";
    for (const char* state : {"Idle", "OpenRate"}) {
        engine::AnimatorStateData s;
        s.name = state;
        c->states.push_back(s);
    }
    return c;
}
}  // namespace

Services::ratePanel* BuildRatePanel(SceneContext& ctx, Player::UIManager& hud) {
    engine::Sprites::Register(kSelected, {64.f, 64.f});
    engine::Sprites::Register(kDisabled, {64.f, 64.f});

    // A dimmed screen over the whole HUD that takes every press, with the card in its middle.
    auto shade = engine::MakeUi("RatePanel", ctx.hudRoot).Fill();
    shade.object().Add<engine::Canvas>([](engine::Canvas& c) {
        c.overrideSorting = true;
        c.sortingOrder = kSortingOrder;
    });
    shade.AddImage(engine::Color(0.f, 0.f, 0.f, 0.55f));
    auto* panel = shade.Add<Services::ratePanel>();
    panel->selectedSprite = kSelected;
    panel->disabledSprite = kDisabled;
    auto* animator = shade.Add<engine::Animator>();
    animator->SetController(RateController());
    panel->Animator_ = animator;

    auto card = engine::MakeUi("Card", &shade.transform());
    card.At({0.f, 0.f}, {600.f, 360.f}).AddImage(engine::Color(0.1f, 0.12f, 0.18f, 0.97f));
    engine::MakeUi("Title", &card.transform())
        .Rect({0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -26.f}, {-40.f, 52.f})
        .AddLabel("Enjoying the ride?", 40.f, engine::TextAnchor::MiddleCenter);
    engine::MakeUi("Text", &card.transform())
        .Rect({0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -84.f}, {-60.f, 40.f})
        .AddLabel("Tap a star to rate the game", 26.f, engine::TextAnchor::MiddleCenter)
        ->color = engine::Color(0.8f, 0.83f, 0.9f, 1.f);

    const float step = 92.f;
    for (int i = 0; i < kStars; ++i) {
        auto star = engine::MakeUi("Star" + std::to_string(i + 1), &card.transform());
        // Centres the row on the card: (kStars - 1) / 2.f is 2, so the five stars sit at x = -184,
        // -92, 0, 92 and 184. The float division keeps an even number of stars centred too.
        star.At({(static_cast<float>(i) - (kStars - 1) / 2.f) * step, 10.f}, {76.f, 76.f})
            .AddImage(engine::Color::white(), kDisabled);
        auto* button = star.AddButton();
        // The index is captured by value and counts from zero: Star1 passes 0, Star5 passes 4. The
        // buttons list is filled in the same order, so its indexes match.
        button->onClick.AddFor(panel, [panel, i] { panel->SelectStar(i); });
        panel->buttons.emplace_back(button);
    }

    auto submit = engine::MakeUi("SubmitButton", &card.transform());
    submit.Rect({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 28.f}, {240.f, 72.f})
        .AddImage(engine::Color(0.95f, 0.68f, 0.12f, 1.f));
    submit.AddButton()->onClick.Add(panel, &Services::ratePanel::Rate);
    engine::MakeUi("Label", &submit.transform()).Fill().AddLabel("Rate", 34.f, engine::TextAnchor::MiddleCenter)->color =
        engine::Color(0.1f, 0.08f, 0.05f, 1.f);
    // The panel gets the whole game object, so the button's background and caption show and hide
    // together.
    submit.Active(false);
    panel->submitButton = submit.go();

    shade.transform().SetAsLastSibling();
    shade.Active(false);
    hud.ratePanel = shade.go();
    return panel;
}

}  // namespace Scenes
