// The interaction ray with priced objects: a click needs the price in the bag and takes nothing;
// a hold uses the object after its hold time and then takes the price.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/frame/IInteractable.h"
#include "game/frame/StateController.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/MoneyManager.h"
#include "game/player/UIManager.h"
#include "tests/support/FrameScene.h"

namespace {

// Checks how aiming, clicking and holding use a priced object, through a test device that counts
// its uses and notes the bag at the moment of use. Build writes the money into the preferences,
// creates the frame scene and puts one device on the line of sight. Tests then send keys, mouse or
// button events, or call the ray directly, step the world, and read the device, the bag and the
// HUD. The order is fixed: preferences first, then the scene, then the regular state, then frames
// for the ray to find its target.
struct PricedDevice : engine::Component, Frame::IInteractable {
    bool hold = false;
    float holdTime = 1.f;
    int cost = 10;
    bool usable = true;
    int uses = 0;
    // Stays -1 until the first use, and also when no money manager is set, so it cannot be
    // mistaken for an empty bag of 0.
    int bagWhenUsed = -1;
    Player::MoneyManager* money = nullptr;
    bool IsInteractable() const override { return usable; }
    int InteractCost() const override { return cost; }
    bool IsHold() const override { return hold; }
    float HoldTime() const override { return holdTime; }
    void Interact(engine::GameObject*) override {
        ++uses;
        // The bag is read inside the use itself, which shows whether the charge came before or
        // after. With 40 in the bag and a price of 10, it reads 40 if the use comes first and 30
        // if the charge does.
        bagWhenUsed = money ? money->TotalAmount() : -1;
    }
};

struct InteractionRay : testing::Test {
    engine::ScopedDataFolder folder;
    // Held by pointer so that a test can tear the world down and start a new one partway through.
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    Scenes::FrameScene s;
    PricedDevice* device = nullptr;

    // Members are destroyed in reverse order, which would take the scene handles before the world.
    // Resetting here lets the world go while the handles and the data folder still exist.
    ~InteractionRay() override { world.reset(); }

    // Call it after Build, since the device takes its money manager from the scene. The new object
    // needs frames to pass before the ray reports it.
    PricedDevice* AddDevice(const char* name, engine::Vector3 at, int cost, bool trigger = false) {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(Scenes::kInteractableLayer);
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->SetIsTrigger(trigger);
        auto* d = go->AddComponent<PricedDevice>();
        d->cost = cost;
        d->money = s.moneyManager.get();
        return d;
    }
    // Sends the pointer event straight to the button, with no screen position or hit test. A press
    // lasts until the matching call with false.
    void PressInteractButton(bool down) {
        engine::PointerEventData e;
        auto* b = s.hud->interactButton.get();
        if (down) b->OnPointerDown(e);
        else b->OnPointerUp(e);
    }

