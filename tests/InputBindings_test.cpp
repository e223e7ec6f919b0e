// The controls of each player mode, played as the platform delivers them (SDL events through the
// window's translation) on keyboard and mouse, a touch screen and a gamepad, in the Suburbs day
// scene at 1280 x 720: walking, looking and talking; the dialogue's proceed, cancel and fight;
// leaving a fight; closing a new rule's announcement; pausing and resuming.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/OnScreenStick.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/SuddenRulesManager.h"
#include "game/frame/Layers.h"
#include "game/frame/StateController.h"
#include "game/frame/PauseMenu.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/player/DialogueController.h"
#include "game/player/FightController.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/GrabManager.h"
#include "game/player/LegAttack.h"
#include "game/player/StartShiftPanel.h"
#include "game/player/UIManager.h"
#include "game/frame/BuildIndices.h"
#include "game/scenes/GameContent.h"
#include "tests/support/InputPlayer.h"
#include "tests/support/RouteHarness.h"

namespace {

using Frame::States;
using testing_support::InputPlayer;
using testing_support::PlayDevice;
using testing_support::RouteHarness;

// Gives the readable suffix of each generated test's name, so it must return something distinct
// and non-empty for each device: gtest accepts only letters, digits and underscores there, and
// refuses duplicates.
std::string Name(PlayDevice d) {
    switch (d) {
        case PlayDevice::KeyboardMouse: return "KeyboardMouse";
        case PlayDevice::Touch: return "Touch";
        case PlayDevice::Gamepad: return "Gamepad";
    }
    // Reached only by a value outside the three enumerators.
    return "";
}

// Built anew for each test and device, so every run loads the scene again. Tests queue input
// through the input player, step the harness until the queue is empty, step a few frames more for
// the game to react, and then read the state from the borrowed scene pointers.
class InputBindings : public testing::TestWithParam<PlayDevice> {
protected:
    // Declared first and so destroyed last: the data folder outlives the world and whatever the
    // world's objects do while they are torn down.
    engine::ScopedDataFolder data;
    engine::World world;
    // Held by pointer because the harness can only be built after the scenes and prefabs are
    // registered and the screen size is reported, which happens in the constructor's body.
    std::unique_ptr<RouteHarness> h;
    std::unique_ptr<InputPlayer> input;
    // Borrowed from the loaded scene along with the four pointers below; the world owns the
    // objects, so nothing here frees them.
    Player::UIManager* hud = nullptr;
    Player::DialogueController* dialogue = nullptr;
    Player::InteractableRaycast* ray = nullptr;
    Frame::StateController* states = nullptr;
    Menus::PauseMenu* pause = nullptr;

    // The order matters: registration and screen size come before the harness loads the scene, and
    // the lookups come after it. Lookups that find nothing leave null, since a gtest fatal
    // assertion cannot be used in a constructor.
    InputBindings() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        engine::Screen::ReportSize(1280, 720);
        h = std::make_unique<RouteHarness>(world, Scenes::kSuburbsDayScene);
        input = std::make_unique<InputPlayer>(GetParam());
        h->SetInput(input.get());
        hud = Player::UIManager::instance.get();
        dialogue = world.FindObjectOfType<Player::DialogueController>(true);
        ray = world.FindObjectOfType<Player::InteractableRaycast>();
        // The player's state is read from the object that carries the raycast, so State() may only
        // be called once that object has been found.
        states = ray ? ray->GetComponent<Frame::StateController>() : nullptr;
        pause = world.FindObjectOfType<Menus::PauseMenu>(true);
        // The scene runs for 20 frames before the banner is closed, so each test body starts in a
        // running game rather than on its first frame.
        h->StepFrames(20);
        // The shift's banner closes with a tap, which is not what these tests are about.
        if (auto* banner = hud ? hud->startShiftPanel.get() : nullptr) banner->Close();
    }
    // The screen, the cursor, the two game flags and the time scale are static and outlive the
    // world. Without this reset, a test that stops while paused would hand its pause to the next
    // one in the same process.
    ~InputBindings() override {
        input.reset();
        h.reset();
        engine::Screen::Reset();
        engine::Cursor::Reset();
        GameEnd::GameEndManager::IsGameEnd = false;
        Menus::PauseMenu::IsPaused = false;
        engine::Time::timeScale = 1.f;
    }

