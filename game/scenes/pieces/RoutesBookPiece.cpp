/*
 * Builds a book of route pages and the leaderboards that belong to it. BuildRoutesBook makes the
 * book without pages and gives it BuildPage as a factory; each page is a sheet of paper with a
 * flat canvas, two solid start buttons and an animator for its turns. BuildRouteLeaderboards needs
 * a finished book: it hangs a screen canvas under it and adds one hidden board per route to the
 * book's list. The boards in turn create their rows through BuildLeaderboardRow, whose cells use
 * the same column table as the headings.
 */
#include "game/scenes/pieces/RoutesBookPiece.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionReference.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/bus/Route.h"
#include "game/frame/AsyncLoader.h"
#include "game/frame/Button3D.h"
#include "game/frame/ILocalizationManager.h"
#include "game/frame/Layers.h"
#include "game/hub/RouteLeaderboard.h"
#include "game/hub/RouteLeaderboardRowObject.h"
#include "game/hub/RoutePage.h"
#include "game/hub/RoutesBook.h"
#include "game/hub/SelectableScrollbar.h"
#include "game/scenes/kit/UiKit.h"

namespace Scenes {

using engine::AnchorPreset;
using engine::Color;
using engine::Make;
using engine::MakeUi;
using engine::TextAnchor;

namespace {

// Makes a controller with the given triggers and bools and a single empty Idle state. It is
// returned as non-const so that PageController can add its clips and transitions; the book uses it
// as it is, with the one bool IsOpen.
std::shared_ptr<engine::AnimatorController> Controller(const char* name, std::initializer_list<const char*> triggers,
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
    engine::AnimatorStateData idle;
    idle.name = "Idle";
    c->states.push_back(idle);
    return c;
}

// A page's turns: each trigger plays its turn from any state, and the end of the turn lets the
// book turn again.
constexpr float kPageTurnSeconds = 0.35f;
// Gives each turn a clip, a state and a trigger that all share one name. There is no transition
// back to Idle, so after a turn the page stays in that turn's state, at the last values of its
// clip, until the next trigger.
std::shared_ptr<const engine::AnimatorController> PageController() {
    auto c = Controller("RoutePage", {"FoldToRight", "FoldToLeft", "Unfold"}, {});
    for (const char* turn : {"FoldToRight", "FoldToLeft", "Unfold"}) {
        engine::AnimationClip clip;
        clip.name = turn;
        clip.length = kPageTurnSeconds;
        // The event sits at the very end of the clip and is found by its name, which must equal
        // the one BuildPage registers with the receiver. If the two differ, the page is never told
        // that its turn is over.
        clip.AddEvent(kPageTurnSeconds, "UnsetAnimationIsPlaying");
        // A folded page shrinks away to its side of the spine; the open page grows back.
        const bool opens = std::string(turn) == "Unfold";
        const float side = std::string(turn) == "FoldToLeft" ? -0.3f : 0.3f;
        // Nearly nothing but not zero, because a scale of zero has no inverse.
        const float shut = 0.001f;
        // One curve drives one axis, so an even scale takes three. Folding goes from 1 to 0.001 in
        // 0.35 seconds, unfolding runs the same way back.
        for (int axis = 0; axis < 3; ++axis) {
            engine::ClipCurve scale;
            scale.property = engine::ClipProperty::LocalScale;
            scale.axis = axis;
            scale.curve = opens ? engine::AnimationCurve::EaseInOut(0.f, shut, kPageTurnSeconds, 1.f)
                                : engine::AnimationCurve::EaseInOut(0.f, 1.f, kPageTurnSeconds, shut);
            clip.curves.push_back(scale);
        }
        engine::ClipCurve slide;
        slide.property = engine::ClipProperty::LocalPosition;
        slide.axis = 0;
        // Unfolding holds x at 0 instead of sliding: it puts the page back on the spine at once,
        // since an earlier fold left it at -0.3 or 0.3. The value of side is not used in that
        // case.
        slide.curve = opens ? engine::AnimationCurve::EaseInOut(0.f, 0.f, kPageTurnSeconds, 0.f)
                            : engine::AnimationCurve::EaseInOut(0.f, 0.f, kPageTurnSeconds, side);
        clip.curves.push_back(slide);
        c->clips.push_back(clip);
        engine::AnimatorStateData state;
        state.name = turn;
        state.clip = turn;
        c->states.push_back(state);
        engine::AnimatorStateTransition to;
        to.destination = turn;
        // Needed because the page rests in the state of its last turn. Without it, the same
        // trigger given twice in a row would not play the turn again.
        to.canTransitionToSelf = true;
        engine::AnimatorCondition when;
        when.parameter = turn;
        when.mode = engine::AnimatorConditionMode::If;
        to.conditions.push_back(when);
        c->anyStateTransitions.push_back(to);
    }
    return c;
}

// The ink of the pages and the boards.
const Color kInk(0.15f, 0.12f, 0.1f, 1.f);

// A cover over part of the page while what it covers is locked.
engine::GameObject* Cover(engine::GameObject* parent, const char* name, const engine::Vector2& pos,
                          const engine::Vector2& size) {
    auto cover = MakeUi(name, parent).Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    cover.AddImage(Color(0.2f, 0.2f, 0.22f, 0.85f));
    return cover.go();
}

// Makes a solid button of 0.22 by 0.06 by 0.09 on the page. Its centre is given, so at a height of
// 0.03 it stands exactly on the paper.
Utils::Button3D* StartButton(engine::Transform* page, const char* name, const engine::Vector3& at) {
    auto b = Make(name, page).Local(at).Scale({0.22f, 0.06f, 0.09f}).Layer(Layers::kInteractable)
                 .Mesh(engine::PrimitiveType::Cube).Paint({0.25f, 0.6f, 0.3f, 1.f}).Box();
    auto* button = b.Add<Utils::Button3D>([](Utils::Button3D& u) {
        u.regularColor = Color(0.25f, 0.6f, 0.3f, 1.f);
        u.hoverColor = Color(0.35f, 0.75f, 0.4f, 1.f);
        u.holdColor = Color(0.2f, 0.45f, 0.25f, 1.f);
        u.disabledColor = Color(0.45f, 0.45f, 0.45f, 1.f);
    });
    button->SetEnabled(false);  // opened by the route's kind or its grades
    return button;
}

// Lays out one empty page and hands its widgets to the RoutePage component. Texts, pictures and
// locks of a certain route are not set here. It runs once per page, as the factory of the book,
// and repeats the sprite registration each time.
Routes::RoutePage* BuildPage(engine::Transform* parent) {
    for (const char* note : {"NoteF", "NoteE", "NoteD", "NoteC", "NoteB", "NoteA", "NoteS"})
        engine::Sprites::Register(note, {48.f, 48.f});
    auto pageB = Make("RoutePage", parent);
    auto* page = pageB.Add<Routes::RoutePage>();
    page->localizationManagerSocket = engine::Assets::Shared<Localization::LocalizationManagerSocket>();
    auto* animator = pageB.Add<engine::Animator>();
    animator->SetController(PageController());
    page->animator = animator;
    // Connects the end event of the page's clips to the component; the receiver is attached to the
    // same object as the animator.
    engine::AnimationEventReceiver::Of(*pageB.go()).Register("UnsetAnimationIsPlaying", page,
                                                             &Routes::RoutePage::UnsetAnimationIsPlaying);
    // The slab is 0.01 thick and its centre lies at -0.005, so its upper face is at height 0, the
    // level from which the canvas and the buttons are measured.
    Make("Paper", pageB.tr()).Local({0.f, -0.005f, 0.f}).Scale({0.6f, 0.01f, 0.8f}).Mesh(engine::PrimitiveType::Cube)
        .Paint({0.95f, 0.92f, 0.84f, 1.f});

    // The canvas lies on the paper, read from above.
    auto canvasB = Make("Canvas", pageB.tr()).Local({0.f, 0.002f, 0.f}).Euler({90.f, 0.f, 0.f}).Scale(0.001f);
    canvasB.Add<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    canvasB.go()->GetOrAddComponent<engine::RectTransform>()->SetSizeDelta({580, 780});
    engine::GameObject* c = canvasB.go();
    page->routeImage = MakeUi("RouteImage", c).Rect({0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -20.f}, {520.f, 240.f})
                           .AddImage(Color(0.6f, 0.75f, 0.85f, 1.f));
    page->routeNameText = LocalizedText(
        MakeUi("RouteName", c).Anchor(AnchorPreset::StretchTop, {0.f, -270.f}, {-40.f, 56.f}),
        {44.f, TextAnchor::MiddleCenter, kInk});
    page->routeDescriptionText = LocalizedText(
        MakeUi("RouteDescription", c).Anchor(AnchorPreset::StretchTop, {0.f, -330.f}, {-50.f, 90.f}),
        {26.f, TextAnchor::UpperLeft, kInk});
    // The day features take the left half and the night features the right one. In canvas units
    // they span 25 to 280 and 300 to 555, so both keep 25 to the outer edge.
    page->routeFeaturesText = LocalizedText(
        MakeUi("RouteFeatures", c).Rect({0.f, 1.f}, {0.5f, 1.f}, {0.f, 1.f}, {25.f, -430.f}, {-35.f, 120.f}),
        {24.f, TextAnchor::UpperLeft, kInk});
    page->nightRouteFeaturesText = LocalizedText(
        MakeUi("NightRouteFeatures", c).Rect({0.5f, 1.f}, {1.f, 1.f}, {0.f, 1.f}, {10.f, -430.f}, {-35.f, 120.f}),
        {24.f, TextAnchor::UpperLeft, kInk});
    // Passengers start at the left edge and items at the right, both counting inwards in steps of
    // 56. The passengers end at 187 and the items begin at 393, which leaves the middle free for
    // the grade panels.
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
    // Makes one hidden grade panel and returns it with the picture inside, since the page switches
    // the panel and changes the picture separately. At x = -50 and 50 the two panels of 80 leave
    // 20 between them.
    auto notePanel = [&](const char* name, float x) {
        auto panel = MakeUi(name, c).Rect({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {x, 130.f}, {80.f, 80.f});
        panel.AddImage(Color(1.f, 0.95f, 0.7f, 1.f));
        engine::Image* note = MakeUi("Note", panel.go()).Fill(6.f).AddImage(Color::white());
        panel.go()->SetActive(false);
        return std::pair{panel.go(), note};
    };
    auto [dayPanel, dayNote] = notePanel("RouteNotePanel", -50.f);
    auto [nightPanel, nightNote] = notePanel("NightRouteNotePanel", 50.f);
    page->routeNotePanel = dayPanel;
    page->routeNoteImage = dayNote;
    page->nightRouteNotePanel = nightPanel;
    page->nightRouteNoteImage = nightNote;
    page->nightRouteUnlockNoteImage = MakeUi("NightUnlockNote", c)
                                          .Rect({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {100.f, 210.f}, {36.f, 36.f})
                                          .AddImage(Color::white());
    // The labels stand at x = -140 and 140, which at the canvas scale of 0.001 is the -0.14 and
    // 0.14 of the start buttons. Move a label and its button together.
    auto startLabel = [&](const char* name, const char* key, float x, bool shown) {
        auto ui = MakeUi(name, c).Rect({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {x, 76.f}, {220.f, 40.f});
        LocalizedLabel(ui, {"Routes", key}, {26.f, TextAnchor::MiddleCenter, kInk});
        ui.go()->SetActive(shown);
        return ui.go();
    };
    // The day label shows from the start (a locked page covers it); the night one comes with its shift.
    page->startRouteTMPObject = startLabel("StartRouteLabel", "StartDayShift", -140.f, true);
    page->startNightRouteTMPObject = startLabel("StartNightRouteLabel", "StartNightShift", 140.f, false);
    // Covers the whole canvas and is made after the labels, so it is drawn over them. The previous
    // route's picture is its child and appears only along with it.
    engine::GameObject* locked = Cover(c, "RouteLockedPanel", {0.f, 0.f}, {580.f, 780.f});
    page->routeLockedPanel = locked;
    page->previousRouteImage = MakeUi("PreviousRouteImage", locked)
                                   .Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {260.f, 120.f})
                                   .AddImage(Color(0.6f, 0.75f, 0.85f, 1.f));
    // Covers the right half only: x from 0 to 290 off the centre, and from 10 to 270 above the
    // lower edge.
    page->nightRouteLockedPanel = Cover(c, "NightRouteLockedPanel", {145.f, -250.f}, {290.f, 260.f});
    // The route's item pictures are the route's, not its night shift's: the night cover leaves them seen.
    for (auto& item : page->additionalItemsImages)
        if (auto* image = item.get()) image->transform().SetAsLastSibling();

    // The start buttons stand at the page's foot, under their labels.
    page->startRouteButton = StartButton(pageB.tr(), "StartRouteButton", {-0.14f, 0.03f, -0.36f});
    page->startNightRouteButton = StartButton(pageB.tr(), "StartNightRouteButton", {0.14f, 0.03f, -0.36f});
    // The names have to be those registered at the top of this function.
    page->fNoteSprite = "NoteF", page->eNoteSprite = "NoteE", page->dNoteSprite = "NoteD";
    page->cNoteSprite = "NoteC", page->bNoteSprite = "NoteB", page->aNoteSprite = "NoteA", page->sNoteSprite = "NoteS";
    return page;
}

// The leaderboard card, in UI units of a 1280 x 720 screen.
constexpr float kCardWidth = 640.f, kCardHeight = 600.f, kBandHeight = 120.f, kListInset = 24.f,
                kScrollbarWidth = 18.f, kRowHeight = 44.f;
// Columns of the boards, from the list's left edge: rank, name, score, grade.
struct Column {
    // Both values are in UI units; x is the column's left edge, not its middle.
    float x, width;
    engine::TextAnchor anchor;
};
// The columns end at 70, 364, 470 and 572. The list is 592 wide inside its insets, and without the
// scrollbar 574 are left, so a wider column has to take its space from another.
constexpr Column kRankColumn{0.f, 70.f, engine::TextAnchor::MiddleCenter};
constexpr Column kNameColumn{84.f, 280.f, engine::TextAnchor::MiddleLeft};
constexpr Column kScoreColumn{370.f, 100.f, engine::TextAnchor::MiddleCenter};
constexpr Column kGradeColumn{476.f, 96.f, engine::TextAnchor::MiddleCenter};
const Color kBandInk(0.98f, 0.96f, 0.92f, 1.f);

// A cell hangs on the left edge of its row and takes the row's full height. Headings and rows line
// up only because both use this and both start at the same left edge.
engine::UiBuilder ColumnCell(engine::GameObject* row, const char* name, const Column& c) {
    return MakeUi(name, row).Rect({0.f, 0.f}, {0.f, 1.f}, {0.f, 0.5f}, {c.x, 0.f}, {c.width, 0.f});
}

// Places a tab 10 units under the band. At x = -110 and 110 the tabs of 200 leave a gap of 20.
engine::Button* TabButton(engine::GameObject* card, const char* name, const char* key, float x) {
    return CaptionedButton(MakeUi(name, card).Anchor(AnchorPreset::Top, {x, -kBandHeight - 10.f}, {200.f, 40.f}),
                           Color(0.93f, 0.86f, 0.7f, 1.f), {"Routes", key},
                           {.text = {.color = kInk}, .inset = 0.f, .name = "Text"});
}

// One board of the list: its rows stack from the top; while it holds none it says so.
engine::GameObject* Board(engine::GameObject* content, const char* name) {
    // The height starts at zero and follows the content: the layout group stacks the children and
    // the fitter takes over their total. Ten rows of 44 with nine gaps of 4 need 476.
    auto board = MakeUi(name, content).Rect({0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
    auto* rows = board.Add<engine::VerticalLayoutGroup>();
    rows->spacing = 4.f;
    rows->childControlWidth = true;
    rows->childForceExpandHeight = false;
    board.Add<engine::ContentSizeFitter>()->verticalFit = engine::FitMode::PreferredSize;
    // BuildLeaderboardRow looks this note up by its name, so the name must not change on one side
    // only.
    LocalizedLabel(MakeUi("NoResults", board.go()).Anchor(AnchorPreset::StretchTop, {0.f, 0.f}, {0.f, 72.f}),
                   {"Leaderboards", "NoResults"}, {.color = Color(0.4f, 0.37f, 0.34f, 1.f)});
    return board.go();
}

// Builds one board with its day and night list and leaves it hidden. A null route is accepted and
// only leaves the name empty; the index serves for the object's name alone.
Routes::RouteLeaderboard* BuildLeaderboard(engine::Transform* canvas, const std::shared_ptr<const Routes::Route>& route,
                                           int index) {
    auto rootB = MakeUi("RouteLeaderboard " + std::to_string(index), canvas).Fill();
    rootB.AddImage(Color(0.f, 0.f, 0.f, 0.5f));
    auto* board = rootB.Add<Routes::RouteLeaderboard>();
    board->route = route;
    auto cardB = MakeUi("Card", rootB.go()).Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f},
                                                 {kCardWidth, kCardHeight});
    board->leaderboardBackground = cardB.AddImage(Color::white(), "LeaderboardDay");
    board->regularLeaderboardSprite = "LeaderboardDay";
    board->nightLeaderboardSprite = "LeaderboardNight";
    engine::GameObject* card = cardB.go();

    // The band: the title, the route's name, and the night-shift badge of the night board.
    LocalizedLabel(MakeUi("Title", card).Anchor(AnchorPreset::StretchTop, {0.f, -12.f}, {-40.f, 50.f}),
                   {"Leaderboards", "Title"}, {.size = 38.f, .color = kBandInk});
    engine::LocalizeStringEvent* nameText =
        LocalizedText(MakeUi("RouteName", card).Anchor(AnchorPreset::StretchTop, {0.f, -64.f}, {-40.f, 40.f}),
                      {.size = 28.f, .color = kBandInk});
    // Prefers the localization service, and falls back to the Routes table with the same tag if no
    // service is alive yet.
    if (route && !route->routeNameTag.empty()) {
        auto socket = engine::Assets::Shared<Localization::LocalizationManagerSocket>();
        auto* localization = engine::LiveInstance(socket);
        nameText->SetStringReference(localization ? localization->GetRoutesString(route->routeNameTag)
                                                  : engine::LocalizedString{"Routes", route->routeNameTag});
    }
    auto badge = MakeUi("NightShiftLabel", card).Rect({1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}, {-14.f, -14.f}, {150.f, 34.f});
    badge.AddImage(Color(0.95f, 0.82f, 0.35f, 1.f));
    LocalizedLabel(MakeUi("Text", badge.go()).Fill(), {"Routes", "StartNightShift"},
                   {.size = 20.f, .color = Color(0.12f, 0.14f, 0.3f, 1.f)});
    board->nightShiftLabel = badge.go();

    engine::Button* dayTab = TabButton(card, "RegularLeaderboardButton", "StartDayShift", -110.f);
    engine::Button* nightTab = TabButton(card, "NightLeaderboardButton", "StartNightShift", 110.f);
    // The tabs hold a reference that is checked at each press instead of the bare pointer, so a
    // press does nothing once the board is gone.
    engine::Ref<Routes::RouteLeaderboard> ref(board);
    dayTab->onClick.Add([ref] {
        if (auto* b = ref.get()) b->ChangeLeaderboard(false);
    });
    nightTab->onClick.Add([ref] {
        if (auto* b = ref.get()) b->ChangeLeaderboard(true);
    });
    board->nightShiftButton = nightTab;

    // The column headings over the list, and a rule under them.
    constexpr float headingsTop = -kBandHeight - 62.f;
    // The headings start at -182 and are as wide as the list without its scrollbar, 640 - 48 - 18
    // = 574. That makes their columns match those of the rows.
    auto headings = MakeUi("Headings", card).Rect({0.f, 1.f}, {1.f, 1.f}, {0.f, 1.f}, {kListInset, headingsTop},
                                                  {-2.f * kListInset - kScrollbarWidth, 30.f});
    for (auto [key, column] : {std::pair{"Rank", kRankColumn}, std::pair{"Name", kNameColumn},
                               std::pair{"Score", kScoreColumn}, std::pair{"Grade", kGradeColumn}})
        LocalizedLabel(ColumnCell(headings.go(), key, column), {"Leaderboards", key},
                       {22.f, column.anchor, Color(0.35f, 0.3f, 0.26f, 1.f)});
    // The line is 600 wide, 4 more than the list on each side, and lies at -214, between the
    // headings that end at -212 and the list that starts at -222.
    MakeUi("Rule", card)
        .Rect({0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, headingsTop - 32.f}, {-2.f * kListInset + 8.f, 2.f})
        .AddImage(Color(0.45f, 0.38f, 0.32f, 1.f));

    // The list: a clipped viewport, the content holding both boards, and the scrollbar beside it.
    constexpr float listTop = headingsTop - 40.f;
    ListLook look;
    look.scrollbarWidth = kScrollbarWidth;
    // The height is what the card has left: 600 - 222 - 24 = 354. The list so ends 24 above the
    // card's lower edge, the same distance as at the sides.
    ListView list = BuildListView(MakeUi("ScrollView", card).Rect({0.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}, {kListInset, listTop},
                                                                  {-2.f * kListInset, -(-listTop + kListInset)}),
                                  look);
    board->scrollableContent = list.content->GetComponent<engine::RectTransform>();
    // Both boards lie at the top of the same content, one over the other, so only one of them
    // should be shown at a time.
    board->regularLeaderboard = Board(list.content, "RegularLeaderboard");
    board->nightLeaderboard = Board(list.content, "NightLeaderboard");
    board->scrollbar = list.editableScrollbar;

    // The board receives a function instead of a finished row and calls it with the parent under
    // which the row should appear.
    board->rowObjectPrefab = [](engine::Transform* parent) { return BuildLeaderboardRow(parent); };
    board->fNoteSprite = "NoteF", board->eNoteSprite = "NoteE", board->dNoteSprite = "NoteD";
    board->cNoteSprite = "NoteC", board->bNoteSprite = "NoteB", board->aNoteSprite = "NoteA", board->sNoteSprite = "NoteS";
    // Called after the boards, sprites, badge and scrollbar are assigned, because it selects the
    // day board and may need any of them.
    board->ChangeLeaderboard(false);
    rootB.go()->SetActive(false);
    return board;
}

}  // namespace

// Makes one row with empty texts and returns it for the caller to fill. The row is added to the
// parent at the end, so the order of the calls is the order on the board.
Routes::RouteLeaderboardRowObject* BuildLeaderboardRow(engine::Transform* parent) {
    // A board's first row takes the place of its empty note.
    if (engine::Transform* note = parent ? parent->Find("NoResults") : nullptr) note->gameObject().SetActive(false);
    // The width follows the parent, only the height of 44 is fixed.
    auto rowB = MakeUi("LeaderboardRow", parent).Rect({0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {0.f, kRowHeight});
    rowB.AddImage(Color(0.f, 0.f, 0.f, 0.05f));
    auto* row = rowB.Add<Routes::RouteLeaderboardRowObject>();
    // The heading's alignment is used again, so a value stands under its heading in the same way.
    auto cell = [&](const char* name, const Column& c, float size) {
        engine::Label* l = ColumnCell(rowB.go(), name, c).AddLabel("", size, c.anchor);
        l->color = kInk;
        return l;
    };
    row->rankTMP = cell("Rank", kRankColumn, 24.f);
    row->nameTMP = cell("Name", kNameColumn, 24.f);
    row->scoreTMP = cell("Score", kScoreColumn, 24.f);
    // The grade is a picture, so its cell stays without a label and holds an image of 34 by 34 in
    // its middle.
    auto grade = ColumnCell(rowB.go(), "Grade", kGradeColumn);
    row->noteImage = MakeUi("Note", grade.go())
                         .Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {34.f, 34.f})
                         .AddImage(Color::white());
    return row;
}

// Makes one board per route, in the given order, and returns only those made in this call. Without
// a book it logs an error and returns an empty list.
std::vector<Routes::RouteLeaderboard*> BuildRouteLeaderboards(
    Routes::RoutesBook* book, const std::vector<std::shared_ptr<const Routes::Route>>& routes) {
    std::vector<Routes::RouteLeaderboard*> made;
    if (!book) {
        engine::Debug::LogError("the route leaderboards are not built: there is no routes book");
        return made;
    }
    // Drawn over the screen, above the HUD, so the board reads whatever the camera does.
    auto canvasB = Make("Leaderboards", &book->transform())
                       .With<engine::Canvas>([](engine::Canvas& c) { c.sortingOrder = 10; })
                       .With<engine::CanvasScaler>([](engine::CanvasScaler& s) {
                           s.uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
                           // Positions on the boards are in units of a 1280 x 720 screen. At 2560
                           // x 1440 everything doubles, and the card of 640 by 600 takes 1280 by
                           // 1200 pixels.
                           s.referenceResolution = {1280.f, 720.f};
                           s.matchWidthOrHeight = 0.5f;
                       });
    for (const auto& route : routes) {
        // The number is the current length of the book's list, so a second call continues it: with
        // two boards present the next is RouteLeaderboard 2.
        Routes::RouteLeaderboard* board =
            BuildLeaderboard(canvasB.tr(), route, static_cast<int>(book->leaderboards.size()));
        book->leaderboards.emplace_back(board);
        made.push_back(board);
    }
    return made;
}

// Makes the book, its animator and the place for its pages, and connects the page keys. The loader
// is only stored, so null does no harm here.
Routes::RoutesBook* BuildRoutesBook(engine::Transform* parent, Utils::AsyncLoader* loader) {
    auto bookB = Make("RoutesBook", parent);
    auto* book = bookB.Add<Routes::RoutesBook>();
    auto* animator = bookB.Add<engine::Animator>();
    animator->SetController(Controller("RoutesBook", {}, {"IsOpen"}));
    book->animator = animator;
    book->asyncLoader = loader;
    book->pageSpawnLocation = Make("Pages", bookB.tr()).Local({0.f, 0.02f, 0.f}).tr();
    // The pages are made when the book asks for them, under the transform it passes in.
    book->routePagePrefab = [](engine::Transform* at) { return BuildPage(at); };
    auto controls = engine::InputActionAsset::Load("controls");
    // An action missing from the controls asset is skipped without a message, and the book then
    // lacks just that key. The three handlers are only attached here; no action is enabled.
    if (auto left = engine::InputActionReference::Create(controls, "Hub/FlipPageLeft"))
        left->performed.Add(book, &Routes::RoutesBook::FlipPageLeftWrapper);
    if (auto right = engine::InputActionReference::Create(controls, "Hub/FlipPageRight"))
        right->performed.Add(book, &Routes::RoutesBook::FlipPageRightWrapper);
    if (auto show = engine::InputActionReference::Create(controls, "Hub/ShowLeaderboard"))
        show->performed.Add(book, &Routes::RoutesBook::ShowLeaderboardWrapper);
    return book;
}

}  // namespace Scenes