    void Build(int bag, bool hold) {
        engine::Prefs::SetInt("firstAddMoney", 1);
        // Written before the scene is built, because the bag starts with this amount: Build(40,
        // ...) gives a Bag() of 40.
        engine::Prefs::SetInt("TotalMoney", bag);
        s = Scenes::BuildFrameScene();
        auto* go = engine::GameObject::Create("Generator");
        go->SetLayer(Scenes::kInteractableLayer);
        // At 1.7 the box lies at the height the ray travels, 3 units ahead of the player looking
        // along +z. The other devices use the same height.
        go->transform().SetPosition(engine::Vector3(0.f, 1.7f, 3.f));
        go->AddComponent<engine::BoxCollider>();
        device = go->AddComponent<PricedDevice>();
        device->hold = hold;
        device->money = s.moneyManager.get();
        s.stateController->ChangeState(Frame::States::RegularState);
        // These frames let the ray pick up the device, so tests can check the target straight
        // after Build.
        world->StepFrames(2);
    }
    int Bag() const { return s.moneyManager->TotalAmount(); }
    float Fill() const { return s.interactProgress->fillAmount(); }
};

TEST_F(InteractionRay, AimingShowsTheButtonsAndThePriceLookingAwayHidesThem) {
    Build(40, false);
    EXPECT_EQ(s.ray->InteractableObject(), device);
    EXPECT_TRUE(s.interactButton->activeSelf());
    EXPECT_TRUE(s.kickButton->activeSelf());
    EXPECT_EQ(s.interactCostLabel->text(), "10");
    // Half a turn makes the player look along -z, where the test has placed nothing.
    s.player->transform().SetEulerAngles(engine::Vector3(0.f, 180.f, 0.f));
    world->StepFrames(1);
    EXPECT_FALSE(s.ray->IsCrosshairActive());
    EXPECT_FALSE(s.interactButton->activeSelf());
    EXPECT_FALSE(s.kickButton->activeSelf());
}

TEST_F(InteractionRay, ClickNeedsThePriceAndTakesNothing) {
    struct Case {
        int bag;
        int uses;
    };
    // The price is 10: a bag of 8 is refused and a bag of 12 is accepted, and the bag stays at 8
    // or 12 either way.
    for (Case c : {Case{8, 0}, Case{12, 1}}) {
        // The old world is destroyed first. Assigning a new one directly would construct it while
        // the old one was still alive.
        world.reset();
        world = std::make_unique<engine::World>();
        Build(c.bag, false);
        auto* costAnimator = s.interactCostLabel->GetComponent<engine::Animator>();
        s.ray->Interact();
        EXPECT_EQ(device->uses, c.uses) << "bag " << c.bag;
        // The trigger must be set exactly when the use was refused. No frame runs after the click,
        // so the animator has had no update in which to consume it.
        EXPECT_EQ(costAnimator->IsTriggerSet("NotEnoughMoney"), c.uses == 0) << "bag " << c.bag;
        EXPECT_EQ(Bag(), c.bag) << "a click takes nothing";
    }
}

TEST_F(InteractionRay, TheLeftMouseButtonClicksLikeTheInteractButton) {
    Build(12, false);
    engine::InputFeed::PressMouse(engine::MouseButton::Left);
    world->StepFrames(2);
    engine::InputFeed::ReleaseMouse(engine::MouseButton::Left);
    world->StepFrames(1);
    // The button was down for two frames and released before a third, yet this must be one use and
    // not one per frame.
    EXPECT_EQ(device->uses, 1);
    EXPECT_EQ(Bag(), 12);
}

TEST_F(InteractionRay, ClickIsIgnoredForHoldObjects) {
    Build(40, true);
    s.ray->Interact();
    EXPECT_EQ(device->uses, 0);
}

TEST_F(InteractionRay, HoldUsesTheObjectAfterItsHoldTimeThenCharges) {
    Build(40, true);
    engine::InputFeed::PressKey(engine::KeyCode::E);
    world->StepSeconds(0.5f);
    EXPECT_EQ(device->uses, 0);
    // Half a second of a 1 s hold fills half of the ring; the tolerance leaves room for frame
    // steps.
    EXPECT_NEAR(Fill(), 0.5f, 0.05f);
    engine::InputFeed::ReleaseKey(engine::KeyCode::E);
    world->StepFrames(2);
    EXPECT_EQ(s.ray->CurrentObjTime(), 0.f) << "letting go starts the count again";
    EXPECT_EQ(Fill(), 0.f);

    engine::InputFeed::PressKey(engine::KeyCode::E);
    // Slightly longer than the hold time, so that frame rounding cannot push the use past the end
    // of the step.
    world->StepSeconds(1.05f);
    EXPECT_EQ(device->uses, 1);
    EXPECT_EQ(device->bagWhenUsed, 40) << "the use comes before the charge";
    EXPECT_EQ(Bag(), 30);
    EXPECT_LT(s.ray->CurrentObjTime(), 0.2f) << "the count restarts from 0 after a use";
    // The key has now been down for about 2.05 s. The second use falls due near 2 s and takes
    // another 10, from 30 to 20.
    world->StepSeconds(1.f);
    EXPECT_EQ(device->uses, 2) << "held on, it is used once per hold time";
    EXPECT_EQ(Bag(), 20);
    engine::InputFeed::ReleaseKey(engine::KeyCode::E);
}

TEST_F(InteractionRay, HoldChargesWhatTheBagHoldsWithoutACheck) {
    Build(8, true);
    engine::InputFeed::PressKey(engine::KeyCode::E);
    world->StepSeconds(1.05f);
    engine::InputFeed::ReleaseKey(engine::KeyCode::E);
    EXPECT_EQ(device->uses, 1);
    // The price is 10 and the bag holds 8: the use still goes through, and the bag stops at 0
    // instead of going to -2.
    EXPECT_EQ(Bag(), 0);
}

TEST_F(InteractionRay, HidingModeShowsNothingAndHoldingUsesNothing) {
    Build(40, true);
    engine::InputFeed::TapKey(engine::KeyCode::F1);
    world->StepFrames(1);
    ASSERT_TRUE(s.ray->CrosshairAndInteractImageDisabled());
    EXPECT_FALSE(s.crosshair->gameObject().activeSelf());
    EXPECT_FALSE(s.interactButton->activeSelf());
    engine::InputFeed::PressKey(engine::KeyCode::E);
    // Longer than the hold time of 1 s, so a use would have happened if hiding did not prevent it.
    world->StepSeconds(1.5f);
    engine::InputFeed::ReleaseKey(engine::KeyCode::E);
    EXPECT_EQ(device->uses, 0);
    EXPECT_EQ(Bag(), 40);
    // The same key switches the mode off again, and the crosshair must come back.
    engine::InputFeed::TapKey(engine::KeyCode::F1);
    world->StepFrames(1);
    EXPECT_TRUE(s.crosshair->gameObject().activeSelf());
}

TEST_F(InteractionRay, LeavingTheRegularModeHidesTheCrosshairAndButtons) {
    Build(40, false);
    ASSERT_TRUE(s.interactButton->activeSelf());
    s.stateController->ChangeState(Frame::States::StunnedState);
    // No frame is stepped after the state change, so the hiding must happen within the change
    // itself.
    EXPECT_FALSE(s.crosshair->enabled());
    EXPECT_FALSE(s.interactButton->activeSelf());
    EXPECT_FALSE(s.ray->IsCrosshairActive());
}

// Touch play: the HUD's interact button held down counts as E held for hold objects.
TEST_F(InteractionRay, HoldingTheInteractButtonUsesAHoldObject) {
    Build(40, true);
    device->holdTime = 2.f;
    // Free, so that the bag plays no part in this test.
    device->cost = 0;
    PressInteractButton(true);
    world->StepSeconds(1.f);
    PressInteractButton(false);
    world->StepFrames(1);
    EXPECT_EQ(device->uses, 0);
    EXPECT_EQ(Fill(), 0.f) << "letting go at 1 s starts again";

    PressInteractButton(true);
    // Had the first second been kept, the use would come 1 s into this press and the fill would
    // end near 0.5. Starting from 0, the use comes at 2 s and about 0.05 of 2 s remains, a fill
    // near 0.03.
    world->StepSeconds(2.05f);
    PressInteractButton(false);
    EXPECT_EQ(device->uses, 1);
    EXPECT_LT(Fill(), 0.1f);
    s.ray->Interact();
    EXPECT_EQ(device->uses, 1) << "the button's click still ignores hold objects";
}

TEST_F(InteractionRay, AFreeObjectShowsNoPrice) {
    Build(40, false);
    ASSERT_EQ(s.interactCostLabel->text(), "10");
    // Placed along +x, which the player faces after a quarter turn. The priced generator stays
    // where it was, so the label has to change with the target.
    auto* free = AddDevice("Passenger", engine::Vector3(3.f, 1.7f, 0.f), 0);
    s.player->transform().SetEulerAngles(engine::Vector3(0.f, 90.f, 0.f));
    world->StepFrames(1);
    ASSERT_EQ(s.ray->InteractableObject(), free);
    EXPECT_EQ(s.interactCostLabel->text(), "");
}

// Queries report trigger colliders; only the masks decide what the ray sees.
TEST_F(InteractionRay, TheRayHitsTriggersOnItsMask) {
    Build(40, false);
    // With the generator off, the trigger is the only test device left on the line of sight.
    device->gameObject().SetActive(false);
    auto* sensor = AddDevice("Sensor", engine::Vector3(0.f, 1.7f, 2.f), 0, true);
    world->StepFrames(2);
    EXPECT_EQ(s.ray->InteractableObject(), sensor);
    engine::RaycastHit hit;
    const engine::Vector3 eye = s.camera->transform().position();
    EXPECT_TRUE(engine::Physics::Raycast(eye, engine::Vector3(0.f, 0.f, 1.f), hit, 5.f, Scenes::kInteractableMask));
    // The ray is the same as in the line before and only the mask differs, so the miss is due to
    // the mask.
    EXPECT_FALSE(engine::Physics::Raycast(eye, engine::Vector3(0.f, 0.f, 1.f), hit, 5.f, Layers::kObstaclesMask));
}

// The aim takes the nearest interactable on the ray, a trigger as well as a solid one.
TEST_F(InteractionRay, TheAimTakesTheNearestInteractableTriggersIncluded) {
    Build(40, false);
    auto* sensor = AddDevice("Sensor", engine::Vector3(0.f, 1.7f, 1.5f), 0, true);
    world->StepFrames(1);
    EXPECT_EQ(s.ray->InteractableObject(), sensor) << "the trigger in front of the generator";
    sensor->gameObject().SetActive(false);
    // Now the trigger lies behind, at 4.5 against the generator's 3. The two halves together show
    // that distance decides, and not the kind of collider or the order of creation.
    AddDevice("FarSensor", engine::Vector3(0.f, 1.7f, 4.5f), 0, true);
    world->StepFrames(2);
    EXPECT_EQ(s.ray->InteractableObject(), device) << "the generator in front of the trigger";
    EXPECT_EQ(s.interactCostLabel->text(), "10");
}

// Adds nothing of its own. It exists to be a separate type derived from PricedDevice.
struct SpecialDevice : PricedDevice {};
// Implements the interface directly, so it is not a PricedDevice and a row for that kind does not
// cover it.
struct OtherThing : engine::Component, Frame::IInteractable {
    bool IsInteractable() const override { return true; }
    int InteractCost() const override { return 0; }
    bool IsHold() const override { return false; }
    float HoldTime() const override { return 0.f; }
    void Interact(engine::GameObject*) override {}
};

// A base-kind row gives its icon to every derived kind; a kind's own row wins; a kind with no
// row keeps the icon it found.
TEST_F(InteractionRay, IconRowsOfABaseKindCoverTheKindsDerivedFromIt) {
    engine::Prefs::SetInt("firstAddMoney", 1);
    engine::Prefs::SetInt("TotalMoney", 40);
    // The scene is built here and not through Build, which would put a PricedDevice on the same
    // spot as the objects under test.
    s = Scenes::BuildFrameScene();
    s.ray->typesData = {Player::TypeSprite::Of<PricedDevice>("DeviceIcon", true)};
    // Awake has run; the table is read again as a scene would have it at creation.
    s.ray->Awake();
    // Puts each object on the same spot, so only one may be active at a time for the target to be
    // clear.
    auto place = [&](engine::Component* c) {
        c->gameObject().SetLayer(Scenes::kInteractableLayer);
        c->gameObject().AddComponent<engine::BoxCollider>();
        c->transform().SetPosition(engine::Vector3(0.f, 1.7f, 3.f));
    };
    auto* special = engine::GameObject::Create("Special")->AddComponent<SpecialDevice>();
    place(special);
    s.stateController->ChangeState(Frame::States::RegularState);
    world->StepFrames(2);
    ASSERT_EQ(s.ray->InteractableObject(), special);
    EXPECT_EQ(s.interactIcon->sprite, "DeviceIcon");

    special->gameObject().SetActive(false);
    auto* other = engine::GameObject::Create("Other")->AddComponent<OtherThing>();
    place(other);
    world->StepFrames(2);
    ASSERT_EQ(s.ray->InteractableObject(), other);
    EXPECT_EQ(s.interactIcon->sprite, "DeviceIcon") << "no row: the icon stays";

    other->gameObject().SetActive(false);
    // Added after the base row, which also matches this object. The expected icon therefore shows
    // that a kind's own row wins even when it comes later in the table.
    s.ray->typesData.push_back(Player::TypeSprite::Of<SpecialDevice>("SpecialIcon"));
    s.ray->Awake();
    special->gameObject().SetActive(true);
    world->StepFrames(2);
    ASSERT_EQ(s.ray->InteractableObject(), special);
    EXPECT_EQ(s.interactIcon->sprite, "SpecialIcon");
}

}  // namespace
