#pragma once
// A named object in a scene: a transform, components, a tag, a layer and an active flag.

#include <memory>
#include <string>
#include <utility>
#include <type_traits>
#include <cstdint>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class World;
struct Scene;

namespace detail {
// The per-frame calls a component type declares, one bit each, so the world's frame passes skip
// the others without touching the object. A declaration it cannot see (private, overloaded)
// counts as declared.
enum FrameHook : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllFrameHooks = 7 };
template <class T>
constexpr std::uint8_t FrameHooksOf() {
    constexpr bool fixedInherited = requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; };
    constexpr bool updateInherited = requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; };
    constexpr bool lateInherited = requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; };
    return static_cast<std::uint8_t>((fixedInherited ? 0 : kFixedUpdateHook) | (updateInherited ? 0 : kUpdateHook) |
                                     (lateInherited ? 0 : kLateUpdateHook));
}
}  // namespace detail

class GameObject final : public Object {
public:
    /// Creates an object in the current world's active scene (or under `parent`).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& transform() const { return *transform_; }

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    /// Adds a component. Outside a build scope its Awake (and OnEnable) run at once when the
    /// object is active; inside one (scene builders, prefabs) they run when the scope closes.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), detail::FrameHooksOf<T>(), detail::TypeKey<T>());
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !IsDestroyedComponent(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !IsDestroyedComponent(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return t;
        return AddComponent<T>();
    }
    /// This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Scene& scene() const { return *scene_; }
    World& world() const { return *world_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject(World& world, Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> c, std::uint8_t frameHooks, const void* typeKey);
    static bool IsDestroyedComponent(const Component* c);
    void OnParentChanged();
    void RefreshActive(bool parentActive);
    std::vector<const GameObject*> Descendants(bool includeInactive) const;

    World* world_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t worldSlot_ = 0;  // index in the world's object list
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    for (const GameObject* g : Descendants(includeInactive))
        if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    for (const GameObject* g : Descendants(includeInactive))
        for (T* t : g->GetComponents<T>()) out.push_back(t);
    return out;
}

}  // namespace engine

#include "engine/core/Transform.h"
