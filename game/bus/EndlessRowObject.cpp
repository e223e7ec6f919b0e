/*
 * Fills one leaderboard row in a single call, skipping whichever label or image reference is
 * empty, so a partly wired row still shows the rest.
 */
#include "game/bus/EndlessRowObject.h"

#include "engine/core/Format.h"
#include "engine/core/TimeSpan.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Endless {

void EndlessRowObject::InitializeRowObject(int rank, const std::string& name, int stopsAmount, int timeSpent,
                                           const std::string& noteSprite) {
    if (auto* l = rankTMP.get()) l->SetText(std::to_string(rank));
    if (auto* l = nameTMP.get()) l->SetText(name);
    if (auto* l = stopsAmountTMP.get()) l->SetText(std::to_string(stopsAmount));
    if (auto* l = timeSpentTMP.get()) {
        const engine::TimeSpan t = engine::TimeSpan::FromSeconds(static_cast<double>(timeSpent));
        // Hours() leaves out whole days, so 90061 s shows as 1:01:01 and not 25:01:01.
        l->SetText(engine::Format("{0:D1}:{1:D2}:{2:D2}", t.Hours(), t.Minutes(), t.Seconds()));
    }
    if (auto* image = noteImage.get()) image->sprite = noteSprite;
}

}  // namespace Endless
