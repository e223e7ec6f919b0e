/*
 * Tests a shopkeeper manager inside a small engine world with a camera, a time label and an edge
 * arrow, and checks a price function on its own. The fixture wires these objects into the manager;
 * its tests set goods, slots or stay time, and several then spawn a seller and step the world.
 * Results are read back from the manager, its events, the seller and the UI objects. A seller has
 * to be removed before another can spawn, and the state machine test assigns its controller before
 * the first frame runs.
 */
#include "game/shop/ShopkeeperManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/StateController.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/prefabs/SellerPrefabs.h"
#include "game/shop/SellableGoods.h"
#include "game/shop/Shopkeeper.h"
#include "game/shop/ShopkeeperAI.h"

namespace {

using namespace Handing::Shop::SellableItems;
using Shopkeepers::ShopkeeperManager;

// A factory whose answers the test sets; its goods are plain one-time goods.
struct TestFactory : SellableItemsFactory {
    bool maxLevel = false;
    bool purchased = false;
    // The one optional flag serves both normal and endless selling, so the offers come out alike
    // whichever of the two is read.
    TestFactory(SellableItemType type, bool optional, bool max = false, bool bought = false) {
        itemType = type;
        isOptionalToSell = optional;
        isOptionalToSellInEndless = optional;
        maxLevel = max;
        purchased = bought;
        // Every kind borrows the same goods prefab, so the tests tell goods apart by item type
        // alone.
        itemPrefab = Scenes::GoodsPrefabName(SellableItemType::Perfume);
    }
    bool IsMaxLevel() const override { return maxLevel; }
    bool IsOneAndPurchased() const override { return purchased; }
    SellableItem* CreateItem(engine::Transform* at, const TakenHandler& h) override { return Spawn(at, h, false); }
    void ResetLevel() override {}
    void UnsellItem() override {}
};

struct ShopkeeperManagerTest : testing::Test {
    // Declared first, so it exists before the constructor body makes objects and is destroyed
    // after the other members.
    engine::World world;
    std::shared_ptr<Shopkeepers::ShopkeeperManagerSocket> socket = engine::Assets::Shared<Shopkeepers::ShopkeeperManagerSocket>();
    ShopkeeperManager* m = nullptr;
    engine::Label* timeTMP = nullptr;
    engine::GameObject* timeLabel = nullptr;
    engine::RectTransform* arrow = nullptr;
    engine::Camera* cam = nullptr;

    ShopkeeperManagerTest() {
        Scenes::RegisterPrefabs();
        engine::BuildScope scope;
        cam = engine::Make("Camera").Tag("MainCamera").At({0.f, 0.f, 0.f}).Add<engine::Camera>();
        auto canvas = engine::Make("Hud");
        timeLabel = engine::Make("TimeLabel", canvas).go();
        timeTMP = engine::Make("Time", timeLabel).Add<engine::Label>();
        arrow = engine::Make("Arrow", canvas).Add<engine::RectTransform>();
        auto* head = engine::Make("Head", &arrow->gameObject()).go();
        m = engine::Make("Sellers").Add<ShopkeeperManager>([&](ShopkeeperManager& s) {
            s.shopkeeperManagerSocket = socket;
            s.shopkeeperPrefab = Scenes::SellerPrefab().untyped();
            s.timeLabel = timeLabel;
            s.timeTMP = timeTMP;
            s.shopkeeperArrowRectTransform = arrow;
            s.shopkeeperArrowHeadIcon = head;
            s.shopkeeperArrowMinScale = 0.5f;
            s.shopkeeperArrowMaxScale = 1.5f;
            s.shopkeeperStayTime = 3.f;
        });
        // The label starts hidden, so a test that later finds it active knows the manager showed
        // it.
        timeLabel->SetActive(false);
    }