    PlayDevice device() const { return GetParam(); }
    /// Plays the queue to its end.
    bool Play(int maxFrames = 600) {
        // Each turn steps the whole game by one frame, so riders and timers move on while the
        // input plays. The limit keeps a queue that never empties from hanging the run: after 600
        // frames by default the result is false, and the caller's assertion fails.
        for (int i = 0; i < maxFrames && input->busy(); ++i) h->Step();
        return !input->busy();
    }
    States State() const { return states->CurrentState(); }
    // A missing menu or panel reads as not shown.
    bool PausePanelShown() const { return pause && pause->pausePanel && pause->pausePanel->activeSelf(); }

    /// The device's press of a key of the keyboard, a pad button or an on-screen control.
    void Press(SDL_Scancode key, SDL_GameControllerButton pad, const engine::GameObject* control) {
        // This only queues the press; nothing reaches the game until Play() steps the frames. The
        // control matters for touch alone, so the other devices may pass null. On touch a null
        // control fails the test but returns only from Press, not from its caller.
        switch (device()) {
            case PlayDevice::KeyboardMouse: input->Tap(key); break;
            case PlayDevice::Gamepad: input->Tap(pad); break;
            case PlayDevice::Touch:
                ASSERT_NE(control, nullptr);
                input->Click(*control);
                break;
        }
    }

