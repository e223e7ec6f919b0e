#pragma once
// The passengers' photos: each a named sprite, a portrait in sprites/<name>.png on a background
// of its own colour, so a forged photo on a travel pass differs from its holder's at a glance.

#include <string>
#include <vector>

namespace Scenes {

struct AvatarPhoto {
    std::string name;
};

/// Every photo the passenger data names.
const std::vector<AvatarPhoto>& AvatarPhotos();
/// Every photo's name, in table order.
std::vector<std::string> AvatarNames();
/// Makes the photos known to the sprite table.
void RegisterAvatarSprites();

}  // namespace Scenes
