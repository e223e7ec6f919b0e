#pragma once
// Templates: named factories that build an object tree. Instantiate runs one and places it.

#include <functional>
#include <memory>
#include <string>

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

/// The registry of prefabs by name, filled by the game's scene code at start-up.
class Prefabs {
public:
    static void Register(const std::string& name, std::function<GameObject*()> build);
    static bool Has(const std::string& name);
    static Prefab Get(const std::string& name);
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
}  // namespace engine
