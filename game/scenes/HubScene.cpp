/*
 * Builds the hub scene from a layout asset: the room, its lights, the parked bus, the player, the
 * HUD and the objects the player can use. BuildHubScene loads and checks the layout, fills a
 * SceneContext through the shared piece builders, then calls one builder per hub object and hands
 * the results back in a HubScene. The objects are made before the HubManager and reach it through
 * the socket they share in the context. Widgets follow one pattern: a small helper places the
 * part, and the owning component gets a pointer to it. Order counts: the context's pieces come
 * before the objects that use them, the player before the objects' cameras, and ConnectPieces
 * after them.
 */
#include "game/scenes/HubScene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionReference.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "game/bus/BusUnit.h"
#include "game/bus/Route.h"
#include "game/bus/StatsManager.h"
#include "game/frame/AsyncLoader.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/Button3D.h"
#include "game/frame/Layers.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StateController.h"
#include "game/hub/ArcadeMachine.h"
#include "game/hub/HubManager.h"
#include "game/hub/HubObjectController.h"
#include "game/hub/HubObjects.h"
#include "game/hub/ModalWindowSelection.h"
#include "game/hub/RouteLeaderboard.h"
#include "game/hub/RoutesBook.h"
#include "game/hub/WorldCanvasScrollHandler.h"
#include "game/player/KuliokUnit.h"
#include "game/player/POS.h"
#include "game/player/TicketRoll.h"
#include "game/scenes/HubLayout.h"
#include "game/scenes/Scenery.h"
#include "game/scenes/kit/UiKit.h"
#include "game/scenes/pieces/LocalizationPiece.h"
#include "game/scenes/pieces/RouteServicePieces.h"
#include "game/scenes/pieces/RoutesBookPiece.h"
#include "game/scenes/pieces/ScenePieces.h"
#include "game/scenes/pieces/ServingPiece.h"
#include "game/scenes/prefabs/BusPrefab.h"

