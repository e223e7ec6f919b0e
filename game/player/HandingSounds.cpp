/*
 * Plays the bag sound on request, and stays silent without a source.
 */
#include "game/player/HandingSounds.h"

#include "engine/audio/AudioSource.h"

namespace Player {

void HandingSounds::PlayPutSellableItemIntoBagSound() {
    if (engine::AudioSource* s = putSellableItemIntoBagSound.get()) s->Play();
}

}  // namespace Player