    // Asks the manager for a new choice on each call and reduces the factories to their kinds,
    // keeping the order they were chosen in.
    std::vector<SellableItemType> Offers() {
        std::vector<SellableItemType> out;
        for (const auto& f : m->DetermineFactories()) out.push_back(f->ItemType());
        return out;
    }
};

TEST_F(ShopkeeperManagerTest, OffersEveryMandatoryKindThenRandomOptionalOnesUpToTheSlots) {
    using T = SellableItemType;
    // Two mandatory kinds leave two of the four slots free. The maxed LegUpgrade and the bought
    // Perfume drop out, so XrayGlasses, Mop and Wipe compete for those two.
    m->sellableItemsSlots = 4;
    m->sellableItemFactories = {
        std::make_shared<TestFactory>(T::Tickets, false),
        std::make_shared<TestFactory>(T::XrayGlasses, true),
        std::make_shared<TestFactory>(T::LegUpgrade, true, /*max*/ true),
        std::make_shared<TestFactory>(T::Perfume, true, false, /*bought*/ true),
        std::make_shared<TestFactory>(T::Mop, true),
        std::make_shared<TestFactory>(T::Wipe, true),
        std::make_shared<TestFactory>(T::LuckyCharmUpgrade, false, /*max: still offered*/ true),
    };
    std::set<T> seen;
    // The choice is random, so one round proves little. If the pairs are equally likely, a given
    // kind misses a round with chance 1/3, and missing all 40 is practically impossible.
    for (int round = 0; round < 40; ++round) {
        const auto offers = Offers();
        ASSERT_EQ(offers.size(), 4u);
        // Mandatory kinds lead in list order, even though LuckyCharmUpgrade stands last in the
        // list, behind the optional ones.
        EXPECT_EQ(offers[0], T::Tickets);
        EXPECT_EQ(offers[1], T::LuckyCharmUpgrade);
        EXPECT_NE(offers[2], offers[3]);
        for (std::size_t i = 2; i < 4; ++i) {
            EXPECT_TRUE(offers[i] == T::XrayGlasses || offers[i] == T::Mop || offers[i] == T::Wipe);
            seen.insert(offers[i]);
        }
    }
    EXPECT_EQ(seen.size(), 3u) << "every remaining optional kind comes up";

    // More mandatory kinds than slots: all of them and no optional one.
    m->sellableItemsSlots = 1;
    EXPECT_EQ(Offers(), (std::vector<T>{T::Tickets, T::LuckyCharmUpgrade}));
}

TEST_F(ShopkeeperManagerTest, ASecondSpawnWhileASellerExistsMakesNone) {
    m->sellableItemFactories = {std::make_shared<TestFactory>(SellableItemType::Tickets, false)};
    engine::GameObject* first = m->SpawnShopkeeper(engine::Vector3(5.f, 0.f, 5.f), nullptr);
    ASSERT_NE(first, nullptr);
    // The refused spawn asks for a different place, so a seller moved or replaced by it would not
    // go unnoticed: the checks below still want the first one, alone.
    EXPECT_EQ(m->SpawnShopkeeper(engine::Vector3(8.f, 0.f, 5.f), nullptr), nullptr);
    world.StepFrames(2);
    EXPECT_EQ(m->ShopkeeperInBus().get(), first->GetComponent<Shopkeepers::Shopkeeper>());
    EXPECT_EQ(engine::FindObjectsOfType<Shopkeepers::Shopkeeper>().size(), 1u);
}

TEST_F(ShopkeeperManagerTest, StayCountdownCountsDownHeldWhileTheShopIsOpenThenRemovesTheSeller) {
    m->sellableItemFactories = {};
    auto* seller = m->SpawnShopkeeper(engine::Vector3(5.f, 0.f, 5.f), nullptr)->GetComponent<Shopkeepers::Shopkeeper>();
    m->ActivateShopkeeperTimeUI();
    EXPECT_TRUE(timeLabel->activeSelf());
    int removed = 0;
    m->OnShopkeeperRemoved.Add([&] { ++removed; });
    // Collects each new label text once; the many frames that repeat the same number add nothing,
    // and an empty label is skipped.
    std::vector<std::string> shown;
    seller->StartWaitAndDisappear();
    const float start = engine::Time::time;
    float shrinkingAt = -1.f;
    bool held = false;
    // The 20 second cap ends the loop if the seller is never removed, and the removal count below
    // then fails instead of the test hanging.
    while (removed == 0 && engine::Time::time - start < 20.f) {
        world.Step(1.f / 60.f);
        if (!timeTMP->text().empty() && (shown.empty() || shown.back() != timeTMP->text())) shown.push_back(timeTMP->text());
        // Two seconds in, the shop stays open for 2.5 s: both counters hold.
        const float t = engine::Time::time - start;
        // The upper bound matters after the release: held is false again by then, and without it
        // the shop would be opened a second time.
        if (!held && t > 2.f && t < 4.5f) {
            m->OnShopActivate.Raise();
            held = true;
        } else if (held && t >= 4.5f) {
            m->OnShopDeactivate.Raise();
            held = false;
        }
        // Keeps only the first moment at which the seller refuses interaction, since the value is
        // no longer negative afterwards.
        if (shrinkingAt < 0.f && seller && seller->ForbiddenInteraction()) shrinkingAt = t;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
    // The four numbers 3, 2, 1 and 0 take a second each, and the open shop adds 4.5 - 2 = 2.5 s,
    // giving 6.5 s. The tolerance of 0.1 s is six frames, which absorbs the frame rounding of
    // opening and closing.
    EXPECT_NEAR(shrinkingAt, 4.f + 2.5f, 0.1f);
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(m->ShopkeeperInBus());
    EXPECT_FALSE(timeLabel->activeSelf());
}

TEST_F(ShopkeeperManagerTest, TimeLabelAndAlertFollowTheStayTime) {
    m->shopkeeperStayTime = 30.f;
    // The two updates bracket the point where the alert sets in: with a stay time of 30, ten
    // seconds is still calm and nine is not.
    m->UpdateShopkeeperTime(10.f);
    EXPECT_EQ(timeTMP->text(), "10");
    EXPECT_FALSE(m->ShopkeeperArrowColorAlert());
    m->UpdateShopkeeperTime(9.f);
    EXPECT_TRUE(m->ShopkeeperArrowColorAlert());

    m->shopkeeperStayTime = -1.f;
    m->ActivateShopkeeperTimeUI();
    EXPECT_FALSE(timeLabel->activeSelf()) << "a seller who stays for good shows no time";
}

TEST_F(ShopkeeperManagerTest, EdgeArrowGrowsFromSixtyDegreesOffTheViewToStraightBehind) {
    m->sellableItemFactories = {};
    struct Case {
        float yawDegrees;  // where the seller stands around the camera, 0 = straight ahead
        float scale;
        float anchorX;
    };
    // The scale runs from 0.5 at 60 degrees to 1.5 at 180, so one unit is spread over 120 degrees.
    // At 100 degrees on either side that gives 0.5 + 40/120, about 0.833. Straight behind is
    // expected at the left edge, like the negative yaw.
    for (const Case c : {Case{180.f, 1.5f, 0.f}, Case{-100.f, 0.5f + (100.f - 60.f) / 120.f, 0.f}, Case{100.f, 0.5f + (100.f - 60.f) / 120.f, 1.f}}) {
        SCOPED_TRACE(c.yawDegrees);
        // The seller of the previous case has to go first, because a spawn while one exists
        // returns null. In the first case there is none to remove.
        m->RemoveShopkeeper();
        world.StepFrames(1);
        const float r = glm::radians(c.yawDegrees);
        // Places the seller on a circle of radius 6 with yaw 0 along +z. A yaw of 100 gives x
        // about 5.9 and z about -1.0, to the right and slightly behind.
        m->SpawnShopkeeper(engine::Vector3(6.f * std::sin(r), 0.f, 6.f * std::cos(r)), nullptr);
        world.StepFrames(2);
        ASSERT_TRUE(arrow->gameObject().activeSelf());
        // The sign of x carries the mirroring, so the size is compared without it.
        EXPECT_NEAR(std::abs(arrow->transform().localScale().x), c.scale, 1e-3f);
        EXPECT_NEAR(arrow->transform().localScale().y, c.scale, 1e-3f);
        EXPECT_FLOAT_EQ(arrow->anchorMin().x, c.anchorX);
        // Mirrored at the right edge.
        EXPECT_EQ(arrow->transform().localScale().x < 0.f, c.anchorX == 1.f);
    }
}

TEST(SellablePrice, EffectivePriceTruncatesTheScaledPrice) {
    struct Case {
        int price;
        float multiplier;
        int effective;
    };
    // The products 12.5, 7.5 and 1.5 tell truncation from rounding half up, which would give 13, 8
    // and 2.
    for (const Case c : {Case{10, 1.25f, 12}, Case{5, 1.5f, 7}, Case{10, 1.f, 10}, Case{3, 0.5f, 1}, Case{0, 2.f, 0}})
        EXPECT_EQ(EffectivePrice(c.price, c.multiplier), c.effective) << c.price << " x " << c.multiplier;
}

}  // namespace

namespace {

// The shop left by another path than its own cancel (the shift's end, a catch) still closes the
// seller's side once, so the bus's and the seller's countdowns run again.
TEST_F(ShopkeeperManagerTest, LeavingTheShopByAnyPathClosesTheSellersSideOnce) {
    auto* states = engine::Make("States").Add<Frame::StateController>();
    m->stateController = states;
    // A negative stay time keeps the seller for good, so no countdown can remove it between the
    // cases.
    m->shopkeeperStayTime = -1.f;
    m->sellableItemFactories = {};
    world.StepFrames(1);  // the service subscribes to the state machine as the scene starts
    auto* seller = m->SpawnShopkeeper(engine::Vector3(0.f, 0.f, 5.f), nullptr)->GetComponent<Shopkeepers::Shopkeeper>();
    int closed = 0;
    m->OnShopDeactivate.Add([&] { ++closed; });
    struct Case {
        const char* path;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"the shop's own cancel", [&] { m->ActivateRegularState(); }},
        {"the state machine back to regular", [&] { states->ChangeState(Frame::States::RegularState); }},
        {"a fight taking over", [&] { states->ChangeState(Frame::States::FightState, seller); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The listener stays attached through all cases, so the count starts afresh for each.
        closed = 0;
        // What a press on the seller aboard does: the shop state, and the view opens the counter.
        m->ActivateShopState(seller);
        seller->ActivateInteraction(&cam->gameObject());
        // Without this the check after leaving would pass even if the counter had never opened.
        ASSERT_TRUE(seller->InInteraction());
        c.leave();
        EXPECT_FALSE(seller->InInteraction());
        EXPECT_EQ(closed, 1);
        // Shows that a later change to regular does not close the side again, and after the fight
        // case it also brings the machine back for whatever follows.
        states->ChangeState(Frame::States::RegularState);
        EXPECT_EQ(closed, 1) << "not closed twice";
    }
}

}  // namespace
