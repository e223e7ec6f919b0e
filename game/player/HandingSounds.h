#pragma once
// The handing states' own sound: goods going into the bag.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

namespace Player {

class HandingSounds : public engine::Component {
public:
    engine::Ref<engine::AudioSource> putSellableItemIntoBagSound;

    /// Plays the goods-into-the-bag sound (the scene wires it to the sale).
    void PlayPutSellableItemIntoBagSound();
};

}  // namespace Player
