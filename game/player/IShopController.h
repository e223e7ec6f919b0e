#pragma once
// The seller's shop as the hand cursor reaches it: while the shop is open, what the hand lets go
// of goes to the shop.

namespace Handing::Shop {

class IShopController {
public:
    virtual ~IShopController() = default;
    /// The hand let go of what it held while the shop is open.
    virtual void HandleHandRelease() = 0;
};

}  // namespace Handing::Shop
