/*
 * Turns the entry of a bus collider into one build or removal request, then ignores further
 * entries until a coroutine clears the flag.
 */
#include "game/bus/ChunksActionTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/RequiredReferences.h"
#include "engine/physics/Collider.h"

namespace Utils::Triggers {

void ChunksActionTrigger::DeclareRequiredReferences(engine::RequiredReferences& refs) const {
    refs.Need("endlessManagerSocket", endlessManagerSocket);
}

void ChunksActionTrigger::OnTriggerEnter(engine::Collider& other) {
    if (_wasActivated || !busMask.Contains(other.gameObject().layer())) return;
    // Set before the manager is called, so the other colliders of the same bus stop at the check
    // above.
    _wasActivated = true;
    if (auto* e = engine::LiveInstance(endlessManagerSocket)) {
        if (toRemove)
            e->RemoveChunksByIndeces(chunksIndeces);
        else
            e->SpawnChunksByIndeces(chunksIndeces);
    }
    StartCoroutine(ResetAfter(resetTime));
}

engine::Routine ChunksActionTrigger::ResetAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    _wasActivated = false;
}

}  // namespace Utils::Triggers
