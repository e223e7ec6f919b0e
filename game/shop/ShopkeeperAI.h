#pragma once
// The seller's movement on the bus and its stay countdown, which is held while the shop is open
// and, when it runs out, closes the shop and removes the seller.

#include <memory>

#include "engine/core/Routine.h"
#include "game/frame/IShopkeeperManager.h"
#include "game/frame/NpcAI.h"

namespace Shopkeepers {

class Shopkeeper;
class ShopkeeperAnimations;

class ShopkeeperAI : public Frame::NpcAI<Shopkeeper, ShopkeeperAnimations> {
public:
    std::shared_ptr<ShopkeeperManagerSocket> shopkeeperManagerSocket;

private:
    bool _pausedWaitCoroutine = false;

public:
    bool WaitPaused() const { return _pausedWaitCoroutine; }
    /// Walks to the nearest standing place of the bus and shows the time label.
    void SetBusBehaviour();
    void PauseWaitCoroutine() { _pausedWaitCoroutine = true; }
    void ResumeWaitCoroutine() { _pausedWaitCoroutine = false; }
    engine::Routine WaitAndDisappear();
    engine::Routine UpdateTimer();

    using NpcAI::OwnAgent;
    using NpcAI::TurnOffOwnAgent;
    using NpcAI::TurnOnOwnAgent;
    using NpcAI::TurnOffTieToShadowAgent;
    using NpcAI::TurnOnTieToShadowAgent;
    engine::NavMeshAgent* ShadowAgentNow() const { return ShadowAgent(); }

private:
    IShopkeeperManager* Manager() const;
};

}  // namespace Shopkeepers
