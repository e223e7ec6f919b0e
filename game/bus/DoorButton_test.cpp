/*
 * Checks what a press, a break and the sensor do to a pair of doors, and which marks on a door
 * override the button. The fixture links one button to two doors, and only the first door has a
 * collider to watch. Presses go straight to the interact call, and time is stepped only where a
 * door closes by itself.
 */
#include "game/bus/DoorButton.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/bus/BusDoor.h"

namespace {

using Bus::Doors::BusDoor;
using Bus::Doors::DoorButton;

struct DoorButtonTest : testing::Test {
    engine::World world;
    DoorButton* button = nullptr;
    BusDoor* doors[2] = {};
    engine::BoxCollider* blocker = nullptr;

    DoorButtonTest() {
        button = engine::GameObject::Create("Button")->AddComponent<DoorButton>();
        for (auto*& d : doors) {
            d = engine::GameObject::Create("Door")->AddComponent<BusDoor>();
            button->doors.push_back(d);
        }
        blocker = doors[0]->gameObject().AddComponent<engine::BoxCollider>();
        doors[0]->colliders.push_back(blocker);
        world.Step(0.01f);
    }
    void Press() { button->Interact(nullptr); }
};

TEST_F(DoorButtonTest, PressTogglesAndTheCollidersFollow) {
    EXPECT_TRUE(blocker->enabled());
    Press();
    EXPECT_TRUE(doors[0]->IsOpen() && doors[1]->IsOpen());
    EXPECT_FALSE(blocker->enabled());
    Press();
    EXPECT_FALSE(doors[0]->IsOpen() || doors[1]->IsOpen());
    EXPECT_TRUE(blocker->enabled());
}

// The doors are opened before they are marked, so the press would ask them to close, and the mark
// refuses it.
TEST_F(DoorButtonTest, AtAStopThePressChangesNothing) {
    for (auto* d : doors) {
        d->Open();
        d->SetAtBusStop(true);
    }
    Press();
    EXPECT_TRUE(doors[0]->IsOpen() && doors[1]->IsOpen());
}

TEST_F(DoorButtonTest, BlockedDoorsDoNotOpen) {
    for (auto* d : doors) d->SetCantBeOpened(true);
    Press();
    EXPECT_FALSE(doors[0]->IsOpen() || doors[1]->IsOpen());
}

// The press first opens the doors, so that breaking has something to close. Opening through the
// button afterwards still reaches the doors, and it is they that refuse.
TEST_F(DoorButtonTest, BrokenButtonIgnoresPressesAndItsDoorsStayShutAtStops) {
    Press();
    button->Break();
    EXPECT_TRUE(button->IsBroken());
    for (auto* d : doors) {
        EXPECT_TRUE(d->IsBroken());
        EXPECT_FALSE(d->IsOpen()) << "breaking closes an open door";
    }
    Press();
    button->OpenDoors();  // what the bus does at a stop
    EXPECT_FALSE(doors[0]->IsOpen() || doors[1]->IsOpen());
}

// The press is dropped by the button itself, while the close call gets through and is refused by
// the doors. Only a close with true overrides the sensor and stop marks. The second door was left
// out of that, so it stays open until the sensor mark is lifted and a plain close works again.
TEST_F(DoorButtonTest, SensorHoldsTheDoorsUntilARestrictedClose) {
    button->OpenDoors();
    button->SetOpenedBySensor(true);
    EXPECT_TRUE(doors[1]->OpenedBySensor());
    Press();
    button->CloseDoors();
    EXPECT_TRUE(doors[0]->IsOpen());
    // The inspector boarding closes through every mark.
    doors[0]->SetAtBusStop(true);
    doors[0]->Close(true);
    EXPECT_FALSE(doors[0]->IsOpen());
    EXPECT_TRUE(blocker->enabled());
    button->SetOpenedBySensor(false);
    button->CloseDoors();
    EXPECT_FALSE(doors[1]->IsOpen());
}

// The checks at 1.9 s and 2.1 s sit on either side of the 2 s opening.
TEST_F(DoorButtonTest, TemporaryOpeningClosesAfterItsTime) {
    doors[0]->OpenTemporarily(2.f);
    EXPECT_TRUE(doors[0]->IsOpen());
    world.StepSeconds(1.9f, 0.05f);
    EXPECT_TRUE(doors[0]->IsOpen());
    world.StepSeconds(0.2f, 0.05f);
    EXPECT_FALSE(doors[0]->IsOpen());
}

}  // namespace
