#pragma once
// Lookups over an object's hierarchy that leave the object itself out: components of a type among
// its descendants only or its ancestors only; get-or-add; destroying a type among the descendants.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Utils {

class GameObjectExtensions {
public:
    GameObjectExtensions() = delete;

    /// Components of type T on the descendants of `go` (depth first), not on `go` itself.
    template <class T>
    static std::vector<T*> GetComponentsInChildrenOnly(const engine::GameObject& go, bool includeInactive = false) {
        std::vector<T*> out;
        for (engine::Transform* child : go.transform().children()) {
            if (!includeInactive && !child->gameObject().activeInHierarchy()) continue;
            for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        }
        return out;
    }

    /// Components of type T on the ancestors of `go`, nearest first, not on `go` itself.
    template <class T>
    static std::vector<T*> GetComponentsInParentsOnly(const engine::GameObject& go) {
        std::vector<T*> out;
        for (engine::Transform* p = go.transform().parent(); p; p = p->parent())
            for (T* t : p->gameObject().GetComponents<T>()) out.push_back(t);
        return out;
    }

    /// The component of type T on `go`, added when there is none.
    template <class T>
    static T* GetOrAddComponent(engine::GameObject& go) {
        return go.GetOrAddComponent<T>();
    }

    /// Destroys every component of type T on the descendants of `go` (inactive ones too) and
    /// returns how many there were.
    template <class T>
    static int DestroyComponentsInChildren(const engine::GameObject& go) {
        std::vector<T*> found = GetComponentsInChildrenOnly<T>(go, true);
        for (T* t : found) engine::Destroy(t);
        return static_cast<int>(found.size());
    }
};

}  // namespace Utils