    /// Looks at the rider's chest and presses interact: the left button, the right trigger, or a
    /// tap on the HUD's use button.
    void TalkTo(Passengers::Passenger& p) {
        // The aim point is 1.2 above the rider's origin, computed once: the rider is expected to
        // stay near it while the aim plays out.
        const engine::Vector3 chest = p.transform().position() + engine::Vector3(0.f, 1.2f, 0.f);
        input->Aim(chest);
        ASSERT_TRUE(Play());
        h->StepFrames(2);
        // The cast yields null both for no target and for a target that is not a passenger, so
        // either fails here instead of as a puzzling missing dialogue later. The two frames before
        // it let the raycast catch up with the new view.
        ASSERT_EQ(dynamic_cast<Passengers::Passenger*>(ray->InteractableObject()), &p) << "the crosshair is on the rider";
        switch (device()) {
            case PlayDevice::KeyboardMouse:
                // Press and release are queued together so that the button is not still held when
                // the next step of the test begins.
                input->HandPress();
                input->HandRelease();
                break;
            case PlayDevice::Gamepad:
                // The trigger is an axis: it is pushed fully in and then brought back to 0,
                // otherwise it would stay pressed for the rest of the test.
                input->PadTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f);
                input->PadTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.f);
                break;
            case PlayDevice::Touch: input->Click(hud->interactButton->gameObject()); break;
        }
        ASSERT_TRUE(Play());
        // Leaves time for the dialogue to open. A failed assertion above returns only from this
        // helper, which is why the tests check for DialogueState themselves after calling it.
        h->StepFrames(30);
    }

    // Returns null when the dialogue has no UI object or no child has that name. Keyboard and pad
    // runs ignore that, while a touch run fails in Press.
    const engine::GameObject* DialogueButton(const char* name) const {
        engine::Transform* t = dialogue->dialogueUI ? dialogue->dialogueUI->transform().Find(name) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    // The same lookup under a different root: the fight button is a child of the phrase object,
    // not of the dialogue UI.
    const engine::GameObject* PhraseButton(const char* name) const {
        engine::Transform* t = dialogue->phraseObject ? dialogue->phraseObject->transform().Find(name) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
};

TEST_P(InputBindings, WalkingTheViewTurnsTheBodyMovesAndInteractTalks) {
    ASSERT_TRUE(h->loaded());
    Passengers::Passenger* rider = h->SpawnAboard(Passengers::PaymentTypes::Cash, {0.f, 0.05f, -0.8f});
    ASSERT_NE(rider, nullptr);

    // Backwards along the bus, away from the door, and back again.
    const engine::Vector3 from = ray->transform().localPosition();
    input->Walk({0.f, 1.f}, 0.4f);
    ASSERT_TRUE(Play());
    // Local positions are compared, so movement of a parent does not count as walking. The length
    // ignores direction: the check is that the player moved by more than 0.3, not which way.
    EXPECT_GT(glm::length(ray->transform().localPosition() - from), 0.3f) << "walked";

    TalkTo(*rider);
    EXPECT_EQ(State(), States::DialogueState);
    EXPECT_EQ(dialogue->ActivePassenger(), rider);
    // The serving views take the pointer back from the look.
    EXPECT_FALSE(engine::Cursor::locked());
}

// On the keyboard, Escape is both the dialogue's cancel and the pause key. One press must do the
// first without the second, so both the pause flag and the panel are checked after it.
TEST_P(InputBindings, TheDialogueProceedsAndIsLeftByCancelWithoutPausing) {
    Passengers::Passenger* rider = h->SpawnAboard(Passengers::PaymentTypes::Cash, {0.f, 0.05f, -0.8f});
    ASSERT_NE(rider, nullptr);
    TalkTo(*rider);
    ASSERT_EQ(State(), States::DialogueState);

    Press(SDL_SCANCODE_SPACE, SDL_CONTROLLER_BUTTON_A, DialogueButton("ProceedButton"));
    ASSERT_TRUE(Play());
    h->StepFrames(3);
    EXPECT_TRUE(dialogue->IsHandingStage()) << "proceed starts the handing";

    Press(SDL_SCANCODE_ESCAPE, SDL_CONTROLLER_BUTTON_B, DialogueButton("CancelButton"));
    ASSERT_TRUE(Play());
    h->StepFrames(3);
    EXPECT_EQ(State(), States::RegularState) << "cancel leaves the dialogue";
    EXPECT_FALSE(Menus::PauseMenu::IsPaused) << "the same press does not pause";
    EXPECT_FALSE(PausePanelShown());
}

TEST_P(InputBindings, TheDialogueCancelIsRefusedWhereTheRiderMayNotBeLeft) {
    if (device() == PlayDevice::Touch) GTEST_SKIP() << "the on-screen Cancel is a button, not the cancel input";
    Passengers::Passenger* rider = h->SpawnAboard(Passengers::PaymentTypes::Cash, {0.f, 0.05f, -0.8f});
    ASSERT_NE(rider, nullptr);
    // Set before the talk, so the refusal already holds when the dialogue opens.
    rider->SetCantCancelInteraction(true);
    TalkTo(*rider);
    ASSERT_EQ(State(), States::DialogueState);
    // No control is needed because touch was skipped above. Three frames later the state must
    // still be the dialogue, the same wait after which an allowed cancel has left it in the test
    // before.
    Press(SDL_SCANCODE_ESCAPE, SDL_CONTROLLER_BUTTON_B, nullptr);
    ASSERT_TRUE(Play());
    h->StepFrames(3);
    EXPECT_EQ(State(), States::DialogueState);
}

TEST_P(InputBindings, FightMarksTheRiderAndASecondFightStartsItAndCancelLeavesIt) {
    Passengers::Passenger* rider = h->SpawnAboard(Passengers::PaymentTypes::Cash, {0.f, 0.05f, -0.8f});
    ASSERT_NE(rider, nullptr);
    TalkTo(*rider);
    ASSERT_EQ(State(), States::DialogueState);
    auto* fight = world.FindObjectOfType<Player::FightController>(true);
    ASSERT_NE(fight, nullptr);

    // Fighting takes two presses of the same control. The first only marks the rider and must
    // leave the dialogue open, since the second press is made from that same dialogue.
    Press(SDL_SCANCODE_F, SDL_CONTROLLER_BUTTON_X, PhraseButton("FightButton"));
    ASSERT_TRUE(Play());
    h->StepFrames(5);
    ASSERT_TRUE(rider->fightController && rider->fightController->ReadyToFight()) << "the first fight press marks";
    ASSERT_EQ(State(), States::DialogueState);
    Press(SDL_SCANCODE_F, SDL_CONTROLLER_BUTTON_X, PhraseButton("FightButton"));
    ASSERT_TRUE(Play());
    // The crowd turns to the fight a tenth of a second later.
    h->StepFrames(12);
    ASSERT_EQ(State(), States::FightState) << "the second starts the fight";
    ASSERT_TRUE(fight->enabled());

    // The punches are the mouse buttons, the triggers, the on-screen L and R.
    if (device() == PlayDevice::KeyboardMouse) {
        // Press and release are played separately, with a step between, so that the held state can
        // be seen. The button is let go before the cancel, so the fight is left with nothing held.
        input->MouseButton(SDL_BUTTON_LEFT, true);
        ASSERT_TRUE(Play());
        h->Step();
        EXPECT_TRUE(fight->leftPunchControl->IsPressed());
        input->MouseButton(SDL_BUTTON_LEFT, false);
        ASSERT_TRUE(Play());
    }

    // Only the touch run needs this button; for the other devices a null here is harmless.
    engine::Transform* cancel = fight->controlsUI ? fight->controlsUI->transform().Find("FightCancelButton") : nullptr;
    Press(SDL_SCANCODE_ESCAPE, SDL_CONTROLLER_BUTTON_B, cancel ? &cancel->gameObject() : nullptr);
    ASSERT_TRUE(Play());
    h->StepFrames(3);
    EXPECT_EQ(State(), States::RegularState) << "cancel leaves the fight";
    EXPECT_FALSE(Menus::PauseMenu::IsPaused);
}

TEST_P(InputBindings, PauseAndResume) {
    ASSERT_TRUE(hud && pause);
    // Escape, the pad's Start, the HUD's Pause; then the same again, or the panel's Resume.
    Press(SDL_SCANCODE_ESCAPE, SDL_CONTROLLER_BUTTON_START, hud->optionButton ? &hud->optionButton->gameObject() : nullptr);
    ASSERT_TRUE(Play());
    h->StepFrames(2);
    ASSERT_TRUE(Menus::PauseMenu::IsPaused);
    ASSERT_TRUE(PausePanelShown());
    EXPECT_FALSE(engine::Cursor::locked()) << "the pause panel gets the pointer";
    // Looked up while the panel is open and used again in the second round, as closing the panel
    // hides it without destroying it.
    engine::Transform* resume = pause->pausePanel->transform().Find("ResumeButton");
    ASSERT_NE(resume, nullptr);
    // Keyboard and pad toggle the pause with the key that opened it, while touch has no such key
    // and goes through the panel's button.
    Press(SDL_SCANCODE_ESCAPE, SDL_CONTROLLER_BUTTON_START, &resume->gameObject());
    ASSERT_TRUE(Play());
    h->StepFrames(2);
    EXPECT_FALSE(Menus::PauseMenu::IsPaused);
    EXPECT_FALSE(PausePanelShown());

    // The panel's Resume itself: clicked, tapped, or chosen with the pad.
    Press(SDL_SCANCODE_ESCAPE, SDL_CONTROLLER_BUTTON_START, hud->optionButton ? &hud->optionButton->gameObject() : nullptr);
    ASSERT_TRUE(Play());
    h->StepFrames(2);
    ASSERT_TRUE(PausePanelShown());
    // Click is used for every device here, so keyboard and pad runs also exercise the button that
    // the toggle above passed by.
    input->Click(resume->gameObject());
    ASSERT_TRUE(Play());
    h->StepFrames(2);
    EXPECT_FALSE(Menus::PauseMenu::IsPaused);
}

TEST_P(InputBindings, ANewRuleIsClosedWithGotIt) {
    auto* rules = world.FindObjectOfType<SuddenRules::SuddenRulesManager>(true);
    ASSERT_NE(rules, nullptr);
    // Announces a rule directly instead of waiting for the route to bring one. It puts up the
    // panel and pauses the game, and both are checked before any click.
    rules->PrepareApplyRandomRule();
    engine::GameObject* panel = rules->applySuddenRulePanel.get();
    h->StepFrames(5);
    ASSERT_TRUE(panel && panel->activeSelf());
    ASSERT_TRUE(Menus::PauseMenu::IsPaused);
    // Pressed before it may be closed, it stays.
    engine::Transform* close = panel->transform().Find("Card/CloseButton");
    ASSERT_NE(close, nullptr);
    input->Click(close->gameObject());
    ASSERT_TRUE(Play());
    EXPECT_TRUE(panel->activeSelf());
    // Frames keep being stepped during the pause, because the panel becomes closable only after a
    // delay. The wait ends as soon as closing is allowed; if 120 frames are not enough, the click
    // below changes nothing and the check on the panel fails.
    for (int i = 0; i < 120 && !rules->CanClosePanel(); ++i) h->Step();
    input->Click(close->gameObject());
    ASSERT_TRUE(Play());
    h->Step();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(Menus::PauseMenu::IsPaused);
}

// On a slow window a quick click's press and release come between two frames: the click closes
// the panel, and it is not also a talk to the rider the crosshair is on once the panel is gone.
TEST_P(InputBindings, AQuickClickOnGotItClosesOnlyThePanel) {
    if (device() != PlayDevice::KeyboardMouse) GTEST_SKIP() << "a mouse click";
    Passengers::Passenger* rider = h->SpawnAboard(Passengers::PaymentTypes::Cash, {0.f, 0.05f, -0.8f});
    ASSERT_NE(rider, nullptr);
    // The view is set on the rider before the panel appears, so the rider is what a click leaking
    // through the panel would talk to. Without a target the last check would prove nothing.
    input->Aim(rider->transform().position() + engine::Vector3(0.f, 1.2f, 0.f));
    ASSERT_TRUE(Play());
    h->StepFrames(3);
    ASSERT_EQ(dynamic_cast<Passengers::Passenger*>(ray->InteractableObject()), rider);
    auto* rules = world.FindObjectOfType<SuddenRules::SuddenRulesManager>(true);
    ASSERT_NE(rules, nullptr);
    rules->PrepareApplyRandomRule();
    engine::GameObject* panel = rules->applySuddenRulePanel.get();
    h->StepFrames(5);
    ASSERT_TRUE(panel && panel->activeSelf());
    for (int i = 0; i < 120 && !rules->CanClosePanel(); ++i) h->Step();
    engine::Transform* close = panel->transform().Find("Card/CloseButton");
    ASSERT_NE(close, nullptr);
    // The button's centre as drawn, which may be absent; it is converted to window coordinates
    // below, since the platform's mouse events use those.
    const auto at = InputPlayer::DrawnCentre(close->gameObject());
    ASSERT_TRUE(at);
    // These events go straight to the platform instead of through the input player's queue, which
    // is played out over frames. The pointer gets a frame of its own to arrive over the button
    // before the click.
    input->platform().MouseTo(testing_support::PlatformInput::ToWindow(*at));
    h->Step();
    // No step stands between these two lines, so the next frame receives both press and release at
    // once.
    input->platform().MouseButton(SDL_BUTTON_LEFT, true);
    input->platform().MouseButton(SDL_BUTTON_LEFT, false);
    h->StepFrames(3);
    EXPECT_FALSE(panel->activeSelf()) << "the click closed the panel";
    EXPECT_FALSE(Menus::PauseMenu::IsPaused);
    // Ten more frames give a wrongly started talk time to show itself before the state is read.
    h->StepFrames(10);
    EXPECT_EQ(State(), States::RegularState) << "the click on the panel is not a talk";
}

// The joystick and the use button are drawn for fingers only: a desktop or pad player never sees
// them; the first touch brings them up.
TEST_P(InputBindings, TheTouchControlsShowOnceTheScreenIsTouched) {
    // Visibility is judged by the group's alpha and not by whether the object is active, so a
    // control that is present but faded out counts as unseen. The parameter is generic because the
    // stick and the button are different types.
    const auto seen = [&](const auto* c) {
        return engine::CanvasGroup::GroupAlpha(c->gameObject()) > 0.5f;
    };
    ASSERT_TRUE(hud->joystick && hud->interactButton);
    EXPECT_FALSE(seen(hud->joystick.get()));
    EXPECT_FALSE(seen(hud->interactButton.get()));
    // Every device performs the same walk, but only the touch run may bring the controls up. For
    // keyboard and pad the checks below show that using their own input leaves them hidden.
    input->Walk({0.f, 1.f}, 0.3f);
    ASSERT_TRUE(Play());
    h->StepFrames(2);
    const bool touch = device() == PlayDevice::Touch;
    EXPECT_EQ(seen(hud->joystick.get()), touch);
    EXPECT_EQ(seen(hud->interactButton.get()), touch);
}

TEST_P(InputBindings, EnterOrTheSouthButtonPressesThePanelButtonTheSelectionIsOn) {
    if (device() == PlayDevice::Touch) GTEST_SKIP() << "no keys on a touch screen";
    auto* rules = world.FindObjectOfType<SuddenRules::SuddenRulesManager>(true);
    ASSERT_NE(rules, nullptr);
    rules->PrepareApplyRandomRule();
    engine::GameObject* panel = rules->applySuddenRulePanel.get();
    h->StepFrames(5);
    ASSERT_TRUE(panel && panel->activeSelf());
    // Waits until closing is allowed, as an earlier press would be ignored and the single tap
    // below wasted.
    for (int i = 0; i < 120 && !rules->CanClosePanel(); ++i) h->Step();
    // The first press selects the panel's button and presses it.
    if (device() == PlayDevice::KeyboardMouse) input->Tap(SDL_SCANCODE_RETURN);
    else input->Tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(Play());
    h->Step();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(Menus::PauseMenu::IsPaused);
}

TEST_P(InputBindings, CtrlLetsGoOfTheMouseForTheKickButtonWithoutTalking) {
    if (device() != PlayDevice::KeyboardMouse) GTEST_SKIP() << "the mouse's capture";
    Passengers::Passenger* rider = h->SpawnAboard(Passengers::PaymentTypes::Cash, {0.f, 0.05f, -0.8f});
    ASSERT_NE(rider, nullptr);
    // The kick button is offered only while a rider is aimed at, so the aim must come first.
    input->Aim(rider->transform().position() + engine::Vector3(0.f, 1.2f, 0.f));
    ASSERT_TRUE(Play());
    h->StepFrames(3);
    EXPECT_TRUE(engine::Cursor::locked()) << "walking holds the mouse";
    ASSERT_TRUE(hud->kickButton && hud->kickButton->gameObject().activeInHierarchy()) << "aimed at a rider";
    auto* leg = world.FindObjectOfType<Player::LegAttack>();
    ASSERT_NE(leg, nullptr);
    bool kicked = false;
    // This listener shows that the click reached the button. The swing is checked separately
    // below, so a failure tells a missed click from a kick that did not start.
    hud->kickButton->onClick.Add([&] { kicked = true; });
    input->Click(hud->kickButton->gameObject());
    ASSERT_TRUE(Play());
    h->StepFrames(2);
    EXPECT_TRUE(kicked);
    bool attacked = false;
    // The swing is looked for after every frame because it starts some frames after the click and
    // is over again soon; a single look at a fixed frame could miss it.
    for (int i = 0; i < 40 && !attacked; ++i) {
        h->Step();
        attacked = leg->IsAttacking();
    }
    EXPECT_TRUE(attacked) << "the kick swings";
    EXPECT_EQ(State(), States::RegularState) << "the click on the button is not a talk";
    EXPECT_TRUE(engine::Cursor::locked()) << "Ctrl let go, the mouse looks again";
}

TEST_P(InputBindings, AKnockedOverRiderUnderTheCrosshairBringsUpTheGrabButton) {
    if (device() == PlayDevice::Gamepad) GTEST_SKIP() << "the HUD's buttons take a pointer";
    Passengers::Passenger* rider = h->SpawnAboard(Passengers::PaymentTypes::Cash, {0.f, 0.05f, -0.8f});
    ASSERT_NE(rider, nullptr);
    // The doors stand open at the first stop: a body can be grabbed and dragged out.
    ASSERT_TRUE(h->RunUntil([&] { return h->bus()->AnyDoorOpen(); }, 20.0));
    // The hit goes through the rider's own handler instead of a player's punch, so the test
    // depends on neither the fight nor the kick.
    rider->aiController->HandleGettingHit(engine::Vector3(0.f, 2.f, 0.f), 8.f, engine::ForceMode::Impulse);
    // Aimed at where the body has come to rest.
    h->StepFrames(90);
    // Ninety frames after the hit the ragdoll must still be on, since the grab below needs a body
    // that is lying down.
    ASSERT_TRUE(rider->ragdollController && rider->ragdollController->RagdollEnabled());
    // The rider's own position is only the fallback. The loop replaces it with the centre of the
    // first enabled collider on the ragdoll layer, because the fallen body need not lie where the
    // rider's transform is.
    engine::Vector3 body = rider->transform().position();
    for (engine::Collider* bone : rider->gameObject().GetComponentsInChildren<engine::Collider>())
        if (bone->enabled() && bone->gameObject().layer() == Layers::kRagdollBones) {
            body = bone->bounds().center;
            break;
        }
    input->Aim(body, 1.5f);
    ASSERT_TRUE(Play());
    h->StepFrames(3);
    ASSERT_TRUE(hud->grabButton && hud->grabButton->gameObject().activeInHierarchy()) << "the aim offers the grab";
    auto* grab = world.FindObjectOfType<Player::GrabManager>();
    ASSERT_NE(grab, nullptr);
    // The same button takes hold and lets go, so the second click below is the release. Both are
    // real clicks at the place where the button is drawn.
    input->Click(hud->grabButton->gameObject());
    ASSERT_TRUE(Play());
    h->StepFrames(2);
    EXPECT_TRUE(grab->isGrabbing);
    input->Click(hud->grabButton->gameObject());
    ASSERT_TRUE(Play());
    h->StepFrames(2);
    EXPECT_FALSE(grab->isGrabbing) << "a second press lets go";
}

// Runs each test above once per device, with names such as
// Devices/InputBindings.PauseAndResume/Touch. Tests that make no sense for a device skip
// themselves, so a new device added here runs through all of them unless they say otherwise.
INSTANTIATE_TEST_SUITE_P(Devices, InputBindings,
                         testing::Values(PlayDevice::KeyboardMouse, PlayDevice::Touch, PlayDevice::Gamepad),
                         [](const testing::TestParamInfo<PlayDevice>& info) { return Name(info.param); });

}  // namespace