namespace Scenes {

using engine::AnchorPreset;
using engine::Color;
using engine::Make;
using engine::MakeUi;
using engine::PrimitiveType;
using engine::TextAnchor;
using engine::Vector2;
using engine::Vector3;

namespace {

const Color kInk(0.12f, 0.12f, 0.14f, 1.f);
const Color kPaper(0.97f, 0.97f, 0.95f, 1.f);
const Color kWood(0.5f, 0.34f, 0.2f, 1.f);
const Color kMetal(0.3f, 0.32f, 0.35f, 1.f);
// The order matters: BuildEndlessTable picks the sprites by index, from 0 for the F note up to 6
// for the S note, and BuildHubScene registers a sprite under each of these names. Inserting a name
// in the middle shifts the grades after it.
constexpr const char* kNotes[] = {"NoteF", "NoteE", "NoteD", "NoteC", "NoteB", "NoteA", "NoteS"};

// Looks the key up in the "Hub" string table. A text from another table has to name its table
// itself, as the no-results line of the endless screen does.
engine::LocalizedString Text(const char* key) { return {"Hub", key}; }

// The object's root at its place; its stand location, look-at point and camera under it.
engine::ObjectBuilder PlaceObject(const char* name, const HubObjectLayout& l) {
    // Makes the root alone; the three children come from WireObject, which each builder calls once
    // its component exists. The root turns by yaw only, so objects stand upright, and it is never
    // scaled, so child offsets and collider sizes keep the layout's units.
    auto root = Make(name).At(l.position).Euler({0.f, l.yaw, 0.f}).Layer(Layers::kInteractable);
    return root;
}

// Adds a new source on every call, so an object with several sounds carries one source for each
// and they can overlap. Nothing is played here; the component that keeps the pointer decides when.
engine::AudioSource* Sound(engine::GameObject* on, const char* clip, bool loop = false) {
    auto* source = on->AddComponent<engine::AudioSource>();
    source->SetClip(engine::AudioClips::Get(clip));
    source->loop = loop;
    return source;
}

// The use's sounds of every hub object but the cabinet.
void UseSounds(Hub::HubObject& o) {
    o.interactSound = Sound(&o.gameObject(), "hubInteract");
    o.stopInteractSound = Sound(&o.gameObject(), "hubStopInteract");
}

// All three places are given in the root's own space, so moving or turning an object in the layout
// carries its stand location, look-at point and camera along. The component must already exist,
// because the results are written straight into its fields.
void WireObject(Hub::InteractableHubObject& o, engine::GameObject* root, const HubObjectLayout& l) {
    o.standLocation = Make("StandLocation", root).Local(l.standLocation).tr();
    engine::Transform* look = Make("LookAtLevel", root).Local(l.lookAt).tr();
    o.lookAtLevel = look;
    auto cam = Make("InteractVirtualCamera", root).Local(l.camera);
    // The camera is aimed once, while the scene is built. The look-at point therefore has to be
    // made and placed before this call, and moving it later does not turn the camera through this
    // line.
    cam.LookAt(look->position());
    // The priority equals that of the player's view camera, so which of the two wins depends on
    // the order they were made in; see where BuildHubScene calls the object builders.
    o.interactVirtualCamera = cam.Add<engine::VirtualCamera>([](engine::VirtualCamera& v) {
        v.priority = 0;
        v.lens.fieldOfView = 55.f;
        v.lens.nearClipPlane = 0.05f;
    });
}

// The collider the interaction ray meets, on the object's own root.
void UseBox(engine::GameObject* root, const Vector3& center, const Vector3& size) {
    // The root has no scale, so centre and size read directly as the object's dimensions. A
    // table's box of height 0.9 centred at 0.45, for example, spans from the floor to 0.9.
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
}

// A canvas standing in the world, read from the object's front (its -z side).
engine::GameObject* WorldCanvas(const char* name, engine::Transform* parent, const Vector3& at, const Vector2& size,
                                float metresPerUnit, const Vector3& euler = {0.f, 0.f, 0.f}) {
    // The size is in canvas units and the scale turns it into metres: 400 by 80 units at 0.001
    // make a strip of 0.4 by 0.08. Font sizes under the canvas are in the same units, so changing
    // the scale changes the texts too.
    auto c = Make(name, parent).Local(at).Scale(metresPerUnit);
    // Turned with its object.
    c.transform().SetLocalRotation(engine::Quat::Euler(euler.x, euler.y, euler.z));
    c.Add<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    c.go()->GetOrAddComponent<engine::RectTransform>()->SetSizeDelta(size);
    return c.go();
}

// A plain label, not a localized one: the "0" is what shows until the component holding the
// pointer writes its number.
engine::Label* Value(engine::UiBuilder ui, float size, TextAnchor anchor, const Color& color = kInk) {
    engine::Label* l = ui.AddLabel("0", size, anchor);
    l->color = color;
    return l;
}

// The top is 0.08 thick and centred at 0.85, so its upper face lies at 0.89. Things laid on the
// table take their height from that: the book's place is at 0.9 and the start label at 0.895.
// Change them together.
void Table(engine::Transform* root, const Color& top) {
    Make("Top", root).Local({0.f, 0.85f, 0.f}).Scale({1.6f, 0.08f, 1.1f}).Mesh(PrimitiveType::Cube).Paint(top);
    for (float x : {-0.7f, 0.7f})
        for (float z : {-0.45f, 0.45f})
            Make("Leg", root).Local({x, 0.4f, z}).Scale({0.08f, 0.8f, 0.08f}).Mesh(PrimitiveType::Cube).Paint(kMetal);
}

// A modal window over the screen: a card with a title, a text and a close button.
// Its close button leaves the object.
engine::GameObject* ModalWindow(SceneContext& ctx, const char* name, const char* title, const char* text) {
    PanelLook look;
    look.cardSize = {620.f, 360.f};
    Panel panel = BuildPanel(ctx.hudRoot, name, Text(title), Text("Close"), [&](engine::GameObject* card) {
        // The text is stretched over the card and then shrunk by the last pair: on a card of 620
        // by 360 it gets 560 by 190, which leaves room for the title above and the close button
        // below.
        LocalizedLabel(MakeUi("Text", card).Rect({0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, -10.f}, {-60.f, -170.f}), Text(text),
                       {24.f, TextAnchor::UpperLeft, look.title.color});
    }, look);
    if (panel.close) {
        // The socket is copied into the handler because the context is a local of BuildHubScene
        // and is gone when the button is pressed. The manager is looked up at the press, since it
        // does not exist yet while the window is built; with no live manager the press does
        // nothing.
        auto socket = ctx.hubManagerSocket;
        panel.close->onClick.Add([socket] {
            if (Hub::IHubManager* hub = engine::LiveInstance(socket)) hub->ActivateRegularState();
        });
        auto* selection = panel.root->AddComponent<Utils::ModalWindowSelection>();
        selection->firstItem = &panel.close->gameObject();
    }
    // Hidden from the start; the caller stores the returned root in its object, which is the
    // handle for showing it.
    panel.root->SetActive(false);
    return panel.root;
}

// --- The routes table ----------------------------------------------------------------------

Hub::RoutesTable* BuildRoutesTable(SceneContext& ctx, const HubLayout& layout, Utils::AsyncLoader* loader,
                                   const std::vector<std::shared_ptr<const Routes::Route>>& routes) {
    auto root = PlaceObject("RoutesTable", layout.routesTable);
    Table(root.tr(), kWood);
    UseBox(root.go(), {0.f, 0.45f, 0.f}, {1.6f, 0.9f, 1.1f});
    auto* table = root.Add<Hub::RoutesTable>();
    table->hubManagerSocket = ctx.hubManagerSocket;
    UseSounds(*table);
    WireObject(*table, root.go(), layout.routesTable);
    auto bookB = Make("BookPlace", root.tr()).Local({0.f, 0.9f, 0.f});
    // The book's covers, under its pages: what shows while it lies shut.
    Make("BookCover", bookB.tr()).Local({0.f, 0.f, 0.f}).Scale({0.66f, 0.03f, 0.86f}).Mesh(PrimitiveType::Cube)
        .Paint({0.45f, 0.12f, 0.12f, 1.f});
    Routes::RoutesBook* book = BuildRoutesBook(bookB.tr(), loader);
    // The book gets the hand controller from the context, so the player has to be built before
    // this table.
    book->handController = ctx.handController;
    table->routesBook = book;
    // Runs before the lookup below, which finds the boards by the child name "Leaderboards".
    // Without a child of that name the table's leaderboardsUI stays unset and nothing is hidden.
    BuildRouteLeaderboards(book, routes);
    if (engine::Transform* boards = book->transform().Find("Leaderboards")) {
        table->leaderboardsUI = &boards->gameObject();
        boards->gameObject().SetActive(false);
    }
    // The page buttons at the screen's sides, the leaderboard button under the book.
    auto buttons = MakeUi("RoutesTableButtons", ctx.hudRoot).Fill();
    table->buttonsCanvas = buttons.go();
    const Color face(0.95f, 0.9f, 0.78f, 0.95f);
    const CaptionLook caption{{26.f, TextAnchor::MiddleCenter, kInk}, 0.f, "Text"};
    engine::Button* previous =
        CaptionedButton(MakeUi("PreviousPageButton", buttons.go()).Anchor(AnchorPreset::Left, {40.f, 0.f}, {150.f, 70.f}),
                        face, Text("PreviousPage"), caption);
    engine::Button* next =
        CaptionedButton(MakeUi("NextPageButton", buttons.go()).Anchor(AnchorPreset::Right, {-40.f, 0.f}, {150.f, 70.f}),
                        face, Text("NextPage"), caption);
    engine::Button* board =
        CaptionedButton(MakeUi("LeaderboardButton", buttons.go()).Anchor(AnchorPreset::Top, {0.f, -24.f}, {240.f, 60.f}),
                        face, Text("Leaderboard"), caption);
    previous->onClick.Add(book, &Routes::RoutesBook::FlipPageLeft);
    next->onClick.Add(book, &Routes::RoutesBook::FlipPageRight);
    // As the leaderboard key: the open page's board, shown or hidden.
    engine::Ref<Routes::RoutesBook> bookRef(book);
    // The handler holds a Ref and not the bare pointer, so a press after the book is gone does
    // nothing. The open page's index picks the board: with three boards, indices 0 to 2 have one
    // and page 3 returns at once. An empty slot in the list is skipped as well.
    board->onClick.Add([bookRef] {
        Routes::RoutesBook* b = bookRef.get();
        if (!b || b->CurrentPageIndex() >= static_cast<int>(b->leaderboards.size())) return;
        if (auto* shown = b->leaderboards[static_cast<std::size_t>(b->CurrentPageIndex())].get())
            shown->gameObject().SetActive(!b->IsLeaderboardActive());
    });
    table->previousPageButton = &previous->gameObject();
    table->nextPageButton = &next->gameObject();
    // The two page buttons are switched off on their own besides their parent, so showing
    // buttonsCanvas alone does not bring them up; previousPageButton and nextPageButton have to be
    // activated too. The leaderboard button is left on and appears together with the parent.
    for (engine::GameObject* go : {&previous->gameObject(), &next->gameObject(), buttons.go()}) go->SetActive(false);
    return table;
}

// --- The endless table and screen ------------------------------------------------------------

Hub::EndlessTable* BuildEndlessTable(SceneContext& ctx, const HubLayout& layout, Utils::AsyncLoader* loader) {
    auto root = PlaceObject("EndlessTable", layout.endlessTable);
    Table(root.tr(), Color(0.35f, 0.38f, 0.5f, 1.f));
    UseBox(root.go(), {0.f, 0.45f, 0.f}, {1.6f, 0.9f, 1.1f});
    auto* table = root.Add<Hub::EndlessTable>();
    table->hubManagerSocket = ctx.hubManagerSocket;
    UseSounds(*table);
    table->asyncLoader = loader;
    // The table carries both the loader and the id of the scene to start; the button below only
    // calls StartEndless, so these two must be set for the press to lead anywhere.
    table->endlessId = kEndlessScene;
    WireObject(*table, root.go(), layout.endlessTable);

    // The big start button on the table, pressed with the hand; its label in front of it.
    auto button = Make("StartButton", root.tr()).Local({0.f, 0.93f, -0.15f}).Scale({0.34f, 0.08f, 0.2f})
                      .Layer(Layers::kInteractable).Mesh(PrimitiveType::Cube).Paint({0.8f, 0.25f, 0.2f, 1.f}).Box();
    // The regular colour repeats the paint given to the cube just above, so the button looks the
    // same before and after its first hover. Change both together.
    auto* start = button.Add<Utils::Button3D>([](Utils::Button3D& b) {
        b.regularColor = Color(0.8f, 0.25f, 0.2f, 1.f);
        b.hoverColor = Color(0.95f, 0.4f, 0.3f, 1.f);
        b.holdColor = Color(0.6f, 0.18f, 0.15f, 1.f);
    });
    start->OnButtonClicked.Add(table, &Hub::EndlessTable::StartEndless);
    table->startButton = start;
    auto* collider = button.go()->GetComponent<engine::BoxCollider>();
    // The button's collider starts disabled, so until it is enabled a ray meets the table's use
    // box and not the button. The table keeps the collider in buttonCollider to switch it on.
    collider->SetEnabled(false);
    table->buttonCollider = collider;
    // Turned by 90 degrees about x, so the text lies flat on the table and is read from the front
    // side. It floats 0.005 above the top's face at 0.89, which keeps the two surfaces from
    // coinciding.
    engine::GameObject* label = WorldCanvas("StartLabel", root.tr(), {0.f, 0.895f, -0.4f}, {400.f, 80.f}, 0.001f, {90.f, 0.f, 0.f});
    LocalizedLabel(MakeUi("Text", label).Fill(), Text("StartEndless"), {40.f, TextAnchor::MiddleCenter, kPaper});

    // The last run on a card standing at the back of the table.
    Make("CardStand", root.tr()).Local({0.f, 1.15f, 0.35f}).Scale({0.9f, 0.55f, 0.03f}).Mesh(PrimitiveType::Cube).Paint(kPaper);
    // The stand is 0.03 thick and centred at z 0.35, so its front face is at 0.335 and the canvas
    // hangs 0.005 before it. At 0.001 per unit the canvas measures 0.88 by 0.53 and leaves a rim
    // of 0.01 on every side of the 0.9 by 0.55 stand.
    engine::GameObject* card = WorldCanvas("LastRunCanvas", root.tr(), {0.f, 1.15f, 0.33f}, {880.f, 530.f}, 0.001f);
    table->lastRunCanvas = card;
    LocalizedLabel(MakeUi("Title", card).Anchor(AnchorPreset::StretchTop, {0.f, -20.f}, {-40.f, 70.f}), Text("LastRun"),
                   {52.f, TextAnchor::MiddleCenter, kInk});
    // Each line of the card is split at 60 percent of the width: the caption to the left, its
    // value to the right with the same y offset. The two offsets have to match or the pair no
    // longer lines up.
    LocalizedLabel(MakeUi("StopsCaption", card).Rect({0.f, 1.f}, {0.6f, 1.f}, {0.f, 1.f}, {40.f, -130.f}, {0.f, 70.f}),
                   Text("StopsSurvived"), {40.f, TextAnchor::MiddleLeft, kInk});
    table->stopsAmountTMP = Value(MakeUi("StopsAmount", card).Rect({0.6f, 1.f}, {1.f, 1.f}, {0.f, 1.f}, {0.f, -130.f}, {-40.f, 70.f}),
                                  48.f, TextAnchor::MiddleRight);
    LocalizedLabel(MakeUi("TimeCaption", card).Rect({0.f, 1.f}, {0.6f, 1.f}, {0.f, 1.f}, {40.f, -220.f}, {0.f, 70.f}),
                   Text("TimeSpent"), {40.f, TextAnchor::MiddleLeft, kInk});
    table->timeSpentTMP = Value(MakeUi("TimeSpent", card).Rect({0.6f, 1.f}, {1.f, 1.f}, {0.f, 1.f}, {0.f, -220.f}, {-40.f, 70.f}),
                                48.f, TextAnchor::MiddleRight);
    LocalizedLabel(MakeUi("GradeCaption", card).Rect({0.f, 1.f}, {0.6f, 1.f}, {0.f, 1.f}, {40.f, -340.f}, {0.f, 70.f}),
                   Text("Grade"), {40.f, TextAnchor::MiddleLeft, kInk});
    table->noteImage = MakeUi("Note", card).Rect({1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}, {-60.f, -290.f}, {150.f, 150.f})
                           .AddImage(Color::white());
    // The table gets the sprites by name and not as pictures; the names resolve because
    // BuildHubScene registers them before any object is built.
    table->fNoteSprite = kNotes[0], table->eNoteSprite = kNotes[1], table->dNoteSprite = kNotes[2];
    table->cNoteSprite = kNotes[3], table->bNoteSprite = kNotes[4], table->aNoteSprite = kNotes[5];
    table->sNoteSprite = kNotes[6];
    return table;
}

// A board with a title and a scrolling list of rows; the rows go under the returned content.
struct Board {
    engine::GameObject* canvas = nullptr;
    engine::GameObject* content = nullptr;
    Utils::WorldCanvasScrollHandler* scroll = nullptr;
};
Board BuildBoard(engine::Transform* root, const char* title, const Vector2& size, float contentHeight,
                 const Color& back) {
    constexpr float kScale = 0.002f;
    // The backing is 0.1 larger than the canvas each way: 1100 by 650 units at 0.002 give 2.2 by
    // 1.3, so the board is 2.3 by 1.4. It is 0.04 thick and centred at z 0.02, which puts its
    // front face at 0, and the canvas hangs just before it at -0.005. The callers' use boxes
    // repeat the board's width.
    Make("Board", root).Local({0.f, 1.8f, 0.02f}).Scale({size.x * kScale + 0.1f, size.y * kScale + 0.1f, 0.04f})
        .Mesh(PrimitiveType::Cube).Paint(kMetal);
    Make("Stand", root).Local({0.f, 0.6f, 0.06f}).Scale({0.08f, 1.2f, 0.08f}).Mesh(PrimitiveType::Cube).Paint(kMetal);
    Board b;
    b.canvas = WorldCanvas("Canvas", root, {0.f, 1.8f, -0.005f}, size, kScale);
    MakeUi("Back", b.canvas).Fill().AddImage(back);
    LocalizedLabel(MakeUi("Title", b.canvas).Anchor(AnchorPreset::StretchTop, {0.f, -16.f}, {-40.f, 80.f}), Text(title),
                   {60.f, TextAnchor::MiddleCenter, kInk});
    // Hangs from the top edge: it starts 110 below it, clear of the title that ends at 96, and is
    // 130 shorter than the canvas, which leaves 20 free at the bottom. The same 130 returns in the
    // scroll limit below.
    auto viewport = MakeUi("Viewport", b.canvas).Rect({0.f, 0.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -110.f}, {-60.f, -130.f});
    // Clips the rows to the viewport; without it rows scrolled up would be drawn over the title
    // and beyond the board.
    viewport.Add<engine::RectMask2D>();
    auto content = MakeUi("Content", viewport.go()).Rect({0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {0.f, contentHeight});
    b.content = content.go();
    b.scroll = Make("ScrollHandler", root).Add<Utils::WorldCanvasScrollHandler>([&](Utils::WorldCanvasScrollHandler& s) {
        s.content = content.rect();
        s.viewport = viewport.rect();
        s.scrollSpeed = 600.f;
        s.keyboardScrollSpeed = 500.f;
        s.gamepadScrollSpeed = 500.f;
        s.contentMinY = 0.f;
        // The furthest scroll is the part of the content that does not fit. With a canvas 820 high
        // the viewport shows 690, so content of 1040 may move by 350. Content shorter than the
        // viewport would give a negative limit, so it is held at 0 and the list stays still.
        s.contentMaxY = std::max(0.f, contentHeight - (size.y - 130.f));
    });
    // Starts disabled, so a board does not take scroll input while nobody uses it. The caller
    // passes the handler to its object, which needs it to turn scrolling on.
    b.scroll->SetEnabled(false);
    return b;
}

Hub::EndlessTV* BuildEndlessTV(SceneContext& ctx, const HubLayout& layout) {
    auto root = PlaceObject("EndlessTV", layout.endlessTV);
    UseBox(root.go(), {0.f, 1.4f, 0.f}, {2.3f, 2.8f, 0.3f});
    auto* tv = root.Add<Hub::EndlessTV>();
    tv->hubManagerSocket = ctx.hubManagerSocket;
    UseSounds(*tv);
    WireObject(*tv, root.go(), layout.endlessTV);
    Board board = BuildBoard(root.tr(), "EndlessBoard", {1100.f, 650.f}, 80.f, Color(0.1f, 0.12f, 0.2f, 1.f));
    // BuildBoard writes titles in dark ink, which would be lost on this board's dark back, so the
    // title is found by name and repainted. Renaming it in BuildBoard would silently leave it
    // dark.
    if (auto* title = board.canvas->transform().Find("Title"))
        if (auto* l = title->gameObject().GetComponent<engine::Label>()) l->color = kPaper;
    // This text sits in the scrolling content itself, whose height of 80 is meant for this one
    // line; that is less than the viewport, so the list has no scroll range as built.
    LocalizedLabel(MakeUi("NoResults", board.content).Fill(), {"Leaderboards", "NoResults"},
                   {36.f, TextAnchor::MiddleCenter, Color(0.7f, 0.75f, 0.85f, 1.f)});
    tv->scrollHandler = board.scroll;
    return tv;
}

Hub::StatsWhiteboard* BuildStatsWhiteboard(SceneContext& ctx, const HubLayout& layout) {
    auto root = PlaceObject("StatsWhiteboard", layout.statsWhiteboard);
    UseBox(root.go(), {0.f, 1.4f, 0.f}, {2.9f, 2.8f, 0.3f});
    auto* board = root.Add<Hub::StatsWhiteboard>();
    board->hubManagerSocket = ctx.hubManagerSocket;
    UseSounds(*board);
    WireObject(*board, root.go(), layout.statsWhiteboard);
    constexpr float kRow = 52.f;
    // The whiteboard component itself says which rows exist: each entry pairs a text key with a
    // pointer to the field that is to hold the value's label. A row added there appears here by
    // itself, and the content's height grows with the count.
    auto rows = board->Labels();
    Board b = BuildBoard(root.tr(), "StatsTitle", {1400.f, 820.f}, kRow * static_cast<float>(rows.size()), kPaper);
    float y = 0.f;
    // The key does three jobs: it names the row, selects its caption in the "Hub" table and, for
    // four rows, decides which caption is kept. The new value label is stored through the entry's
    // pointer, straight into the component's field.
    for (auto& [key, label] : rows) {
        auto row = MakeUi(std::string(key), b.content).Rect({0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -y}, {0.f, kRow});
        engine::Label* caption = LocalizedLabel(MakeUi("Caption", row.go()).Rect({0.f, 0.f}, {0.8f, 1.f}, {0.f, 0.5f}, {20.f, 0.f}, {-20.f, 0.f}),
                                                Text(key), {36.f, TextAnchor::MiddleLeft, kInk});
        *label = Value(MakeUi("Value", row.go()).Rect({0.8f, 0.f}, {1.f, 1.f}, {1.f, 0.5f}, {-20.f, 0.f}, {-20.f, 0.f}), 36.f,
                       TextAnchor::MiddleRight, Color(0.1f, 0.25f, 0.6f, 1.f));
        // These four captions are handed to the board as well as their values, so it can reach the
        // wording and not just the number. The match is on the exact key, so a key renamed in
        // Labels leaves its caption field unset.
        const std::string k = key;
        if (k == "PassengersWiped") board->passengersWipedLabel = caption;
        if (k == "BeachBallsCollected") board->beachBallsCollectedLabel = caption;
        if (k == "HotCornsCollected") board->hotCornsCollectedLabel = caption;
        if (k == "PassengersUnpierced") board->passengersUnpiercedLabel = caption;
        MakeUi("Rule", row.go()).Rect({0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 0.f}, {-20.f, 2.f})
            .AddImage(Color(0.8f, 0.8f, 0.82f, 1.f));
        // Rows are laid out by hand from the top, each 52 below the last, so the third row sits at
        // -104. The step must equal the row height used for the content.
        y += kRow;
    }
    board->scrollHandler = b.scroll;
    return board;
}

Hub::ComplainmentMic* BuildMic(SceneContext& ctx, const HubLayout& layout) {
    auto root = PlaceObject("ComplainmentMic", layout.complainmentMic);
    Make("Stand", root.tr()).Local({0.f, 0.7f, 0.f}).Scale({0.05f, 0.7f, 0.05f}).Mesh(PrimitiveType::Cylinder).Paint(kMetal);
    Make("Base", root.tr()).Local({0.f, 0.02f, 0.f}).Scale({0.4f, 0.02f, 0.4f}).Mesh(PrimitiveType::Cylinder).Paint(kMetal);
    Make("Head", root.tr()).Local({0.f, 1.45f, 0.f}).Scale(0.14f).Mesh(PrimitiveType::Sphere).Paint({0.15f, 0.15f, 0.15f, 1.f});
    // The box is far wider than the thin stand, so the player can aim beside the pole and still
    // hit the object.
    UseBox(root.go(), {0.f, 0.8f, 0.f}, {0.5f, 1.6f, 0.5f});
    auto* mic = root.Add<Hub::ComplainmentMic>();
    mic->hubManagerSocket = ctx.hubManagerSocket;
    UseSounds(*mic);
    WireObject(*mic, root.go(), layout.complainmentMic);
    mic->feedbackModalWindow = ModalWindow(ctx, "FeedbackModalWindow", "FeedbackTitle", "FeedbackText");
    return mic;
}

Hub::TutorialDummy* BuildDummy(SceneContext& ctx, const HubLayout& layout) {
    auto root = PlaceObject("TutorialDummy", layout.tutorialDummy);
    Make("Body", root.tr()).Local({0.f, 0.9f, 0.f}).Scale({0.55f, 0.9f, 0.55f}).Mesh(PrimitiveType::Capsule)
        .Paint({0.85f, 0.75f, 0.5f, 1.f});
    Make("Head", root.tr()).Local({0.f, 1.95f, 0.f}).Scale(0.4f).Mesh(PrimitiveType::Sphere).Paint({0.9f, 0.82f, 0.6f, 1.f});
    Make("Cap", root.tr()).Local({0.f, 2.17f, 0.f}).Scale({0.42f, 0.06f, 0.42f}).Mesh(PrimitiveType::Cylinder)
        .Paint({0.2f, 0.3f, 0.6f, 1.f});
    UseBox(root.go(), {0.f, 1.1f, 0.f}, {0.6f, 2.2f, 0.6f});
    auto* dummy = root.Add<Hub::TutorialDummy>();
    dummy->hubManagerSocket = ctx.hubManagerSocket;
    UseSounds(*dummy);
    WireObject(*dummy, root.go(), layout.tutorialDummy);
    dummy->tutorialModalWindow = ModalWindow(ctx, "TutorialModalWindow", "TutorialTitle", "TutorialText");
    return dummy;
}

// --- The arcade cabinet --------------------------------------------------------------------

// A rectangle of the game, hanging from the top of the screen by its bottom edge.
engine::GameObject* ArcadeThing(engine::Transform* parent, const char* name, const Vector2& size, const Color& color,
                                const Color& detail) {
    // Anchored to the top middle of its parent with the pivot at its own bottom middle, so at
    // position zero it sits wholly above the parent's top edge and enters the picture as its y
    // goes down.
    auto thing = MakeUi(name, parent).Rect({0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 0.f}, {0.f, 0.f}, size);
    thing.AddImage(color);
    // The detail scales with the body: on a car of 44 by 70 it is 30.8 wide and 17.5 high, and
    // starts 10.5 below the top edge.
    MakeUi("Detail", thing.go()).Rect({0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -size.y * 0.15f}, {size.x * 0.7f, size.y * 0.25f})
        .AddImage(detail);
    return thing.go();
}

Hub::ArcadeMachine* BuildArcade(SceneContext& ctx, const HubLayout& layout) {
    auto root = PlaceObject("ArcadeMachine", layout.arcade);
    Make("Cabinet", root.tr()).Local({0.f, 0.95f, 0.f}).Scale({0.9f, 1.9f, 0.8f}).Mesh(PrimitiveType::Cube)
        .Paint({0.45f, 0.12f, 0.5f, 1.f});
    Make("Bezel", root.tr()).Local({0.f, 1.45f, -0.405f}).Scale({0.72f, 0.56f, 0.01f}).Mesh(PrimitiveType::Cube)
        .Paint({0.05f, 0.05f, 0.06f, 1.f});
    Make("Controls", root.tr()).Local({0.f, 1.0f, -0.5f}).Scale({0.8f, 0.06f, 0.25f}).Mesh(PrimitiveType::Cube)
        .Paint({0.2f, 0.2f, 0.22f, 1.f});
    Make("Stick", root.tr()).Local({-0.15f, 1.08f, -0.52f}).Scale(0.06f).Mesh(PrimitiveType::Sphere).Paint({0.9f, 0.2f, 0.2f, 1.f});
    UseBox(root.go(), {0.f, 0.95f, -0.05f}, {0.9f, 1.9f, 0.9f});
    auto* arcade = root.Add<Hub::ArcadeMachine>();
    arcade->hubManagerSocket = ctx.hubManagerSocket;
    arcade->localizationManagerSocket = ctx.localizationManagerSocket;
    arcade->dataPersistanceManagerSocket = ctx.dataPersistanceManagerSocket;
    arcade->interactSound = Sound(root.go(), "hubInteract");
    arcade->stopInteractSound = Sound(root.go(), "hubStopInteract");
    arcade->startGameSound = Sound(root.go(), "arcadeStart");
    arcade->gameOverSound = Sound(root.go(), "arcadeGameOver");
    arcade->collectPassengerSound = Sound(root.go(), "arcadeCollect");
    arcade->trolleybusHitByCarSound = Sound(root.go(), "arcadeCrash");
    arcade->passengerHitByCarSound = Sound(root.go(), "arcadeKnock");
    // The one source here that loops; the other sounds play through once.
    arcade->music = Sound(root.go(), "arcadeMusic", true);
    WireObject(*arcade, root.go(), layout.arcade);
    auto controls = engine::InputActionAsset::Load("controls");
    arcade->cancelInteractionAction = engine::InputActionReference::Create(controls, "Player/Cancel");
    arcade->moveTrolleybusAction = engine::InputActionReference::Create(controls, "Hub/ArcadeMove");

    constexpr float kW = 480.f, kH = 360.f;
    // The bezel's front face is at -0.41, so the picture lies 0.002 before it. At 0.0014 per unit
    // it measures 0.672 by 0.504 and stays inside the bezel's 0.72 by 0.56.
    engine::GameObject* screen = WorldCanvas("Screen", root.tr(), {0.f, 1.45f, -0.412f}, {kW, kH}, 0.0014f);
    // Cuts the game off at the screen's edges. The road and the spawned things reach beyond the
    // top, and without the mask they would show in the air above the cabinet.
    screen->AddComponent<engine::RectMask2D>();
    arcade->canvasRectTransform = screen->GetComponent<engine::RectTransform>();
    MakeUi("Grass", screen).Fill().AddImage(Color(0.2f, 0.55f, 0.25f, 1.f));
    // The road is twice the screen's height and its dashes repeat every quarter of it, so its
    // jump back by a screen's height does not show.
    auto road = MakeUi("Road", screen).Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, kH / 2.f}, {260.f, 2.f * kH});
    road.AddImage(Color(0.25f, 0.25f, 0.28f, 1.f));
    // Eight rows of dashes from -315 to 315 in steps of 90 fill the road's 720. A jump of 360 is
    // exactly four steps, so the pattern falls on itself. The road starts raised by 180, covering
    // -180 to 540, so it can go down by 360 and still reach the screen's top at 180. The two
    // columns at 43 either way lie midway between the lanes.
    for (int i = 0; i < 8; ++i)
        for (float x : {-43.f, 43.f})
            MakeUi("Dash", road.go()).Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, -kH + 45.f + 90.f * static_cast<float>(i)},
                                           {6.f, 40.f}).AddImage(Color(0.95f, 0.95f, 0.85f, 1.f));
    arcade->roadObj = road.go();
    auto area = MakeUi("TrolleybusMoveArea", screen).Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {250.f, kH - 20.f});
    // The area the trolleybus may move in: 250 wide against the road's 260, and 10 short of the
    // screen at top and bottom.
    arcade->trolleybusMoveRectTransform = area.rect();
    auto objects = MakeUi("Objects", screen).Fill();
    arcade->objectsParentRectTransform = objects.rect();
    // Three lanes, centred at -86, 0 and 86. Each gets one place for passengers and one for cars
    // at the same spot on the top edge, so both lists have three entries in the same lane order.
    for (int lane = -1; lane <= 1; ++lane) {
        const float x = 86.f * static_cast<float>(lane);
        arcade->passengerSpawnLocations.emplace_back(
            &MakeUi("PassengerSpawn", objects.go()).Rect({0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 0.f}, {x, 0.f}, {1.f, 1.f}).transform());
        arcade->carSpawnLocations.emplace_back(
            &MakeUi("CarSpawn", objects.go()).Rect({0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 0.f}, {x, 0.f}, {1.f, 1.f}).transform());
    }
    // Prefabs here are functions that make a fresh thing under the parent they are given. They
    // capture nothing, so they stay usable after this builder has returned.
    arcade->passengerPrefab = [](engine::Transform* parent) {
        return ArcadeThing(parent, "Passenger", {26.f, 26.f}, Color(1.f, 0.85f, 0.2f, 1.f), Color(0.95f, 0.7f, 0.55f, 1.f));
    };
    arcade->carPrefab = [](engine::Transform* parent) {
        return ArcadeThing(parent, "Car", {44.f, 70.f}, Color(0.9f, 0.2f, 0.2f, 1.f), Color(0.6f, 0.8f, 0.95f, 1.f));
    };
    // Made after the objects' parent and before the score and panels, because siblings are drawn
    // in order: the trolleybus goes over the things on the road and under the panels.
    auto bus = MakeUi("Trolleybus", screen).Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -110.f}, {46.f, 84.f});
    bus.AddImage(Color(0.2f, 0.55f, 0.9f, 1.f));
    MakeUi("Windscreen", bus.go()).Rect({0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -6.f}, {36.f, 16.f})
        .AddImage(Color(0.75f, 0.9f, 1.f, 1.f));
    for (float x : {-10.f, 10.f})
        MakeUi("Pole", bus.go()).Rect({0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 0.f}, {x, 0.f}, {3.f, 22.f}).AddImage(kInk);
    arcade->trolleybusObj = bus.go();

    const Color glow(1.f, 0.95f, 0.4f, 1.f);
    arcade->scoreTMP = Value(MakeUi("Score", screen).Anchor(AnchorPreset::TopLeft, {10.f, -6.f}, {160.f, 40.f}), 30.f,
                             TextAnchor::MiddleLeft, glow);
    auto panel = [&](const char* name) {
        auto p = MakeUi(name, screen).Fill();
        p.AddImage(Color(0.f, 0.f, 0.f, 0.65f));
        return p.go();
    };
    engine::GameObject* startPanel = panel("StartGamePanel");
    LocalizedLabel(MakeUi("Title", startPanel).Anchor(AnchorPreset::StretchTop, {0.f, -60.f}, {-20.f, 60.f}), Text("ArcadeTitle"),
                   {44.f, TextAnchor::MiddleCenter, glow});
    LocalizedLabel(MakeUi("Hint", startPanel).Rect({0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, -10.f}, {-20.f, -260.f}), Text("ArcadePressAnyKey"),
                   {28.f, TextAnchor::MiddleCenter, kPaper});
    LocalizedLabel(MakeUi("BestCaption", startPanel).Rect({0.f, 0.f}, {0.6f, 0.f}, {0.f, 0.f}, {20.f, 30.f}, {0.f, 44.f}),
                   Text("ArcadeBest"), {28.f, TextAnchor::MiddleRight, kPaper});
    arcade->startGameHighscoreTMP = Value(MakeUi("Best", startPanel).Rect({0.6f, 0.f}, {1.f, 0.f}, {0.f, 0.f}, {14.f, 30.f}, {-20.f, 44.f}),
                                          28.f, TextAnchor::MiddleLeft, glow);
    // Left active, unlike the game-over panel, so the cabinet stands on its start page when the
    // scene opens.
    arcade->startGamePanel = startPanel;
    engine::GameObject* overPanel = panel("GameOverPanel");
    LocalizedLabel(MakeUi("Title", overPanel).Anchor(AnchorPreset::StretchTop, {0.f, -50.f}, {-20.f, 60.f}), Text("ArcadeGameOver"),
                   {48.f, TextAnchor::MiddleCenter, Color(1.f, 0.35f, 0.3f, 1.f)});
    // Adds a caption and its value at one height and returns the value's label. The caption's key
    // also names the objects, so the two lines need different keys; y counts from the middle of
    // the panel.
    auto line = [&](const char* caption, float y) {
        LocalizedLabel(MakeUi(std::string(caption) + "Caption", overPanel).Rect({0.f, 0.5f}, {0.6f, 0.5f}, {0.f, 0.5f}, {20.f, y}, {0.f, 44.f}),
                       Text(caption), {30.f, TextAnchor::MiddleRight, kPaper});
        return Value(MakeUi(caption, overPanel).Rect({0.6f, 0.5f}, {1.f, 0.5f}, {0.f, 0.5f}, {14.f, y}, {-20.f, 44.f}), 30.f,
                     TextAnchor::MiddleLeft, glow);
    };
    arcade->gameOverScoreTMP = line("ArcadeScore", 10.f);
    arcade->gameOverHighscoreTMP = line("ArcadeBest", -40.f);
    LocalizedLabel(MakeUi("Hint", overPanel).Anchor(AnchorPreset::StretchBottom, {0.f, 20.f}, {-20.f, 40.f}), Text("ArcadePressAnyKey"),
                   {24.f, TextAnchor::MiddleCenter, kPaper});
    overPanel->SetActive(false);
    arcade->gameOverPanel = overPanel;
    return arcade;
}

