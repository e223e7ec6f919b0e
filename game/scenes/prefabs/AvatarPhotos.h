#pragma once
// The passengers' photos: each a named sprite whose picture is a plain colour, so a forged
// photo on a travel pass differs from its holder's at a glance.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Scenes {

struct AvatarPhoto {
    std::string name;
    engine::Color color;
};

/// Every photo the passenger data names.
const std::vector<AvatarPhoto>& AvatarPhotos();
/// The photo's colour; grey for a name that is not a photo.
engine::Color AvatarColor(std::string_view name);
/// Every photo's name, in table order.
std::vector<std::string> AvatarNames();
/// Makes the photos known to the sprite table.
void RegisterAvatarSprites();

}  // namespace Scenes
