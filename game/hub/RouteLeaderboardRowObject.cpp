/*
 * Writes one ranking entry into the row's labels and grade picture, skipping a widget whose
 * reference is empty; a score of 87 is shown as "87%".
 */
#include "game/hub/RouteLeaderboardRowObject.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Routes {

void RouteLeaderboardRowObject::InitializeRowObject(int rank, const std::string& name, int score,
                                                    const std::string& noteSprite) {
    if (auto* l = rankTMP.get()) l->SetText(std::to_string(rank));
    if (auto* l = nameTMP.get()) l->SetText(name);
    if (auto* l = scoreTMP.get()) l->SetText(std::to_string(score) + "%");
    if (auto* image = noteImage.get()) image->sprite = noteSprite;
}

}  // namespace Routes
