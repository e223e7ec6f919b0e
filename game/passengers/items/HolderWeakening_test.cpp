/*
 * Checks that a bad divisor is logged once and changes nothing, that repeated halving ends at zero
 * health with a readable health bar, and that health conversion truncates and saturates. The
 * divisor cases build a fighter with Holder, attach an item to it with MakeItem, then call
 * ApplyInitialEffect and read the fighter back. Where errors are counted, the LogCapture is opened
 * before the item is made, because the divisors are checked as it wakes.
 */
#include "game/passengers/items/HolderWeakening.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/items/AdditionalAttackers.h"
#include "game/passengers/items/AdditionalDrinks.h"

namespace Passengers {
namespace {

using AdditionalItems::AdditionalBeer;
using AdditionalItems::AdditionalCane;

// Keeps a plain pointer and destroys nothing itself; the fighter lives on a game object of its
// own.
struct Holder {
    PassengerFight* fight = nullptr;
    Holder(int maxHealth, float threshold) {
        fight = engine::GameObject::Create("Holder")->AddComponent<PassengerFight>();
        fight->SetMaxHealth(maxHealth);
        fight->SetAggressivenessThreshold(threshold);
    }
};

// T needs both divisors and passengerFightController as accessible fields. The return stands
// outside the inner block, so the item is handed back after the build scope has closed.
template <class T>
T* MakeItem(const char* name, PassengerFight* fight, float healthDivisor, float aggressivenessDivisor) {
    engine::GameObject* go = engine::GameObject::Create(name);
    T* item;
    {
        engine::BuildScope scope;  // the fields are set before the item wakes, as a template's are
        item = go->AddComponent<T>();
        item->healthDivisor = healthDivisor;
        item->aggressivenessDivisor = aggressivenessDivisor;
        item->passengerFightController = fight;
    }
    return item;
}

TEST(HolderWeakeningTest, Divisors_ZeroIsRejectedAndZeroHealthIsSafe) {
    engine::World world;
    {
        SCOPED_TRACE("a beer dividing health by 0");
        Holder h(7, 6.f);
        engine::LogCapture log;
        // The other divisor is a valid 1, so the one error can only come from the health divisor.
        auto* beer = MakeItem<AdditionalBeer>("Beer", h.fight, 0.f, 1.f);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "one content error when the template wakes";
        beer->ApplyInitialEffect();
        EXPECT_EQ(h.fight->MaxHealth(), 7);
    }
    {
        SCOPED_TRACE("a cane dividing the threshold by 0");
        Holder h(5, 6.f);
        engine::LogCapture log;
        // The roles are swapped here: health is divided by a valid 1 and stays 5, and the
        // threshold must come through the zero untouched.
        auto* cane = MakeItem<AdditionalCane>("Cane", h.fight, 1.f, 0.f);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        cane->ApplyInitialEffect();
        EXPECT_FLOAT_EQ(h.fight->AggressivenessThreshold(), 6.f);
        EXPECT_EQ(h.fight->MaxHealth(), 5);
    }
    {
        SCOPED_TRACE("a divisor that is not finite");
        Holder h(5, 6.f);
        engine::LogCapture log;
        // NaN compares unequal to 0, so a test for zero alone would let it through; this case
        // covers the finiteness test.
        auto* beer = MakeItem<AdditionalBeer>("Beer", h.fight, std::numeric_limits<float>::quiet_NaN(), 1.f);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        beer->ApplyInitialEffect();
        EXPECT_EQ(h.fight->MaxHealth(), 5);
    }
    {
        SCOPED_TRACE("a beer with divisor 2 drunk again and again");
        Holder h(7, 6.f);
        auto* beer = MakeItem<AdditionalBeer>("Beer", h.fight, 2.f, 1.f);
        // Each step divides the truncated result of the one before: 7 / 2 = 3.5 gives 3, 1.5 gives
        // 1, 0.5 gives 0, and 0 stays 0.
        const int expected[] = {3, 1, 0, 0};
        for (int e : expected) {
            beer->ApplyInitialEffect();
            EXPECT_EQ(h.fight->MaxHealth(), e);
            // Current health has to come down along with the maximum.
            EXPECT_EQ(h.fight->Health(), e);
        }
        // The opponent's health bar at maximum 0 shows empty.
        auto* slider = engine::GameObject::Create("HealthBar")->AddComponent<engine::Slider>();
        slider->SetMaxValue(static_cast<float>(h.fight->MaxHealth()));
        slider->SetValue(static_cast<float>(h.fight->Health()));
        // Value and maximum are both 0 here, and a plain 0 / 0 in float would be NaN.
        EXPECT_FALSE(std::isnan(slider->normalizedValue()));
        EXPECT_EQ(slider->normalizedValue(), 0.f);
    }
}

TEST(HolderWeakeningTest, HealthTruncatesTowardZeroAndSaturates) {
    EXPECT_EQ(HolderWeakening::ToHealth(2.9f), 2);
    // Rounding down would give -3; truncation gives -2.
    EXPECT_EQ(HolderWeakening::ToHealth(-2.9f), -2);
    EXPECT_EQ(HolderWeakening::ToHealth(1e30f), std::numeric_limits<int>::max());
    EXPECT_EQ(HolderWeakening::ToHealth(-1e30f), std::numeric_limits<int>::min());
    // Infinity survives the truncation and is caught by the same upper limit as 1e30.
    EXPECT_EQ(HolderWeakening::ToHealth(std::numeric_limits<float>::infinity()), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace Passengers
