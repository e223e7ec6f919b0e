/*
 * Holds handlers by function name and runs those that match an event. Registering appends, so list
 * order is call order. An entry shares its owner's life record, whose null object pointer marks
 * the owner as gone; an entry without a record stays until it is unregistered.
 */
#include "engine/anim/AnimationEventReceiver.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

AnimationEventReceiver& AnimationEventReceiver::Of(GameObject& go) { return *go.GetOrAddComponent<AnimationEventReceiver>(); }

void AnimationEventReceiver::Register(std::string function, Object* owner, Handler handler) {
    entries_.push_back({std::move(function), owner ? owner->life() : nullptr, owner, std::move(handler)});
}

void AnimationEventReceiver::Unregister(std::string_view function, const Object* owner) {
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner && e.function == function; });
}

bool AnimationEventReceiver::Has(std::string_view function) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.function == function && (!e.life || e.life->object);
    });
}

int AnimationEventReceiver::Send(const AnimationEvent& e) {
    std::erase_if(entries_, [](const Entry& x) { return x.life && !x.life->object; });
    // A handler may register or unregister others: run over a copy of the matching ones.
    std::vector<Entry> matching;
    for (const Entry& x : entries_)
        if (x.function == e.functionName) matching.push_back(x);
    int ran = 0;
    for (const Entry& x : matching) {
        // Checked again because a handler run earlier in this loop may have destroyed the owner.
        // One unregistered meanwhile still runs from the copy.
        if (x.life && !x.life->object) continue;
        x.handler(e);
        ++ran;
    }
    return ran;
}

}  // namespace engine
