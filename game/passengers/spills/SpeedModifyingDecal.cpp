/*
 * Changes the speed of passengers and the player while they are in the spill. Entering applies a
 * modifier and records who received it; leaving restores the speed and drops the record. OnDestroy
 * uses the records to restore those still inside. The two trigger overrides call Squelch
 * themselves, because they replace the base versions that did so.
 */
#include "game/passengers/spills/SpeedModifyingDecal.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/frame/IPlayerController.h"
#include "game/frame/NpcAIBase.h"
#include "game/passengers/Passenger.h"

namespace Utils {

using namespace engine;

// A collider on the NPC or player layers that lacks the expected component is skipped by the
// part that needs it; the rest of the step runs.
void SpeedModifyingDecal::OnTriggerEnter(Collider& other) {
    const int layer = other.gameObject().layer();
    if (npcsMask.Contains(layer)) {
        auto* npc = other.gameObject().GetComponent<Frame::NpcAIBase>();
        if (!npc || !other.gameObject().GetComponent<Passengers::Passenger>()) return;
        npc->ModifyShadowAgentSpeed(npsSpeedModifier);
        // Recorded only after the modifier is applied, so the list names NPCs whose speed this
        // spill has changed.
        _npcsAffected.emplace_back(npc);
    }
    if (playerMask.Contains(layer)) {
        if (auto* player = other.gameObject().GetComponent<Player::IPlayerController>()) {
            player->ChangeSpeedModifier(playerSpeedModifier);
            _playerAffected = player;
        }
    }
    Squelch(other);
}

void SpeedModifyingDecal::OnTriggerExit(Collider& other) {
    const int layer = other.gameObject().layer();
    if (npcsMask.Contains(layer)) {
        if (auto* npc = other.gameObject().GetComponent<Frame::NpcAIBase>()) {
            npc->RefreshShadowAgentSpeedToCurrent();
            auto it = std::find_if(_npcsAffected.begin(), _npcsAffected.end(),
                                   [npc](const Ref<Frame::NpcAIBase>& r) { return r.get() == npc; });
            // Erases one entry at most. An NPC that was not recorded on entry, for lack of a
            // Passenger component, is simply not found.
            if (it != _npcsAffected.end()) _npcsAffected.erase(it);
        }
    }
    if (playerMask.Contains(layer)) {
        if (auto* player = other.gameObject().GetComponent<Player::IPlayerController>()) player->RefreshSpeedModifier();
        // Cleared even if the controller is not found, so OnDestroy does not restore a player who
        // has already left.
        _playerAffected.reset();
    }
    Squelch(other);
}

void SpeedModifyingDecal::OnDestroy() {
    // Those still listed have had no exit handled, so without this they would keep the changed
    // speed after the spill is gone. Entries that no longer resolve to an NPC are skipped.
    for (const Ref<Frame::NpcAIBase>& npc : _npcsAffected)
        if (Frame::NpcAIBase* n = npc.get()) n->RefreshShadowAgentSpeedToCurrent();
    if (Player::IPlayerController* p = _playerAffected.get()) {
        p->RefreshSpeedModifier();
        _playerAffected.reset();
    }
}

}  // namespace Utils
