/*
 * Builds what a passenger is served with, on screen and in view, and wires it to the player's
 * controllers. BuildServing takes finished pieces from the scene context, creates panels under the
 * HUD root and hands pointers to them to the dialogue, the hand, the bag's pockets and the
 * terminal, which drive them afterwards. Presses reach those controllers by click handlers or, for
 * the phrase panel, through the input system. The panels start inactive, so whoever holds the
 * pointer has to show them. Pointers are copied once, so a piece missing from the context at that
 * moment stays unwired.
 */
#include "game/scenes/pieces/ServingPiece.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/geom/Renderer.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionReference.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/Layers.h"
#include "game/player/BagPocket.h"
#include "game/player/BagUnit.h"
#include "game/player/CameraDragZone.h"
#include "game/player/DialogeManager.h"
#include "game/player/DialogueController.h"
#include "game/player/HandController.h"
#include "game/player/KuliokUnit.h"
#include "game/player/OnScreenActionButton.h"
#include "game/player/POS.h"
#include "game/player/TicketRoll.h"
#include "game/player/UIManager.h"
#include "game/scenes/kit/UiKit.h"
#include "game/scenes/prefabs/AvatarPhotos.h"
#include "game/scenes/prefabs/HeldThings.h"

namespace Scenes {

namespace {

using engine::AnchorPreset;
using engine::Color;
using engine::Make;
using engine::MakeUi;
using engine::TextAnchor;
using engine::Vector2;
using engine::Vector3;

constexpr const char* kTable = "Serving";

const Color kPanel(0.06f, 0.08f, 0.13f, 0.86f);
const Color kCard(0.96f, 0.95f, 0.9f, 1.f);
const Color kInk(0.1f, 0.12f, 0.18f, 1.f);

// A label that shows an entry of the serving table in the selected locale, following changes.
engine::Label* LocLabel(engine::UiBuilder& b, const char* key, float size, TextAnchor anchor = TextAnchor::MiddleCenter,
                        const Color& color = Color::white()) {
    return LocalizedLabel(b, {kTable, key}, {.size = size, .anchor = anchor, .color = color});
}

// The controller of a layout animator: the side and peek moves of a pass, the bounce of a
// held thing.
std::shared_ptr<const engine::AnimatorController> HandAnimations() {
    // Each call makes a fresh controller, so the animators do not share one. The names are what a
    // trigger or flag is looked up by, so code that sets them has to use the spelling here,
    // PeakLeft included.
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "HandThing";
    for (const char* trigger : {"Bounce", "AppearAtSide"}) {
        engine::AnimatorControllerParameter p;
        p.name = trigger;
        p.type = engine::AnimatorControllerParameterType::Trigger;
        c->parameters.push_back(p);
    }
    engine::AnimatorControllerParameter peek;
    peek.name = "PeakLeft";
    peek.type = engine::AnimatorControllerParameterType::Bool;
    c->parameters.push_back(peek);
    engine::AnimatorStateData idle;
    idle.name = "Idle";
    c->states.push_back(idle);
    return c;
}

engine::Animator* AnimatorOn(engine::GameObject* go) {
    auto* a = go->AddComponent<engine::Animator>();
    a->SetController(HandAnimations());
    return a;
}

// The captions of the HUD's serving buttons.
const CaptionLook kHudCaption{.text = {.color = kInk}, .inset = 6.f};
// The dialogue's buttons are placed by their centres.
const Vector2 kCentre(0.5f, 0.5f);

// Pointers into one card, copied into the hand controller later. The sex and ageGroup labels stay
// null unless two extra rows are asked for, and type stays null unless the card is a space pass.
struct PassLayout {
    engine::GameObject* root = nullptr;
    engine::Label* name = nullptr;
    engine::Label* dob = nullptr;
    engine::Image* photo = nullptr;
    engine::Label* exp = nullptr;
    engine::Label* sex = nullptr;
    engine::Label* ageGroup = nullptr;
    engine::Label* type = nullptr;
    engine::Animator* animator = nullptr;
};

// One pass layout: a card beside the cursor with the photo on the left and the fields on the
// right; the extended card adds sex and age group, the space card the passenger type.
PassLayout BuildPassLayout(engine::Transform* hand, const char* name, const Color& band, int extraRows,
                           bool space) {
    PassLayout l;
    // The card is 250 high without extra rows and 330 with two. Rows start at -56 and step by 52,
    // so the third value ends at -210 and the fifth at -314, both within those heights.
    const float height = 250.f + 40.f * static_cast<float>(extraRows);
    auto card = MakeUi(name, hand);
    // The pivot is the lower left corner, set 40 right and 30 above the hand's centre, so the card
    // extends up and away from the cursor instead of covering it.
    card.Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {40.f, 30.f}, {430.f, height}).AddImage(kCard);
    l.root = card.go();
    auto head = MakeUi("Band", card.go());
    head.Rect({0, 1}, {1, 1}, {0.5f, 1.f}, {0, 0}, {0, 44}).AddImage(band);
    LocLabel(head, "TravelPass", 26.f);
    auto photo = MakeUi("Photo", card.go());
    photo.Rect({0, 1}, {0, 1}, {0, 1}, {14, -56}, {130, 160});
    l.photo = photo.AddImage(Color::white());
    // A sprite of 96 by 120, the size the avatar photos are registered with, is shown in the 130
    // by 160 box as 128 by 160 instead of being stretched.
    l.photo->preserveAspect = true;
    float y = -56.f;
    // Lays a caption with its value 20 lower, then moves y down by 52, so the order of the calls
    // is the order on the card. The new label's pointer is written through the reference into the
    // layout field passed in.
    auto row = [&](const char* key, engine::Label*& value) {
        auto k = MakeUi(key, card.go());
        k.Rect({0, 1}, {0, 1}, {0, 1}, {156, y}, {260, 22});
        LocLabel(k, key, 18.f, TextAnchor::UpperLeft, Color(0.4f, 0.42f, 0.5f, 1.f));
        auto v = MakeUi("Value", card.go());
        v.Rect({0, 1}, {0, 1}, {0, 1}, {156, y - 20.f}, {264, 30});
        value = v.AddLabel("", 24.f, TextAnchor::UpperLeft);
        value->color = kInk;
        y -= 52.f;
    };
    row("Name", l.name);
    row("Born", l.dob);
    row("ValidUntil", l.exp);
    if (extraRows >= 2) {
        row("Sex", l.sex);
        row("AgeGroup", l.ageGroup);
    }
    if (space) row("Type", l.type);
    l.animator = AnimatorOn(card.go());
    // Hidden once complete. The three cards occupy one place beside the cursor and would cover
    // each other if they started visible.
    card.go()->SetActive(false);
    return l;
}

}  // namespace

