/*
 * Static shorthands that hand the component's game object to the GameObjectExtensions function of
 * the same name, so the rules for searching, adding and destroying stay in one place.
 */
#pragma once
// The hierarchy lookups of GameObjectExtensions, started from a component's object.

#include <vector>

#include "engine/core/Component.h"
#include "game/frame/GameObjectExtensions.h"

namespace Utils {

class ComponentExtensions {
public:
    // Deleted because the class only groups static functions.
    ComponentExtensions() = delete;

    template <class T>
    static std::vector<T*> GetComponentsInChildrenOnly(const engine::Component& c, bool includeInactive = false) {
        return GameObjectExtensions::GetComponentsInChildrenOnly<T>(c.gameObject(), includeInactive);
    }
    template <class T>
    static std::vector<T*> GetComponentsInParentsOnly(const engine::Component& c) {
        return GameObjectExtensions::GetComponentsInParentsOnly<T>(c.gameObject());
    }
    // The component is const, but its object may still gain a new T.
    template <class T>
    static T* GetOrAddComponent(const engine::Component& c) {
        return GameObjectExtensions::GetOrAddComponent<T>(c.gameObject());
    }
    template <class T>
    static int DestroyComponentsInChildren(const engine::Component& c) {
        return GameObjectExtensions::DestroyComponentsInChildren<T>(c.gameObject());
    }
};

}  // namespace Utils
