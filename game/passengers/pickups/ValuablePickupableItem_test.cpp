/*
 * Checks WorthOf on products that end in one half and on whole ones.
 */
#include "game/passengers/pickups/ValuablePickupableItem.h"

#include <gtest/gtest.h>

namespace Pickupables {
namespace {

TEST(ValuablePickupableItemTest, WorthRoundsHalfToEven) {
    struct Case {
        int base;
        float multiplier;
        int worth;
    };
    // The ties 12.5 and 16.5 go down to 12 and 16; 13.5, 7.5 and 3.5 go up.
    const Case cases[] = {{10, 1.25f, 12}, {11, 1.5f, 16}, {9, 1.5f, 14}, {5, 1.5f, 8}, {7, 0.5f, 4}, {10, 1.f, 10}, {3, 2.f, 6}};
    for (const Case& c : cases) EXPECT_EQ(ValuablePickupableItem::WorthOf(c.base, c.multiplier), c.worth) << c.base << " x " << c.multiplier;
}

}  // namespace
}  // namespace Pickupables
