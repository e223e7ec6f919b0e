/*
 * Checks the carousel of owned consumables through the manager's public calls and the state they
 * leave on engine objects: sprites, active flags, label text and material. The fixture builds a
 * small scene, and each test then obtains, scrolls, uses or gives up entries. Where a rule depends
 * on time, the test moves time on by stepping the world.
 */
#include "game/shop/ConsumablesManager.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace {

using Shop::Consumables::ConsumablesManager;
using T = Handing::Shop::SellableItems::SellableItemType;

// GoogleTest builds a new fixture for each test, so no owned entry or cooldown carries over. The
// world is a member, so it exists before the constructor body makes the objects.
struct ConsumablesManagerTest : testing::Test {
    engine::World world;
    ConsumablesManager* m = nullptr;
    engine::GameObject* control = nullptr;
    engine::Image *active = nullptr, *previous = nullptr, *next = nullptr;
    engine::Label* cooldown = nullptr;

    ConsumablesManagerTest() {
        engine::BuildScope scope;
        control = engine::Make("Carousel").go();
        active = engine::Make("Active", control).Add<engine::Image>();
        previous = engine::Make("Previous", control).Add<engine::Image>();
        next = engine::Make("Next", control).Add<engine::Image>();
        cooldown = engine::Make("Cooldown", control).Add<engine::Label>();
        m = engine::Make("Consumables").Add<ConsumablesManager>([&](ConsumablesManager& c) {
            c.consumablesControl = control;
            c.activeConsumableImage = active;
            c.previousConsumableImage = previous;
            c.nextConsumableImage = next;
            c.activeConsumableCooldownTMP = cooldown;
            c.grayscaleMaterial = std::make_shared<engine::Material>("Grey", "UIGrayscale");
            c.xrayGlassesIcon = "xray";
            c.perfumeIcon = "perfume";
            c.mopIcon = "mop";
            c.wipeIcon = "wipe";
            c.inspectorHammerIcon = "hammer";
            c.xrayTime = 5.f;
            c.xrayCooldown = 10.f;
        });
    }
    // Needs at least one owned entry, because the active index goes straight into the list.
    T Active() const { return m->OwnedConsumables()[static_cast<std::size_t>(m->ActiveConsumableIndex())]; }
};

TEST_F(ConsumablesManagerTest, ScrollingMovesThroughTheCarouselAndWraps) {
    EXPECT_FALSE(control->activeSelf()) << "nothing owned, nothing shown";
    m->ObtainPerfume();  // A
    m->ObtainMop();      // B
    m->ObtainWipe();     // C
    m->ScrollConsumables(-1.f);  // A -> B
    ASSERT_EQ(Active(), T::Mop);
    struct Case {
        float direction;
        T from, to;
    };
    // Each case starts where the one before ended, in the order Perfume, Mop, Wipe. A positive
    // scroll steps back, from index 1 to 0, then wraps from 0 to 2. Zero counts as a forward step
    // and wraps from 2 to 0, just as a negative scroll moves from 0 to 1.
    for (const Case c : {Case{1.f, T::Mop, T::Perfume}, Case{1.f, T::Perfume, T::Wipe}, Case{0.f, T::Wipe, T::Perfume},
                         Case{-1.f, T::Perfume, T::Mop}}) {
        ASSERT_EQ(Active(), c.from);
        m->ScrollConsumables(c.direction);
        EXPECT_EQ(Active(), c.to) << "scroll " << c.direction;
    }
    EXPECT_EQ(active->sprite, "mop");
    EXPECT_EQ(previous->sprite, "perfume");
    EXPECT_EQ(next->sprite, "wipe");
}

TEST_F(ConsumablesManagerTest, TwoEntriesShowTheOtherOnBothSidesAndGivingUpTheLastHidesTheCarousel) {
    m->ObtainPerfume();
    EXPECT_TRUE(control->activeSelf());
    EXPECT_FALSE(previous->gameObject().activeSelf());
    m->ObtainMop();
    EXPECT_EQ(active->sprite, "perfume");
    // With two entries, a step either way from index 0 reaches index 1, so both neighbours show
    // the mop.
    EXPECT_EQ(previous->sprite, "mop");
    EXPECT_EQ(next->sprite, "mop");
    m->ScrollConsumables(-1.f);
    EXPECT_EQ(m->ActiveConsumableIndex(), 1);
    m->UnobtainMop();  // the active last entry goes: the new last becomes active
    EXPECT_EQ(m->ActiveConsumableIndex(), 0);
    EXPECT_EQ(active->sprite, "perfume");
    m->UnobtainPerfume();
    EXPECT_FALSE(control->activeSelf());
}

TEST_F(ConsumablesManagerTest, XrayTintLastsItsTimeThenCoolsDownWithACountdown) {
    m->ObtainXrayGlasses();
    m->ActivateConsumable();
    EXPECT_TRUE(m->XrayActive());
    EXPECT_FALSE(m->CanXrayBeActivated());
    world.StepSeconds(5.1f);
    EXPECT_FALSE(m->XrayActive());
    world.StepFrames(1);
    // About 9.9 s of the 10 s cooldown are left here, and the label shows them as 10.
    EXPECT_EQ(cooldown->text(), "10");
    EXPECT_EQ(active->material, m->grayscaleMaterial);
    m->ActivateConsumable();
    EXPECT_FALSE(m->XrayActive()) << "not ready during the cooldown";
    // 5.1 s, one frame and 9.5 s make just over 14.6 s since the activation, short of 5 + 10. The
    // half second after that passes 15.
    world.StepSeconds(9.5f);
    EXPECT_FALSE(m->CanXrayBeActivated());
    world.StepSeconds(0.5f);
    EXPECT_TRUE(m->CanXrayBeActivated()) << "ready a little over 15 s after the activation";
    EXPECT_EQ(active->material, nullptr);
    EXPECT_FALSE(cooldown->gameObject().activeSelf());
}

TEST_F(ConsumablesManagerTest, SpentHammerLeavesTheCarouselAndTheNextEntryBecomesActive) {
    m->ObtainInspectorHammer();
    m->ObtainPerfume();
    m->UseInspectorHammer();
    EXPECT_TRUE(m->InspectorHammerUsed());
    // Checked with ASSERT because Active() indexes the list. The perfume has moved from index 1 to
    // index 0.
    ASSERT_EQ(m->OwnedConsumables().size(), 1u);
    EXPECT_EQ(Active(), T::Perfume);
}

}  // namespace