ServingPiece BuildServing(SceneContext& ctx, const PlayerPiece& player, const ServingOptions& o) {
    ServingPiece s;
    Player::DialogueController* d = ctx.dialogueController.get();
    Player::HandController* hand = ctx.handController.get();
    Player::UIManager* hud = ctx.hud.get();
    // Nothing has been created at this point, so the early return leaves no half-built panels. The
    // caller gets a piece whose pointers are all null and has to check them.
    if (!d || !hand) {
        engine::Debug::LogError("the serving is not built: the player's dialogue or hand cursor is missing");
        return s;
    }
    auto controls = engine::InputActionAsset::Load("controls");
    const auto action = [&](const char* path) { return engine::InputActionReference::Create(controls, path); };

    // The pieces are passed on as they stand in the context now; a bag, roll or kuliok put there
    // after this point would not reach the dialogue.
    d->passengersManagerSocket = ctx.passengersManagerSocket;
    d->moneyManagerSocket = ctx.moneyManagerSocket;
    d->statsManagerSocket = ctx.statsManagerSocket;
    d->bag = ctx.bag;
    d->handController = hand;
    d->ticketRoll = ctx.ticketRoll;
    d->kuliok = ctx.kuliok;
    d->pauseMenu = ctx.pauseMenu;
    d->lookZone = player.lookZone;
    hand->lookZone = player.lookZone;
    d->fightAction = action("Player/Fight");
    d->skipFightAction = action("Player/SkipFight");
    d->stopAnnoyanceAction = action("Player/StopAnnoyance");
    d->takeTravelPassAction = action("Player/TakeTravelPass");
    d->proceedAction = action("Player/Proceed");
    d->cancelInteractionAction = action("Player/Cancel");
    engine::Transform* camera = player.camera ? &player.camera->transform() : nullptr;
    d->mainCamera = camera;
    d->cameraDriver = player.cameraDriver;
    d->handingUI = MakeUi("HandingUI", ctx.hudRoot).Fill().go();
    d->handingUI->SetActive(false);

    auto greetings = std::make_shared<Player::DialogeManager>();
    // Two phrases per mood, under keys such as Cheerful_1 and Cheerful_2. They are resolved to
    // text here, in the locale selected while the scene is built, unlike the labels made by
    // LocLabel. Raising the bound needs matching entries for the three moods.
    for (int i = 1; i <= 2; ++i) {
        const std::string n = std::to_string(i);
        greetings->cheerfulDialogues.push_back(engine::LocalizedString{kTable, "Cheerful_" + n}.GetLocalizedString());
        greetings->angryDialogues.push_back(engine::LocalizedString{kTable, "Angry_" + n}.GetLocalizedString());
        greetings->sarcasticDialogues.push_back(engine::LocalizedString{kTable, "Sarcastic_" + n}.GetLocalizedString());
    }
    d->dialogeManager = greetings;

    // The phrase panel, top middle, with the fight, skip-fight and stop-annoyance controls.
    auto phrase = MakeUi("PhrasePanel", ctx.hudRoot);
    phrase.Rect({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -110}, {780, 190});
    d->phrasePanel = phrase.AddImage(kPanel);
    d->phraseObject = phrase.go();
    // In the panel's 190 of height the greeting takes 12 to 60 from the top, the phrase 62 to 106,
    // and the buttons start at 126. A taller text line has 20 units to use before it meets a
    // button.
    d->dialogueText = MakeUi("Greeting", phrase.go()).Rect({0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {-32, 48})
                          .AddLabel("", 30.f, TextAnchor::MiddleCenter);
    d->phraseText = MakeUi("Phrase", phrase.go()).Rect({0, 1}, {1, 1}, {0.5f, 1}, {0, -62}, {-32, 44})
                        .AddLabel("", 24.f, TextAnchor::MiddleCenter);
    d->phraseText->color = Color(0.85f, 0.88f, 0.95f, 1.f);
    struct Pad {
        const char* name;
        const char* key;
        const char* control;
        float x;
        Color color;
    };
    // Buttons are 230 wide and 250 apart, which leaves gaps of 20; the outer ones end 365 from the
    // middle, inside the panel's half width of 390.
    const Pad pads[] = {{"FightButton", "Fight", "<Gamepad>/buttonWest", -250.f, Color(0.7f, 0.2f, 0.2f, 0.95f)},
                        {"SkipFightButton", "SkipFight", "<Gamepad>/buttonNorth", 0.f, Color(0.25f, 0.4f, 0.7f, 0.95f)},
                        {"StopAnnoyanceButton", "StopAnnoyance", "<Gamepad>/rightShoulder", 250.f,
                         Color(0.3f, 0.55f, 0.35f, 0.95f)}};
    for (const Pad& p : pads) {
        auto* button = CaptionedButton(
            MakeUi(p.name, phrase.go()).Anchor(AnchorPreset::Bottom, kCentre, {p.x, 36.f}, {230.f, 56.f}), p.color,
            {kTable, p.key});
        // These buttons get no click handler. They carry a gamepad control's path and reach the
        // dialogue through the input actions, so the path has to agree with a binding in the
        // controls asset.
        button->gameObject().AddComponent<Player::OnScreenActionButton>()->controlPath = p.control;
        // The key is a char pointer, so it is wrapped in a string to compare the text and not the
        // address.
        if (std::string(p.key) == "SkipFight") {
            auto price = MakeUi("Price", &button->gameObject().transform());
            price.Rect({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-8, 0}, {60, 40});
            d->skipFightPriceTMP = price.AddLabel("", 22.f, TextAnchor::MiddleRight);
            d->skipFightPriceTMP->raycastTarget = false;
        }
    }
    phrase.go()->SetActive(false);
    s.phrasePanel = phrase.go();

    // Cancel and proceed, at the left edge, for the whole dialogue (the joystick below is hidden
    // meanwhile); low enough to keep clear of the pause button on wide screens too.
    auto buttons = MakeUi("DialogueButtons", ctx.hudRoot);
    buttons.Rect({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, -10}, {180, 170});
    auto* cancel = CaptionedButton(
        MakeUi("CancelButton", buttons.go()).Anchor(AnchorPreset::Top, kCentre, {0.f, -40.f}, {170.f, 70.f}),
        Color(0.45f, 0.45f, 0.5f, 0.95f), {kTable, "Cancel"});
    cancel->onClick.Add(d, &Player::DialogueController::CancelInteractionFromUIButton);
    auto* proceed = CaptionedButton(
        MakeUi("ProceedButton", buttons.go()).Anchor(AnchorPreset::Bottom, kCentre, {0.f, 40.f}, {170.f, 70.f}),
        Color(0.2f, 0.55f, 0.3f, 0.95f), {kTable, "Proceed"});
    proceed->onClick.Add(d, &Player::DialogueController::ProceedFromUIButton);
    buttons.go()->SetActive(false);
    d->dialogueUI = buttons.go();
    s.dialogueButtons = buttons.go();

    // The HUD's serving buttons get captions and their steps.
    if (hud) {
        Caption(hud->takeCashButton.get(), {kTable, "TakeCash"}, kHudCaption);
        Caption(hud->giveCashButton.get(), {kTable, "GiveChange"}, kHudCaption);
        Caption(hud->takeCardButton.get(), {kTable, "TakeCard"}, kHudCaption);
        Caption(hud->SwipeCardButton.get(), {kTable, "Swipe"}, kHudCaption);
        Caption(hud->AcceptTravelPass.get(), {kTable, "Accept"}, kHudCaption);
        Caption(hud->deniedTravelPass.get(), {kTable, "Deny"}, kHudCaption);
        if (auto* b = hud->takeCashButton.get()) b->onClick.Add(d, &Player::DialogueController::TakeCashViaButton);
        if (auto* b = hud->giveCashButton.get()) b->onClick.Add(d, &Player::DialogueController::GiveChange);
        // Taking the card goes to the HUD, which brings up the swipe button; the click that
        // reaches the dialogue is the swipe after it.
        if (auto* b = hud->takeCardButton.get()) b->onClick.Add(hud, &Player::UIManager::ShowSwipeCardButton);
        if (auto* b = hud->SwipeCardButton.get()) b->onClick.Add(d, &Player::DialogueController::SwipeCard);
        if (auto* b = hud->AcceptTravelPass.get()) b->onClick.Add(d, &Player::DialogueController::AcceptTravellPass);
        if (auto* b = hud->deniedTravelPass.get()) b->onClick.Add(d, &Player::DialogueController::DeniedTravellPass);
    }

    // The change display, right of the middle, left of the column of rule and ticket icons at
    // the right edge (which it covered) and below the money earned.
    auto change = MakeUi("ChangeDisplay", ctx.hudRoot);
    change.Rect({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-164, 78}, {330, 200}).AddImage(kPanel);
    float y = -14.f;
    // Steps y by 44 per row: the tops are 14, 58, 102 and 146 down, and the last row ends at 186
    // of the panel's 200. The figure starts as 0, and its label is stored through the reference in
    // the dialogue controller's own field.
    auto changeRow = [&](const char* key, engine::Ref<engine::Label>& value) {
        auto k = MakeUi(key, change.go());
        k.Rect({0, 1}, {0, 1}, {0, 1}, {16, y}, {190, 40});
        LocLabel(k, key, 26.f, TextAnchor::MiddleLeft);
        auto v = MakeUi("Value", change.go());
        v.Rect({1, 1}, {1, 1}, {1, 1}, {-16, y}, {110, 40});
        value = v.AddLabel("0", 30.f, TextAnchor::MiddleRight);
        y -= 44.f;
    };
    changeRow("Received", d->receivedChangeTMP);
    changeRow("Ticket", d->totalChangeTMP);
    changeRow("ChangeDue", d->expectedChangeTMP);
    changeRow("Giving", d->givingChangeTMP);
    change.go()->SetActive(false);
    // The field is named for the expected change but holds the whole panel, so switching it shows
    // or hides the four rows together.
    d->expectedChangeObject = change.go();
    s.changeDisplay = change.go();

    // Today's date beside a pass in the hand.
    auto date = MakeUi("CurrentDate", ctx.hudRoot);
    // Both panels hang from the middle of the right edge. The change display reaches down to -22
    // and this one starts at -42, so they can be shown together without overlapping.
    date.Rect({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-24, -90}, {260, 96}).AddImage(kPanel);
    auto dateKey = MakeUi("Today", date.go());
    dateKey.Rect({0, 1}, {1, 1}, {0.5f, 1}, {0, -6}, {-20, 36});
    LocLabel(dateKey, "Today", 24.f);
    d->currentDateTMP = MakeUi("Date", date.go()).Rect({0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-20, 44})
                            .AddLabel("", 34.f, TextAnchor::MiddleCenter);
    date.go()->SetActive(false);
    d->currentDateIndicator = date.go();

    // A released pass lies at the left side of the screen.
    auto side = MakeUi("TravelPassSide", ctx.hudRoot);
    // A bare marker with no image, 300 units to the left of the HUD root's left edge; the dialogue
    // takes its transform as a location.
    side.Rect({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {-300, -120}, {10, 10});
    d->travelPassSideLocation = &side.transform();

    // The hand cursor and what it shows held.
    engine::Transform* handT = hand->handObject.get();
    // Without a hand object the cursor, the held things and the passes are skipped, and their
    // fields keep the values they had.
    if (handT) {
        // The children below are anchored to the hand's rectangle, so it needs a RectTransform
        // with a size; an existing one is reused.
        handT->gameObject().GetOrAddComponent<engine::RectTransform>()->SetSizeDelta({40.f, 40.f});
        d->handObj = handT;
        d->travelPassHandLocation = handT;
        auto pointer = MakeUi("Pointer", handT);
        // The cursor and the things held lie right at the pointer; as raycast targets they would
        // catch the click meant for the button below them.
        pointer.At({0, 0}, {34, 34}).AddImage(Color(1.f, 0.85f, 0.3f, 0.9f))->raycastTarget = false;
        hand->cursorImage = pointer.go();
        pointer.go()->SetActive(false);
        auto bills = MakeUi("Bills", handT);
        bills.At({46, -40}, {120, 62}).AddImage(Color(0.45f, 0.7f, 0.45f, 1.f))->raycastTarget = false;
        hand->billsObj = bills.go();
        hand->billsValueTMP = MakeUi("Value", bills.go()).Fill(4.f).AddLabel("", 32.f, TextAnchor::MiddleCenter);
        hand->billsValueTMP->color = kInk;
        hand->billsAnimator = AnimatorOn(bills.go());
        bills.go()->SetActive(false);
        auto ticket = MakeUi("Ticket", handT);
        ticket.At({40, -40}, {90, 56}).AddImage(Color(0.95f, 0.85f, 0.55f, 1.f))->raycastTarget = false;
        hand->ticketsObj = ticket.go();
        hand->ticketsValueTMP = MakeUi("Value", ticket.go()).Fill(4.f).AddLabel("", 30.f, TextAnchor::MiddleCenter);
        hand->ticketsValueTMP->color = kInk;
        hand->ticketsAnimator = AnimatorOn(ticket.go());
        ticket.go()->SetActive(false);
        auto posImage = MakeUi("Terminal", handT);
        posImage.At({44, -50}, {70, 100});
        hand->posImage = posImage.AddImage(Color(0.2f, 0.22f, 0.26f, 1.f));
        hand->posImage->raycastTarget = false;
        // Bills and ticket are hidden by switching their objects off. Here just the image is
        // disabled, so the object and its animator stay active.
        hand->posImage->SetEnabled(false);
        hand->posAnimator = AnimatorOn(posImage.go());

        const PassLayout regular = BuildPassLayout(handT, "TravelPass", Color(0.2f, 0.45f, 0.75f, 1.f), 0, false);
        const PassLayout extended = BuildPassLayout(handT, "TravelPassExtended", Color(0.6f, 0.3f, 0.6f, 1.f), 2, false);
        const PassLayout space = BuildPassLayout(handT, "TravelPassSpace", Color(0.1f, 0.1f, 0.3f, 1.f), 0, true);
        hand->travelPassObj = regular.root;
        hand->travelPassExtendedObj = extended.root;
        hand->travelPassSpaceObj = space.root;
        hand->travelPassNameTMP = regular.name;
        hand->travelPassExtendedNameTMP = extended.name;
        hand->travelPassSpaceNameTMP = space.name;
        hand->travelPassDobTMP = regular.dob;
        hand->travelPassExtendedDobTMP = extended.dob;
        hand->travelPassSpaceDobTMP = space.dob;
        hand->travelPassPhotoImage = regular.photo;
        hand->travelPassExtendedPhotoImage = extended.photo;
        hand->travelPassSpacePhotoImage = space.photo;
        hand->travelPassExpTMP = regular.exp;
        hand->travelPassExtendedExpTMP = extended.exp;
        hand->travelPassSpaceExpTMP = space.exp;
        // Sex and age group exist on the extended card and type on the space card; in the other
        // layouts these pointers are null, so they are not copied.
        hand->travelPassExtendedSexLocalizeEvent = extended.sex;
        hand->travelPassExtendedAgeGroupLocalizeEvent = extended.ageGroup;
        hand->travelPassSpacePassengerTyoeLocalizeEvent = space.type;
        hand->travelPassAnimator = regular.animator;
        hand->travelPassExtendedAnimator = extended.animator;
        hand->travelPassSpaceAnimator = space.animator;
        d->travelPassRectTransform = &regular.root->transform();
        d->travelPassExtendedRectTransform = &extended.root->transform();
        d->travelPasSpaceRectTransform = &space.root->transform();
    }
    hand->mainInteraction = action("Player/InteractionMain");

    // The bag in front of the conductor, below the view; one pocket per denomination in a row.
    if (Player::BagUnit* bag = ctx.bag.get()) {
        engine::GameObject* bagGo = &bag->gameObject();
        // The bag hangs on the player, 1.02 up and 0.5 ahead, whereas the roll and the terminal
        // hang on the camera. Without placeInView it keeps the pose it came with, but is still
        // drawn and wired below.
        if (player.player && o.placeInView) {
            bagGo->transform().SetParent(&player.player->transform(), false);
            bagGo->transform().SetLocalPosition(Vector3(0.f, 1.02f, 0.5f));
        }
        bagGo->SetLayer(Layers::kInteractable);
        DrawCashBag(&bagGo->transform(), 0.5f, 0.22f);
        // The bag, the roll and the terminal ride with the conductor: their click targets are
        // triggers, so passengers walking past are not pushed by them.
        if (auto* box = bag->BoxCollider()) {
            box->SetIsTrigger(true);
            box->SetSize(Vector3(0.5f, 0.1f, 0.22f));
            // The collider starts disabled, so the bag takes no clicks until other code enables
            // it.
            box->SetEnabled(false);
        }
        bag->dialogueController = d;
        bag->hideUntilHanding = o.hideBagUntilHanding;
        bag->handController = hand;
        bag->mainInteraction = action("Player/InteractionMain");
        // The mask goes with the layer set on the bag above and on the pockets below; changing one
        // means changing the other.
        bag->takeablesMask = Layers::kInteractableMask;
        const std::size_t n = bag->pockets.size();
        // The bills panel: one button per pocket, bottom middle.
        auto panel = MakeUi("BillsUI", ctx.hudRoot);
        // Buttons of 106 with gaps of 12 between them and at both ends: five pockets give 118 * 5
        // + 12 = 602.
        const float width = 118.f * static_cast<float>(n) + 12.f;
        panel.Rect({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 120}, {width, 126}).AddImage(kPanel);
        for (std::size_t i = 0; i < n; ++i) {
            Player::BagPocket* pocket = bag->pockets[i].get();
            // A null pocket is skipped but keeps its slot, so the positions and the index sent to
            // PaidChange still match the bag's list.
            if (!pocket) continue;
            // Offsets centred on zero: with five pockets they run from -2 to 2, with four from
            // -1.5 to 1.5.
            const float x = (static_cast<float>(i) - (static_cast<float>(n) - 1.f) / 2.f);
            engine::GameObject* pg = &pocket->gameObject();
            pg->SetLayer(Layers::kInteractable);
            // The pitch shrinks as pockets are added. Five stand 0.092 apart, with colliders 0.088
            // wide and bill stacks 0.08 wide, so neighbouring click areas do not overlap.
            pg->transform().SetLocalPosition(Vector3(x * (0.46f / static_cast<float>(n)), 0.02f, 0.f));
            if (auto* col = dynamic_cast<engine::BoxCollider*>(pocket->col.get())) {
                col->SetIsTrigger(true);
                col->SetSize(Vector3(0.44f / static_cast<float>(n), 0.05f, 0.18f));
            }
            DrawBillStack(&pg->transform(), Vector3(0.4f / static_cast<float>(n), 0.02f, 0.12f), Color(0.45f, 0.7f, 0.45f, 1.f));
            // Bills taken from the pocket itself go to the hand, while the pocket's button calls
            // PaidChange with its index.
            pocket->ItemTaken.Add(hand, &Player::HandController::AddCashToHand);
            auto b = MakeUi("Pocket", panel.go());
            b.Rect({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12.f + 118.f * static_cast<float>(i), 0}, {106, 106})
                .AddImage(Color(0.45f, 0.7f, 0.45f, 1.f));
            auto* button = b.AddButton();
            pocket->billButton = button;
            const int index = static_cast<int>(i);
            // The handler checks this reference before using it, and holds its own copy of the
            // index because the loop variable is gone by the time of a click.
            engine::Ref<Player::DialogueController> dref(d);
            button->onClick.Add([dref, index] {
                if (auto* dc = dref.get()) dc->PaidChange(index);
            });
            auto value = MakeUi("Denomination", b.go());
            value.Rect({0, 1}, {1, 1}, {0.5f, 1}, {0, -4}, {0, 56});
            pocket->denominationTMP = value.AddLabel("", 44.f, TextAnchor::MiddleCenter);
            pocket->denominationTMP->raycastTarget = false;
            auto count = MakeUi("Count", b.go());
            count.Rect({0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {0, 40});
            pocket->billsAmountTMP = count.AddLabel("", 30.f, TextAnchor::MiddleCenter);
            pocket->billsAmountTMP->raycastTarget = false;
            pocket->defaultTextColor = kInk;
            pocket->noBillsTextColor = Color(0.55f, 0.2f, 0.2f, 1.f);
            pocket->takeMoneyCooldown = 0.25f;
        }
        panel.go()->SetActive(false);
        bag->billsUI = panel.go();
        s.billsUI = panel.go();
    }

    // The ticket roll at the lower left of the view, the terminal at the lower right.
    if (Player::TicketRoll* roll = ctx.ticketRoll.get()) {
        engine::GameObject* rg = &roll->gameObject();
        if (camera && o.placeInView) {
            rg->transform().SetParent(camera, false);
            rg->transform().SetLocalPosition(Vector3(-0.3f, -0.24f, 0.6f));
        }
        DrawTicketRoll(&rg->transform());
        if (auto* col = dynamic_cast<engine::BoxCollider*>(roll->col.get())) {
            col->SetIsTrigger(true);
            col->SetSize(Vector3(0.07f, 0.07f, 0.07f));
        }
        roll->mainInteraction = action("Player/InteractionMain");
    }
    // The terminal is made here and not taken from the context, so placeInView does not apply to
    // it and the camera is its parent in both cases.
    auto posB = Make("POS", camera).Layer(Layers::kInteractable).Local(Vector3(0.3f, -0.24f, 0.6f));
    posB.go()->SetActive(true);
    auto* pos = posB.Add<Player::POS>();
    pos->itemRenderer = DrawCardTerminal(posB.tr());
    pos->col = posB.Add<engine::BoxCollider>();
    static_cast<engine::BoxCollider*>(pos->col.get())->SetSize(Vector3(0.065f, 0.03f, 0.105f));
    static_cast<engine::BoxCollider*>(pos->col.get())->SetIsTrigger(true);
    pos->animationTime = 0.15f;
    pos->scanRotation = Vector3(-30.f, 0.f, 0.f);
    // A thin slab that starts hidden on the terminal. Its local position is repeated in
    // cardOriginPos below, and the two have to stay equal, or the card would rest somewhere other
    // than where the terminal starts it.
    auto cardB = Make("Card", posB).Local(Vector3(0.f, 0.02f, -0.05f)).Scale(Vector3(0.054f, 0.003f, 0.085f))
                     .Mesh(engine::PrimitiveType::Cube).Paint(Color(0.15f, 0.3f, 0.6f, 1.f));
    cardB.go()->SetActive(false);
    pos->card = &cardB.transform();
    pos->cardOriginPos = Vector3(0.f, 0.02f, -0.05f);
    // Compared with the origin, the card moves 0.1 along z, from -0.05 to 0.05, with x and y
    // unchanged.
    pos->cardScanPos = Vector3(0.f, 0.02f, 0.05f);
    pos->handController = hand;
    pos->takeablesMask = Layers::kInteractableMask;
    pos->mainInteraction = action("Player/InteractionMain");
    d->pos = pos;
    s.pos = pos;
    if (ctx.kuliok) ctx.kuliok->handController = hand;
    return s;
}

}  // namespace Scenes