// --- Trophies and the notes explanation ----------------------------------------------------

engine::GameObject* Trophy(engine::Transform* place, const Color& metal, const char* name) {
    // The parts hang under one new root at the given place, so the trophy can be shown, moved or
    // removed as a whole through the returned object.
    auto t = Make(name, place);
    Make("Base", t.tr()).Local({0.f, 0.04f, 0.f}).Scale({0.22f, 0.04f, 0.22f}).Mesh(PrimitiveType::Cylinder).Paint(kWood);
    Make("Stem", t.tr()).Local({0.f, 0.16f, 0.f}).Scale({0.05f, 0.1f, 0.05f}).Mesh(PrimitiveType::Cylinder).Paint(metal);
    Make("Cup", t.tr()).Local({0.f, 0.34f, 0.f}).Scale({0.2f, 0.16f, 0.2f}).Mesh(PrimitiveType::Sphere).Paint(metal);
    return t.go();
}

void BuildNotesTutorial(SceneContext& ctx, Hub::HubManager& hub) {
    auto panel = MakeUi("NotesTutorialPanel", ctx.hudRoot).Fill();
    panel.AddImage(Color(0.f, 0.f, 0.f, 0.55f));
    auto window = [&](const char* name, const char* title, const char* text) {
        auto card = MakeUi(name, panel.go()).Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {640.f, 380.f});
        card.AddImage(Color(0.96f, 0.94f, 0.88f, 1.f));
        LocalizedLabel(MakeUi("Title", card.go()).Anchor(AnchorPreset::StretchTop, {0.f, -16.f}, {-40.f, 50.f}), Text(title),
                       {34.f, TextAnchor::MiddleCenter, kInk});
        LocalizedLabel(MakeUi("Text", card.go()).Rect({0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, -10.f}, {-60.f, -150.f}), Text(text),
                       {24.f, TextAnchor::UpperLeft, kInk});
        LocalizedLabel(MakeUi("Next", card.go()).Anchor(AnchorPreset::StretchBottom, {0.f, 20.f}, {-40.f, 40.f}), Text("PressE"),
                       {24.f, TextAnchor::MiddleCenter, Color(0.25f, 0.45f, 0.3f, 1.f)});
        return card.go();
    };
    // Both windows are centred on the same spot, so only one should be active at a time. They and
    // the dimming panel are switched off separately: to show a window, the hub has to activate the
    // panel as well as the window.
    hub.notesTutorialFirstWindow = window("NotesTutorialFirstWindow", "NotesTitle", "NotesFirst");
    hub.notesTutorialSecondWindow = window("NotesTutorialSecondWindow", "NotesTitle", "NotesSecond");
    hub.notesTutorialFirstWindow->SetActive(false);
    hub.notesTutorialSecondWindow->SetActive(false);
    hub.notesTutorialPanel = panel.go();
    panel.go()->SetActive(false);
}

}  // namespace

