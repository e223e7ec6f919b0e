#include "game/scenes/prefabs/AvatarPhotos.h"

#include "engine/ui/Sprites.h"

namespace Scenes {

namespace {
constexpr float kPhotoWidth = 96.f;
constexpr float kPhotoHeight = 120.f;
}  // namespace

const std::vector<AvatarPhoto>& AvatarPhotos() {
    static const std::vector<AvatarPhoto> photos = {
        {"avatar_man", engine::Color(0.25f, 0.45f, 0.85f, 1.f)},
        {"avatar_woman", engine::Color(0.85f, 0.3f, 0.4f, 1.f)},
        {"avatar_boy", engine::Color(0.3f, 0.75f, 0.35f, 1.f)},
        {"avatar_girl", engine::Color(0.95f, 0.7f, 0.25f, 1.f)},
        {"avatar_old_man", engine::Color(0.55f, 0.4f, 0.25f, 1.f)},
        {"avatar_old_woman", engine::Color(0.6f, 0.4f, 0.75f, 1.f)},
    };
    return photos;
}

engine::Color AvatarColor(std::string_view name) {
    for (const AvatarPhoto& p : AvatarPhotos())
        if (p.name == name) return p.color;
    return engine::Color(0.5f, 0.5f, 0.5f, 1.f);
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
