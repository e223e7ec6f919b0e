#pragma once
// Delivery of UI events to the handler interfaces of an object's components.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ExecuteEvents {

/// The enabled components of `go` that implement H, in component order.
template <class H>
std::vector<Ref<Component>> Handlers(const GameObject& go) {
    std::vector<Ref<Component>> out;
    if (!go.activeInHierarchy()) return out;
    for (auto& c : go.components())
        if (c && !c->destroyRequested() && c->enabled() && detail::ComponentAs<H>(c.get())) out.emplace_back(c.get());
    return out;
}

/// True when some enabled component of `go` implements H.
template <class H>
bool CanHandle(const GameObject& go) {
    if (!go.activeInHierarchy()) return false;
    for (auto& c : go.components())
        if (c && !c->destroyRequested() && c->enabled() && detail::ComponentAs<H>(c.get())) return true;
    return false;
}

/// Calls `fn` on every handler H of `go`; a handler destroyed by an earlier one is skipped.
/// Returns true when at least one handler ran.
template <class H, class D, class Fn>
bool Execute(GameObject* go, D& data, Fn fn) {
    if (!go) return false;
    bool any = false;
    for (auto& ref : Handlers<H>(*go)) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        (detail::ComponentAs<H>(c)->*fn)(data);
        any = true;
    }
    return any;
}

/// The nearest object, from `go` upward, that handles H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (CanHandle<H>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

/// Sends H to the nearest handler from `go` upward; returns that object or null.
template <class H, class D, class Fn>
GameObject* ExecuteHierarchy(GameObject* go, D& data, Fn fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, data, fn);
    return target;
}

}  // namespace engine::ExecuteEvents