// Gathers every problem instead of stopping at the first, so one run of the scene names all that
// has to be mended in the layout. An empty result means the layout can be built.
std::vector<std::string> HubLayout::Check(const HubLayout& layout) {
    std::vector<std::string> problems;
    if (layout.routes.empty()) problems.push_back("field \"routes\" names no route");
    // BuildHubScene later reads both trophy lists with the route's index and does not test the
    // range again. Four routes with three day trophies would read past the end there, so it is
    // turned down here.
    if (layout.dayTrophies.size() != layout.routes.size() || layout.nightTrophies.size() != layout.routes.size())
        problems.push_back("fields \"dayTrophies\" and \"nightTrophies\" need one place per route (" +
                           std::to_string(layout.routes.size()) + ")");
    // Loading is tried here because the builder loads the routes again and uses them without a
    // null test.
    for (const std::string& route : layout.routes)
        if (!engine::Assets::Load<Routes::Route>(route)) problems.push_back("route " + route + " does not load");
    return problems;
}

HubScene BuildHubScene(const std::string& layoutPath) {
    HubScene scene;
    auto layoutAsset = engine::Assets::Load<HubLayout>(layoutPath);
    if (!layoutAsset) {
        // On failure the scene is returned as it was constructed, with nothing built into it, so a
        // caller must expect its members to be unset.
        engine::SceneManager::FailBuild("the scene's layout data/" + layoutPath + ".json does not load");
        return scene;
    }
    const HubLayout& layout = *layoutAsset;
    const auto problems = HubLayout::Check(layout);
    for (const std::string& problem : problems) engine::SceneManager::FailBuild("data/" + layoutPath + ".json: " + problem);
    // Stops before the first object is made, so a bad layout leaves no half-built scene. Every
    // problem has been reported by then.
    if (!problems.empty()) return scene;
    std::vector<std::shared_ptr<const Routes::Route>> routes;
    // Keeps the layout's order, which the leaderboards, the trophy places and the hub manager's
    // list all rely on: index i means the same route in each.
    for (const std::string& path : layout.routes) routes.push_back(engine::Assets::Load<Routes::Route>(path));
    for (const char* note : kNotes) engine::Sprites::Register(note, {48.f, 48.f});
    // The pictures of the routes' passengers and items on the book's pages.
    for (const auto& route : routes)
        for (const auto* names : {&route->passengersImages, &route->additionalItemsImages})
            for (const std::string& sprite : *names) engine::Sprites::Register(sprite, {64.f, 64.f});

    SceneContext ctx;
    engine::BuildScope scope;
    // Comes first, because the panels, buttons and windows built later hang under the context's
    // HUD root.
    BuildHudCanvas(ctx);
    BuildGameManager(ctx, false);
    MoneyOptions money;
    money.isHub = true;
    money.routeMoneyGoal = -1;
    const MoneyPiece moneyPiece = BuildMoney(ctx, money);
    // The hub counts no money: the labels stay out of sight.
    for (engine::Component* c : std::initializer_list<engine::Component*>{moneyPiece.moneyLabel, moneyPiece.additionLabel,
                                                                         moneyPiece.deductionLabel})
        if (c) c->gameObject().SetActive(false);
    // The hub sells no tickets: the roll and its count stay out of sight.
    const TicketRollPiece roll = BuildTicketRoll(ctx);
    // Just the count is hidden here. The roll itself goes out of sight further down, after the
    // serving piece has been built.
    if (roll.countLabel) roll.countLabel->gameObject().SetActive(false);
    BuildBalance(ctx);
    BuildLocalization(ctx);
    BuildPauseMenu(ctx);
    BuildHud(ctx);
    PlayerOptions playerOptions;
    playerOptions.withBars = false;
    const PlayerPiece player = BuildPlayer(ctx, playerOptions);
    // The dialogue's parts, which the player carries everywhere; nobody talks in the hub.
    ServingOptions serving;
    serving.hideBagUntilHanding = true;
    serving.placeInView = false;
    const ServingPiece servingPiece = BuildServing(ctx, player, serving);
    // The terminal, the roll and the paper bag have no use here.
    for (engine::Component* thing : std::initializer_list<engine::Component*>{
             servingPiece.pos, roll.roll, moneyPiece.kuliok})
        if (thing) thing->gameObject().SetActive(false);
    // Needed before the objects: the routes table and the endless table take their loader from it,
    // and its stats manager is joined to the whiteboard below.
    const SavePiece save = BuildSaveAndStats(ctx);

    // The room.
    if (player.camera) player.camera->backgroundColor = layout.skyColor;
    // The light is made of three parts: this ambient colour and the lamps come from the layout,
    // while the sun's direction and strength are fixed in the code.
    engine::World::Current().GetSystem<engine::LightSet>().ambient = layout.ambient;
    Make("Sun").Euler({55.f, -35.f, 0.f}).With<engine::Light>([](engine::Light& l) {
        l.type = engine::LightType::Directional;
        l.intensity = 0.55f;
    });
    auto lamps = Make("Lamps");
    for (const LampLayout& lamp : layout.lamps)
        Make("Lamp", lamps.tr()).At(lamp.position).With<engine::Light>([&](engine::Light& l) {
            l.type = engine::LightType::Point;
            l.color = lamp.color;
            l.intensity = lamp.intensity;
            l.range = lamp.range;
        });
    auto room = Make("Depot");
    for (const BoxLayout& box : layout.boxes) BuildSceneryBox(box, room.tr(), false);

    // The bus, parked; the decorating puts its devices on it.
    BusParts bus = engine::Instantiate(BusPrefab());
    if (bus.root) {
        // The layout gives the spot on the ground and the floor height is added to it, so a bus
        // placed at y 0 has its root at kFloorHeight.
        bus.root->transform().SetPosition(layout.busPosition + Vector3(0.f, BusShape::kFloorHeight, 0.f));
        bus.root->transform().SetRotation(engine::Quat::Euler(0.f, layout.busYaw, 0.f));
    }
    // The parked bus gets the same sockets as the rest of the scene, so its unit finds the hub's
    // managers and not some of its own.
    if (Bus::BusUnit* unit = bus.bus) {
        unit->balanceManagerSocket = ctx.balanceManagerSocket;
        unit->passengersManagerSocket = ctx.passengersManagerSocket;
        unit->controllerManagerSocket = ctx.controllerManagerSocket;
        unit->statsManagerSocket = ctx.statsManagerSocket;
    }

    if (player.player) {
        player.player->transform().SetPosition(layout.playerStart);
        player.player->transform().SetRotation(engine::Quat::Euler(0.f, layout.playerYaw, 0.f));
        scene.player = player.player;
    }
    scene.camera = player.camera;
    if (player.crosshair)
        if (auto* rect = player.crosshair->gameObject().GetComponent<engine::RectTransform>()) rect->SetSizeDelta({6.f, 6.f});

    // The objects, after the player, so each one's camera outranks the view camera of the same
    // priority.
    Hub::RoutesTable* routesTable = BuildRoutesTable(ctx, layout, save.loader, routes);
    scene.routesTable = routesTable;
    scene.endlessTable = BuildEndlessTable(ctx, layout, save.loader);
    scene.endlessTV = BuildEndlessTV(ctx, layout);
    Hub::StatsWhiteboard* board = BuildStatsWhiteboard(ctx, layout);
    scene.statsWhiteboard = board;
    // The stats manager was made before the whiteboard, so the link can be set only now. It sees
    // the board through the IStatsWhiteboard interface.
    if (save.stats) save.stats->statsWhiteboard = engine::Ref<Hub::IStatsWhiteboard>(board);
    scene.complainmentMic = BuildMic(ctx, layout);
    scene.tutorialDummy = BuildDummy(ctx, layout);
    scene.arcade = BuildArcade(ctx, layout);

    auto* hub = Make("HubManager").Add<Hub::HubManager>();
    // This is the socket the hub objects and the modal windows already hold, which is how objects
    // made earlier find the manager.
    hub->hubManagerSocket = ctx.hubManagerSocket;
    hub->stateController = player.stateController;
    hub->routes = routes;
    hub->routesTable = routesTable;
    auto trophies = Make("Trophies");
    // One day place and one night place per route, so entry i of either list belongs to route i.
    // Check has made sure the layout has as many.
    for (std::size_t i = 0; i < routes.size(); ++i) {
        hub->dayTrophiesLocations.emplace_back(Make("DayTrophyPlace", trophies.tr()).At(layout.dayTrophies[i]).tr());
        hub->nightTrophiesLocations.emplace_back(Make("NightTrophyPlace", trophies.tr()).At(layout.nightTrophies[i]).tr());
    }
    hub->dayTrophyPrefab = [](engine::Transform* place) { return Trophy(place, Color(0.95f, 0.75f, 0.2f, 1.f), "DayTrophy"); };
    hub->nightTrophyPrefab = [](engine::Transform* place) { return Trophy(place, Color(0.55f, 0.6f, 0.85f, 1.f), "NightTrophy"); };
    BuildNotesTutorial(ctx, *hub);
    scene.hubManager = hub;

    if (Hub::HubObjectController* controller = player.hubObjectController) {
        controller->hubManagerSocket = ctx.hubManagerSocket;
        controller->pauseMenu = ctx.pauseMenu;
        auto controls = engine::InputActionAsset::Load("controls");
        // An action that cannot be found leaves the reference empty; the scene still builds, but
        // the Proceed key is then not bound to the controller.
        if (auto proceed = engine::InputActionReference::Create(controls, "Player/Proceed"))
            proceed->performed.Add(controller, &Hub::HubObjectController::Proceed);
    }
    // Runs once the pieces, the objects and the hub manager exist, so whatever it joins through
    // the context is already there. New pieces belong above this call.
    ConnectPieces(ctx);
    // The table's buttons, the modal windows and the notes panel were added to the HUD after the
    // pause menu and would be drawn over it. Moving the pause panel to the end of its siblings
    // puts it on top, so this has to stay after the last HUD element.
    if (auto* menu = ctx.pauseMenu.get())
        if (engine::GameObject* pause = menu->pausePanel.get()) pause->transform().SetAsLastSibling();
    return scene;
}

}  // namespace Scenes
