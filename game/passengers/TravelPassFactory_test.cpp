/*
 * Checks the filling and forging of passes and how a pass hands itself over. Most tests call
 * FillPass directly with a hand-made Holder and a fixed date, so they need neither a passenger nor
 * a route. Random results are covered by many repeated draws from a fixed seed, which check the
 * limits and that every outcome turns up. The last test steps the world's frames, because the
 * hand-over happens there and not in the factory.
 */
#include "game/passengers/TravelPassFactory.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/frame/PauseMenu.h"
#include "game/passengers/TravelPassEventArgs.h"
#include "game/passengers/TravelPassUnit.h"

using engine::DateTime;
using Passengers::AgeGroups;
using Passengers::PassengerTypes;
using Passengers::PaymentTypes;
using Passengers::TravelPassFactory;
using Passengers::TravelPassLayout;
using Passengers::TravelPassUnit;

namespace {

// Each test gets its own world and factory, so one that changes the avatars does not affect the
// others.
struct TravelPassTest : testing::Test {
    engine::World world;
    TravelPassFactory factory;
    DateTime today{2024, 3, 5};

    TravelPassTest() {
        factory.mSexKey = "pass_sex_m";
        factory.fSexKey = "pass_sex_f";
        factory.childAgeKey = "pass_age_child";
        factory.adultAgeKey = "pass_age_adult";
        factory.olderAgeKey = "pass_age_older";
        factory.humanTypeKey = "pass_kind_human";
        factory.alienTypeKey = "pass_kind_alien";
        factory.robotTypeKey = "pass_kind_robot";
        factory.avatars = {"avatar_a", "avatar_b", "avatar_c"};
        // The fixed seed makes each run draw the same values, so a failure can be repeated.
        engine::Random::InitState(11);
    }
    // FillPass sets the photo and expiry flags but does not clear them, so each filling needs a
    // new pass.
    TravelPassUnit* NewPass() { return engine::GameObject::Create("Pass")->AddComponent<TravelPassUnit>(); }
    // Sex, age group and kind differ from the defaults of Holder, so a value that is not carried
    // over shows up in the tests.
    static TravelPassFactory::Holder Holder(PaymentTypes payment, TravelPassLayout layout, bool whole = false) {
        TravelPassFactory::Holder h;
        h.fullName = "Ada Smith";
        h.dateOfBirth = DateTime(1985, 3, 7);
        h.avatarPhoto = "avatar_a";
        h.paymentType = payment;
        h.wholeTravelPassFalsified = whole;
        h.sex = Passengers::Sex::Female;
        h.ageGroup = AgeGroups::Older;
        h.passengerType = PassengerTypes::Alien;
        h.layout = layout;
        return h;
    }
    // Labels have no flag of their own, so an empty one counts as false, but only on a layout that
    // shows it. A correct regular pass has all three labels empty and still counts 0.
    static int FalseFields(const TravelPassUnit& p, TravelPassLayout layout) {
        int n = (p.AvatarFalsified() ? 1 : 0) + (p.ExpireDateFalsified() ? 1 : 0);
        if (layout == TravelPassLayout::Space) n += p.PassengerType().IsEmpty() ? 1 : 0;
        if (layout == TravelPassLayout::Extended) n += (p.Sex().IsEmpty() ? 1 : 0) + (p.AgeGroup().IsEmpty() ? 1 : 0);
        return n;
    }
};

TEST_F(TravelPassTest, CorrectPassCarriesHolderAndValidDate) {
    // The expiry date is random even on a correct pass, so one filling would prove little.
    for (int i = 0; i < 200; ++i) {
        TravelPassUnit* pass = NewPass();
        factory.FillPass(*pass, Holder(PaymentTypes::TravelPassCorrect, TravelPassLayout::Regular), today);
        EXPECT_EQ(pass->FullName(), "Ada Smith");
        // The day comes first: this is 7 March.
        EXPECT_EQ(pass->DateOfBirth(), "07/03/1985");
        EXPECT_EQ(pass->AvatarPhoto(), "avatar_a");
        EXPECT_FALSE(pass->IsFalsified());
        EXPECT_FALSE(pass->AvatarFalsified());
        EXPECT_FALSE(pass->ExpireDateFalsified());
        EXPECT_TRUE(pass->Sex().IsEmpty() && pass->AgeGroup().IsEmpty() && pass->PassengerType().IsEmpty());
    }
}

// Valid dates run from tomorrow to two years ahead, expired ones from two years back to
// yesterday; never today, and 29 February steps to 28 February in a common year.
TEST_F(TravelPassTest, ExpiryDatesStayInTheirSpan) {
    struct Case {
        DateTime today, firstValid, lastValid, firstExpired, lastExpired;
    };
    // The second row starts on a leap day: two years either way lands in a common year, while the
    // day before is still 28 February 2024.
    const Case cases[] = {
        {DateTime(2024, 3, 5), DateTime(2024, 3, 6), DateTime(2026, 3, 5), DateTime(2022, 3, 5), DateTime(2024, 3, 4)},
        {DateTime(2024, 2, 29), DateTime(2024, 3, 1), DateTime(2026, 2, 28), DateTime(2022, 2, 28), DateTime(2024, 2, 28)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.ToString("dd/MM/yyyy"));
        // Each minimum starts at the largest date and each maximum at the smallest, so the first
        // draw replaces them.
        DateTime minValid = DateTime::MaxValue(), maxValid = DateTime::MinValue();
        DateTime minExpired = DateTime::MaxValue(), maxExpired = DateTime::MinValue();
        // Each span holds 730 or 731 days, so 4000 draws give about five hits a day, enough to
        // expect both end days to appear.
        for (int i = 0; i < 4000; ++i) {
            const auto valid = TravelPassFactory::GenerateRandomExpireDate(false, c.today);
            const auto expired = TravelPassFactory::GenerateRandomExpireDate(true, c.today);
            minValid = std::min(minValid, valid.second);
            maxValid = std::max(maxValid, valid.second);
            minExpired = std::min(minExpired, expired.second);
            maxExpired = std::max(maxExpired, expired.second);
            // The text and the date of one result must name the same day.
            EXPECT_EQ(valid.first, TravelPassFactory::GetDateString(valid.second.Day(), valid.second.Month(),
                                                                    valid.second.Year()));
        }
        EXPECT_EQ(minValid, c.firstValid);
        EXPECT_EQ(maxValid, c.lastValid);
        EXPECT_EQ(minExpired, c.firstExpired);
        EXPECT_EQ(maxExpired, c.lastExpired);
    }
}

TEST_F(TravelPassTest, SpaceAndExtendedFilling) {
    using L = TravelPassLayout;
    {
        TravelPassUnit* p = NewPass();
        factory.FillPass(*p, Holder(PaymentTypes::TravelPassCorrect, L::Space), today);
        EXPECT_EQ(p->PassengerType().key, "pass_kind_alien");
        EXPECT_EQ(p->PassengerType().table, TravelPassFactory::kLabelsTable);
        // A space pass shows the kind only, so the sex stays unset although the holder has one.
        EXPECT_TRUE(p->Sex().IsEmpty());
        EXPECT_EQ(FalseFields(*p, L::Space), 0);
    }
    {
        TravelPassUnit* p = NewPass();
        // The whole flag forges every field of the layout, which makes the checks below certain
        // instead of a matter of the draw.
        factory.FillPass(*p, Holder(PaymentTypes::TravelPassIncorrect, L::Space, true), today);
        EXPECT_TRUE(p->AvatarFalsified());
        EXPECT_TRUE(p->ExpireDateFalsified());
        EXPECT_TRUE(p->PassengerType().IsEmpty());
        // Two other avatars are available, so the forged photo is a different one and not merely
        // flagged.
        EXPECT_NE(p->AvatarPhoto(), "avatar_a");
    }
    {
        TravelPassUnit* p = NewPass();
        factory.FillPass(*p, Holder(PaymentTypes::TravelPassCorrect, L::Extended), today);
        EXPECT_EQ(p->Sex().key, "pass_sex_f");
        EXPECT_EQ(p->AgeGroup().key, "pass_age_older");
        EXPECT_TRUE(p->PassengerType().IsEmpty());
    }
    {
        TravelPassUnit* p = NewPass();
        factory.FillPass(*p, Holder(PaymentTypes::TravelPassIncorrect, L::Extended, true), today);
        EXPECT_TRUE(p->AvatarFalsified());
        EXPECT_TRUE(p->ExpireDateFalsified());
        EXPECT_TRUE(p->Sex().IsEmpty());
        EXPECT_TRUE(p->AgeGroup().IsEmpty());
    }
}

// A forged pass has between one and all of its layout's fields false, and every count occurs.
TEST_F(TravelPassTest, ForgedPassHasOneToAllFalseFields) {
    // The number is how many fields can be false: photo and expiry date, plus one label for space
    // or two for extended.
    const std::pair<TravelPassLayout, int> layouts[] = {
        {TravelPassLayout::Regular, 2}, {TravelPassLayout::Space, 3}, {TravelPassLayout::Extended, 4}};
    for (auto [layout, k] : layouts) {
        SCOPED_TRACE(k);
        // One slot more than k lets n serve as the index; slot 0 stays unused.
        std::vector<int> seen(static_cast<std::size_t>(k) + 1, 0);
        // Even with k = 4 each count should come up about 100 times, so a count never seen points
        // to a wrong range.
        for (int i = 0; i < 400; ++i) {
            TravelPassUnit* p = NewPass();
            factory.FillPass(*p, Holder(PaymentTypes::TravelPassIncorrect, layout), today);
            EXPECT_TRUE(p->IsFalsified());
            const int n = FalseFields(*p, layout);
            // ASSERT leaves the test at once, so n is within range before it indexes seen.
            ASSERT_GE(n, 1);
            ASSERT_LE(n, k);
            ++seen[static_cast<std::size_t>(n)];
            if (p->ExpireDateFalsified()) {
                // This is the fixture's today as text; an expired date ends the day before.
                EXPECT_NE(p->ExpireDate(), "05/03/2024");
            }
            if (p->AvatarFalsified()) {
                EXPECT_NE(p->AvatarPhoto(), "avatar_a");
            }
        }
        for (int n = 1; n <= k; ++n) EXPECT_GT(seen[static_cast<std::size_t>(n)], 0) << n;
    }
}

TEST_F(TravelPassTest, ForgedPhotoWithoutSpareAvatarIsNoPhoto) {
    // Only the holder's own photo is left, so there is nothing to forge from.
    factory.avatars = {"avatar_a"};
    EXPECT_FALSE(factory.CheckContent().empty());
    TravelPassUnit* p = NewPass();
    // Forging the whole pass makes sure the photo is among the drawn fields.
    factory.FillPass(*p, Holder(PaymentTypes::TravelPassIncorrect, TravelPassLayout::Regular, true), today);
    EXPECT_EQ(p->AvatarPhoto(), "");
    // The flag is set even when no other photo was found, so the missing photo still counts as
    // forged.
    EXPECT_TRUE(p->AvatarFalsified());
    EXPECT_TRUE(p->ExpireDateFalsified());
}

// A pass that starts while the game is paused hands itself over on the first unpaused frame, once.
TEST_F(TravelPassTest, CreatedWhilePausedRaisesOnResume) {
    int raised = 0;
    std::string name;
    TravelPassUnit* pass = NewPass();
    factory.FillPass(*pass, Holder(PaymentTypes::TravelPassCorrect, TravelPassLayout::Regular), today);
    pass->ItemTaken.Add([&](Frame::TakeableItem*, const Frame::EventArgs* e) {
        ++raised;
        // The event passes the base type, so the cast also checks that the pass sends its own kind
        // of arguments.
        if (auto* args = dynamic_cast<const Passengers::TravelPassEventArgs*>(e)) name = args->FullName();
    });
    // The pause flag is static and outlives the test. The check before it is reset uses EXPECT,
    // which carries on after a failure, so the reset is still reached.
    Menus::PauseMenu::IsPaused = true;
    world.StepFrames(5);
    EXPECT_EQ(raised, 0);
    Menus::PauseMenu::IsPaused = false;
    world.StepFrames(1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(name, "Ada Smith");
    // More unpaused frames must not raise the event again.
    world.StepFrames(5);
    EXPECT_EQ(raised, 1);

    // The counterpart: without a pause, the first frame is enough.
    TravelPassUnit* unpaused = NewPass();
    int direct = 0;
    unpaused->ItemTaken.Add([&](Frame::TakeableItem*, const Frame::EventArgs*) { ++direct; });
    world.StepFrames(1);
    EXPECT_EQ(direct, 1);
}

}  // namespace
