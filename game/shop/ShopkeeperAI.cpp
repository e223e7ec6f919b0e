/*
 * Sends the seller to a standing place on the bus and counts down its stay. WaitAndDisappear
 * starts UpdateTimer beside itself, and the two keep separate counters that step alike, one to
 * remove the seller and one to feed the time label. Both obey _pausedWaitCoroutine, which the
 * manager's shop events set and clear.
 */
#include "game/shop/ShopkeeperAI.h"

#include <limits>

#include "engine/core/Transform.h"
#include "game/shop/Shopkeeper.h"
#include "game/shop/ShopkeeperPresentation.h"

namespace Shopkeepers {

using engine::Vector3;

IShopkeeperManager* ShopkeeperAI::Manager() const {
    return engine::LiveInstance(shopkeeperManagerSocket);
}

void ShopkeeperAI::SetBusBehaviour() {
    IShopkeeperManager* m = Manager();
    if (!m) return;
    engine::Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    const Vector3 here = NpcTransform().position();
    for (const auto& ref : m->ShopkeeperTargetLocations())
        if (engine::Transform* t = ref.get()) {
            const float d = glm::length(t->position() - here);
            if (d < bestDistance) {
                bestDistance = d;
                best = t;
            }
        }
    if (best)
        if (engine::NavMeshAgent* shadow = ShadowAgent()) {
            engine::Transform* bus = NpcTransform().parent();
            // Taking the target into the bus's local space first lets the shadow agent get the
            // matching point wherever the real bus is. Without a parent the world position is used
            // as it is.
            const Vector3 local = bus ? bus->InverseTransformPoint(best->position()) : best->position();
            shadow->SetDestination(MapThroughShadowBus(*shadow, local));
        }
    m->ActivateShopkeeperTimeUI();
}

engine::Routine ShopkeeperAI::WaitAndDisappear() {
    StartCoroutine(UpdateTimer());
    IShopkeeperManager* m = Manager();
    float remaining = m ? m->ShopkeeperStayTime() : -1.f;
    // A stay of -1 means no limit, so the seller is not removed from here.
    if (remaining == -1.f) co_return;
    while (remaining >= 0.f) {
        if (_pausedWaitCoroutine) {
            co_await engine::NextFrame{};
            continue;
        }
        co_await engine::WaitForSeconds(1.f);
        // A second that ends while paused is not deducted. Since 0 still passes the loop test, a
        // stay of 60 takes 61 counted waits.
        if (!_pausedWaitCoroutine) remaining -= 1.f;
    }
    Shopkeeper* seller = regularController.get();
    // Set before the shop closes, so the flag is already up when the player returns to the regular
    // state.
    if (seller) seller->SetForbidInteraction();
    if (IShopkeeperManager* live = Manager()) live->ActivateRegularState();
    if (seller) seller->RemoveShopkeeperWithDelayWrapper(0.f);
}

engine::Routine ShopkeeperAI::UpdateTimer() {
    IShopkeeperManager* m = Manager();
    float time = m ? m->ShopkeeperStayTime() : -1.f;
    if (time == -1.f) co_return;
    while (time >= 0.f) {
        if (_pausedWaitCoroutine) {
            co_await engine::NextFrame{};
            continue;
        }
        co_await engine::WaitForSeconds(1.f);
        if (_pausedWaitCoroutine) continue;
        if (IShopkeeperManager* live = Manager()) live->UpdateShopkeeperTime(time);
        time -= 1.f;
    }
}

}  // namespace Shopkeepers
