/*
 * Holds the fixed table of passenger portraits and registers each one as a sprite of the same
 * size, 96 by 120.
 */
#include "game/scenes/prefabs/AvatarPhotos.h"

#include "engine/ui/Sprites.h"

namespace Scenes {

namespace {
constexpr float kPhotoWidth = 96.f;
constexpr float kPhotoHeight = 120.f;
}  // namespace

const std::vector<AvatarPhoto>& AvatarPhotos() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<AvatarPhoto> photos = {
        {"avatar_man"},
        {"avatar_woman"},
        {"avatar_boy"},
        {"avatar_girl"},
        {"avatar_old_man"},
        {"avatar_old_woman"},
    };
    return photos;
}

std::vector<std::string> AvatarNames() {
    std::vector<std::string> names;
    for (const AvatarPhoto& p : AvatarPhotos()) names.push_back(p.name);
    return names;
}

void RegisterAvatarSprites() {
    for (const AvatarPhoto& p : AvatarPhotos()) engine::Sprites::Register(p.name, {kPhotoWidth, kPhotoHeight});
}

}  // namespace Scenes
