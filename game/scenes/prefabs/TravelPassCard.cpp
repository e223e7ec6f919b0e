/*
 * Fills a travel pass card's photo and texts from its pass when the card starts.
 */
#include "game/scenes/prefabs/TravelPassCard.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/passengers/TravelPassUnit.h"
#include "game/scenes/prefabs/AvatarPhotos.h"

namespace Scenes {

// Without a pass the card stays as built. Each widget is checked separately, so one that is
// missing doesn't stop the others.
void TravelPassCard::Start() {
    const Passengers::TravelPassUnit* p = pass.get();
    if (!p) return;
    if (engine::Image* i = photo.get()) {
        // No photo at all leaves a blank frame.
        i->sprite = p->AvatarPhoto();
        i->color = engine::Color::white();
    }
    if (engine::Label* l = fullName.get()) l->SetText(p->FullName());
    if (engine::Label* l = dateOfBirth.get()) l->SetText(p->DateOfBirth());
    if (engine::Label* l = expireDate.get()) l->SetText(p->ExpireDate());
}

}  // namespace Scenes
