/*
 * Fades the card's renderer to the invalid colour and then back to white, and switches on the
 * invalid sign; the two are separate calls.
 */
#include "game/passengers/CardUnit.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/geom/Renderer.h"
#include "game/frame/StaticUtils.h"

namespace Passengers {

engine::Routine CardUnit::ChangeColorOnInvalid() {
    std::vector<engine::Ref<engine::Renderer>> renderers;
    renderers.push_back(itemRenderer);
    const engine::Color toTarget = invalidColor;
    const float targetTime = invalidColorToTarget;
    co_await Utils::StaticUtils::ChangeRenderersColor(renderers, toTarget, targetTime);
    // The way back runs as its own coroutine, so whoever awaits this one resumes at the invalid
    // colour, before the card is white again.
    StartCoroutine(Utils::StaticUtils::ChangeRenderersColor(renderers, engine::Color(1.f, 1.f, 1.f, 1.f),
                                                            invalidColorToOriginal));
}

void CardUnit::ShowInvalidCanvas() {
    if (invalidCanvas) invalidCanvas->SetActive(true);
}

}  // namespace Passengers
