#pragma once
// Templates: named factories that build an object tree. Instantiate runs one and places it.
// A typed prefab (PrefabOf<Handle>) hands back what its builder returns: the root component,
// or a small struct of the parts a caller needs with the root object in `root`, so callers
// never search the new tree by name or type.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

struct Prefab {
    std::string name;
    std::function<GameObject*()> build;

    explicit operator bool() const { return static_cast<bool>(build); }
    bool operator==(const Prefab& o) const { return name == o.name && static_cast<bool>(build) == static_cast<bool>(o.build); }

    /// The prefab registered under `name` (empty when none is).
    static Prefab Named(const std::string& name);
};

/// The root object of a prefab's handle: a component's object, or the handle's `root`.
template <class Handle>
GameObject* RootOf(const Handle& handle);

template <class Handle>
struct PrefabOf {
    std::string name;
    std::function<Handle()> build;

    explicit operator bool() const { return static_cast<bool>(build); }
    /// The same prefab, untyped (what Instantiate(Prefab) and the registry take).
    Prefab untyped() const {
        auto b = build;
        return Prefab{name, b ? std::function<GameObject*()>([b] { return RootOf(b()); }) : nullptr};
    }
};

/// The registry of prefabs by name, filled by the game's scene code at start-up.
class Prefabs {
public:
    static void Register(const std::string& name, std::function<GameObject*()> build);
    /// Registers a typed prefab (untyped under the same name too) and returns it.
    template <class Handle>
    static PrefabOf<Handle> Register(const std::string& name, std::function<Handle()> build) {
        PrefabOf<Handle> p{name, std::move(build)};
        Register(name, p.untyped().build);
        return p;
    }
    static bool Has(const std::string& name);
    static Prefab Get(const std::string& name);
    static void Unregister(const std::string& name);
    /// Every registered name, sorted.
    static std::vector<std::string> Names();
};

/// Builds the prefab; its objects' Awake and OnEnable run before this returns, their Start
/// before their first Update, so the caller can set fields in between.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

template <class T>
T* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);
template <class T>
T* InstantiateAs(const Prefab& prefab, Transform* parent = nullptr);

/// Builds a typed prefab like Instantiate above and returns its handle (a default handle,
/// with an error in the log, when the prefab is empty).
template <class Handle>
Handle Instantiate(const PrefabOf<Handle>& prefab, Transform* parent = nullptr);
template <class Handle>
Handle Instantiate(const PrefabOf<Handle>& prefab, const Vector3& position, const Quaternion& rotation,
                   Transform* parent = nullptr);

namespace detail {
// Runs `build` in a build scope and places its root; the engine side of the typed Instantiate.
void InstantiateInScope(const std::string& name, const std::function<GameObject*()>& build, Transform* parent,
                        const Vector3* position, const Quaternion* rotation);
}  // namespace detail

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    GameObject* go = Instantiate(prefab, position, rotation, parent);
    return go ? go->GetComponent<T>() : nullptr;
}
template <class T>
T* InstantiateAs(const Prefab& prefab, Transform* parent) {
    GameObject* go = Instantiate(prefab, parent);
    return go ? go->GetComponent<T>() : nullptr;
}

template <class Handle>
GameObject* RootOf(const Handle& handle) {
    if constexpr (std::is_pointer_v<Handle>) {
        return handle ? &handle->gameObject() : nullptr;
    } else {
        return handle.root;
    }
}

namespace detail {
template <class Handle>
Handle InstantiateTyped(const PrefabOf<Handle>& prefab, Transform* parent, const Vector3* position,
                        const Quaternion* rotation) {
    Handle handle{};
    std::function<GameObject*()> build;
    if (prefab) build = [&] {
        handle = prefab.build();
        return RootOf(handle);
    };
    InstantiateInScope(prefab.name, build, parent, position, rotation);
    return handle;
}
}  // namespace detail

template <class Handle>
Handle Instantiate(const PrefabOf<Handle>& prefab, Transform* parent) {
    return detail::InstantiateTyped(prefab, parent, nullptr, nullptr);
}
template <class Handle>
Handle Instantiate(const PrefabOf<Handle>& prefab, const Vector3& position, const Quaternion& rotation,
                   Transform* parent) {
    return detail::InstantiateTyped(prefab, parent, &position, &rotation);
}
}  // namespace engine
