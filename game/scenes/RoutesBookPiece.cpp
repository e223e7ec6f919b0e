/*
 * Builds the routes book as a tree of game objects: the book itself, and a factory that makes one
 * page whenever it is called. The book gets its animator, loader and spawn transform at once,
 * while no page exists until the stored factory runs. A page is a sheet of paper with a
 * world-space canvas on top and two 3D start buttons at its foot. The builders only create the
 * parts and hand them to the page's fields; the texts and the passenger and item pictures start
 * without route content.
 */
#include "game/scenes/RoutesBookPiece.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "game/frame/AsyncLoader.h"
#include "game/frame/Button3D.h"
#include "game/frame/ILocalizationManager.h"
#include "game/frame/Layers.h"
#include "game/hub/RoutePage.h"
#include "game/hub/RoutesBook.h"

namespace Scenes {

using engine::Color;
using engine::Make;
using engine::MakeUi;

namespace {

// Makes a new controller on each call, so two animators never share one. The names in the lists
// must match the ones used to set the parameters, letter for letter.
std::shared_ptr<const engine::AnimatorController> Controller(const char* name, std::initializer_list<const char*> triggers,
                                                             std::initializer_list<const char*> bools) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = name;
    for (const char* t : triggers) {
        engine::AnimatorControllerParameter p;
        p.name = t;
        p.type = engine::AnimatorControllerParameterType::Trigger;
        c->parameters.push_back(p);
    }
    for (const char* b : bools) {
        engine::AnimatorControllerParameter p;
        p.name = b;
        p.type = engine::AnimatorControllerParameterType::Bool;
        c->parameters.push_back(p);
    }
    // Idle is the only state and no transition is added, so setting a trigger or a bool changes a
    // parameter but leads to no other state.
    engine::AnimatorStateData idle;
    idle.name = "Idle";
    c->states.push_back(idle);
    return c;
}

// A label that shows whatever string-table entry its event is given.
engine::LocalizeStringEvent* TextLabel(engine::UiBuilder ui, float size, engine::TextAnchor anchor) {
    engine::Label* label = ui.AddLabel("", size, anchor);
    label->color = Color(0.15f, 0.12f, 0.1f, 1.f);
    auto* loc = ui.go()->AddComponent<engine::LocalizeStringEvent>();
    // The handler holds a Ref instead of the raw pointer and tests it on each update, so a string
    // that arrives after the label is gone is dropped.
    loc->OnUpdateString.Add([label = engine::Ref<engine::Label>(label)](const std::string& s) {
        if (auto* l = label.get()) l->SetText(s);
    });
    // The caller gets the event, not the label: text is changed by giving the event another table
    // entry, and the handler above carries the result to the label.
    return loc;
}

// A cover over part of the page while what it covers is locked.
engine::GameObject* Cover(engine::GameObject* parent, const char* name, const engine::Vector2& pos,
                          const engine::Vector2& size) {
    auto cover = MakeUi(name, parent).Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    cover.AddImage(Color(0.2f, 0.2f, 0.22f, 0.85f));
    return cover.go();
}

// Takes a position in the page's own space, not in canvas units, because the button is a mesh
// beside the canvas and not a UI element on it.
Utils::Button3D* StartButton(engine::Transform* page, const char* name, const engine::Vector3& at) {
    auto b = Make(name, page).Local(at).Scale({0.22f, 0.06f, 0.09f}).Layer(Layers::kInteractable)
                 .Mesh(engine::PrimitiveType::Cube).Paint({0.25f, 0.6f, 0.3f, 1.f}).Box();
    auto* button = b.Add<Utils::Button3D>([](Utils::Button3D& u) {
        // The regular colour repeats the paint given to the mesh above; change both together, or
        // the button shifts colour when it first returns to its regular state.
        u.regularColor = Color(0.25f, 0.6f, 0.3f, 1.f);
        u.hoverColor = Color(0.35f, 0.75f, 0.4f, 1.f);
        u.holdColor = Color(0.2f, 0.45f, 0.25f, 1.f);
        u.disabledColor = Color(0.45f, 0.45f, 0.45f, 1.f);
    });
    button->SetEnabled(false);  // opened by the route's kind or its grades
    return button;
}

// Each call builds a complete, independent page under the given parent. Every part is stored in a
// page field here, so a part added later needs its own assignment too.
Routes::RoutePage* BuildPage(engine::Transform* parent) {
    // These names are the link to the sprite fields filled in at the end of the function; a grade
    // renamed in one place must be renamed in the other. The loop runs again for every page, with
    // the same names and sizes.
    for (const char* note : {"NoteF", "NoteE", "NoteD", "NoteC", "NoteB", "NoteA", "NoteS"})
        engine::Sprites::Register(note, {48.f, 48.f});
    auto pageB = Make("RoutePage", parent);
    auto* page = pageB.Add<Routes::RoutePage>();
    page->localizationManagerSocket = engine::Assets::Shared<Localization::LocalizationManagerSocket>();
    auto* animator = pageB.Add<engine::Animator>();
    animator->SetController(Controller("RoutePage", {"FoldToRight", "FoldToLeft", "Unfold"}, {}));
    page->animator = animator;
    Make("Paper", pageB.tr()).Local({0.f, -0.005f, 0.f}).Scale({0.6f, 0.01f, 0.8f}).Mesh(engine::PrimitiveType::Cube)
        .Paint({0.95f, 0.92f, 0.84f, 1.f});

    // The canvas lies on the paper, read from above.
    auto canvasB = Make("Canvas", pageB.tr()).Local({0.f, 0.002f, 0.f}).Euler({90.f, 0.f, 0.f}).Scale(0.001f);
    canvasB.Add<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    // At the 0.001 scale this is 0.58 by 0.78 on paper of 0.6 by 0.8, which leaves a margin of
    // 0.01 on each side.
    canvasB.go()->GetOrAddComponent<engine::RectTransform>()->SetSizeDelta({580, 780});
    engine::GameObject* c = canvasB.go();
    page->routeImage = MakeUi("RouteImage", c).Rect({0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -20.f}, {520.f, 240.f})
                           .AddImage(Color(0.6f, 0.75f, 0.85f, 1.f));
    page->routeNameText =
        TextLabel(MakeUi("RouteName", c).Rect({0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -270.f}, {-40.f, 56.f}), 44.f,
                  engine::TextAnchor::MiddleCenter);
    page->routeDescriptionText = TextLabel(
        MakeUi("RouteDescription", c).Rect({0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -330.f}, {-50.f, 90.f}), 26.f,
        engine::TextAnchor::UpperLeft);
    // The two feature columns share a row: each is anchored to half of the 580 width, 290, and 35
    // narrower, so 255. This one runs from x 25 to 280, the night one from 300 to 555.
    page->routeFeaturesText = TextLabel(
        MakeUi("RouteFeatures", c).Rect({0.f, 1.f}, {0.5f, 1.f}, {0.f, 1.f}, {25.f, -430.f}, {-35.f, 120.f}), 24.f,
        engine::TextAnchor::UpperLeft);
    page->nightRouteFeaturesText = TextLabel(
        MakeUi("NightRouteFeatures", c).Rect({0.5f, 1.f}, {1.f, 1.f}, {0.f, 1.f}, {10.f, -430.f}, {-35.f, 120.f}), 24.f,
        engine::TextAnchor::UpperLeft);
    // Pictures are 50 wide at a step of 56, so a gap of 6 stays between them. Passengers start at
    // x 25, 81 and 137 from the left; items mirror this from the right edge, so item 0 is the
    // rightmost.
    for (int i = 0; i < 3; ++i) {
        page->passengersImages.emplace_back(
            MakeUi("Passenger " + std::to_string(i), c)
                .Rect({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {25.f + 56.f * static_cast<float>(i), 130.f}, {50.f, 50.f})
                .AddImage(Color::white()));
        page->additionalItemsImages.emplace_back(
            MakeUi("Item " + std::to_string(i), c)
                .Rect({1.f, 0.f}, {1.f, 0.f}, {1.f, 0.f}, {-25.f - 56.f * static_cast<float>(i), 130.f}, {50.f, 50.f})
                .AddImage(Color::white()));
    }
    // Returns the panel and the picture inside it separately, since the panel is what gets shown
    // or hidden and the picture is what carries the grade. Fill(6) leaves the picture 68 of the
    // panel's 80 units.
    auto notePanel = [&](const char* name, float x) {
        auto panel = MakeUi(name, c).Rect({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {x, 130.f}, {80.f, 80.f});
        panel.AddImage(Color(1.f, 0.95f, 0.7f, 1.f));
        engine::Image* note = MakeUi("Note", panel.go()).Fill(6.f).AddImage(Color::white());
        panel.go()->SetActive(false);
        return std::pair{panel.go(), note};
    };
    // At 80 wide, the panels span -90 to -10 and 10 to 90 around the page's middle, so both can
    // show at once.
    auto [dayPanel, dayNote] = notePanel("RouteNotePanel", -50.f);
    auto [nightPanel, nightNote] = notePanel("NightRouteNotePanel", 50.f);
    page->routeNotePanel = dayPanel;
    page->routeNoteImage = dayNote;
    page->nightRouteNotePanel = nightPanel;
    page->nightRouteNoteImage = nightNote;
    page->nightRouteUnlockNoteImage = MakeUi("NightUnlockNote", c)
                                          .Rect({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {100.f, 210.f}, {36.f, 36.f})
                                          .AddImage(Color::white());
    auto startLabel = [&](const char* name, const char* key, float x, bool shown) {
        auto ui = MakeUi(name, c).Rect({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {x, 76.f}, {220.f, 40.f});
        // The entry is fixed, so it is set here; the page's other texts get no entry in this
        // function.
        TextLabel(ui, 26.f, engine::TextAnchor::MiddleCenter)->SetStringReference({"Routes", key});
        ui.go()->SetActive(shown);
        return ui.go();
    };
    // The day label shows from the start (a locked page covers it); the night one comes with its shift.
    page->startRouteTMPObject = startLabel("StartRouteLabel", "StartDayShift", -140.f, true);
    page->startNightRouteTMPObject = startLabel("StartNightRouteLabel", "StartNightShift", 140.f, false);
    // Made after the texts and pictures it has to hide, as a later sibling of them, and sized to
    // the whole canvas. Keep it below them in this function.
    engine::GameObject* locked = Cover(c, "RouteLockedPanel", {0.f, 0.f}, {580.f, 780.f});
    page->routeLockedPanel = locked;
    // A child of the cover, so it appears and disappears with it.
    page->previousRouteImage = MakeUi("PreviousRouteImage", locked)
                                   .Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {260.f, 120.f})
                                   .AddImage(Color(0.6f, 0.75f, 0.85f, 1.f));
    // Centred at x 145 and 290 wide, it reaches from the middle of the page to its right edge,
    // leaving the day shift's label uncovered.
    page->nightRouteLockedPanel = Cover(c, "NightRouteLockedPanel", {145.f, -250.f}, {290.f, 260.f});

    // The start buttons stand at the page's foot, under their labels.
    page->startRouteButton = StartButton(pageB.tr(), "StartRouteButton", {-0.14f, 0.03f, -0.36f});
    // Each button shares its label's x: 140 canvas units at 0.001 are 0.14. The label's lower edge
    // lies at z -0.39 + 0.076 = -0.314, and the button, 0.09 deep around -0.36, ends at -0.315,
    // just under it.
    page->startNightRouteButton = StartButton(pageB.tr(), "StartNightRouteButton", {0.14f, 0.03f, -0.36f});
    page->fNoteSprite = "NoteF", page->eNoteSprite = "NoteE", page->dNoteSprite = "NoteD";
    page->cNoteSprite = "NoteC", page->bNoteSprite = "NoteB", page->aNoteSprite = "NoteA", page->sNoteSprite = "NoteS";
    return page;
}

}  // namespace

// The loader is passed on as given, without a null check, and stays the caller's to provide.
Routes::RoutesBook* BuildRoutesBook(engine::Transform* parent, Utils::AsyncLoader* loader) {
    auto bookB = Make("RoutesBook", parent);
    auto* book = bookB.Add<Routes::RoutesBook>();
    auto* animator = bookB.Add<engine::Animator>();
    // The book opens and closes on a bool that holds its value, unlike the pages, whose folds are
    // one-off triggers.
    animator->SetController(Controller("RoutesBook", {}, {"IsOpen"}));
    book->animator = animator;
    book->asyncLoader = loader;
    book->pageSpawnLocation = Make("Pages", bookB.tr()).Local({0.f, 0.02f, 0.f}).tr();
    // The lambda captures nothing, so it stays valid after this function returns and can be called
    // for any number of pages.
    book->routePagePrefab = [](engine::Transform* at) { return BuildPage(at); };
    return book;
}

}  // namespace Scenes
