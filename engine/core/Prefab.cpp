/*
 * Keeps one table from name to builder function and turns a builder into a placed object tree.
 * Every form of Instantiate ends in the same Build, which opens a build scope, runs the builder
 * and then places the root. Looking up an unknown name is not an error in itself: it gives a
 * Prefab with an empty builder, and the logged error and null root come only when that is
 * instantiated.
 */
#include "engine/core/Prefab.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Created on the first call, so a Register that runs during static initialisation still finds a
// constructed map.
std::map<std::string, std::function<GameObject*()>>& Registry() {
    static std::map<std::string, std::function<GameObject*()>> r;
    return r;
}
}  // namespace

// A second Register under the same name replaces the builder; a Prefab handed out earlier keeps
// the copy it took.
void Prefabs::Register(const std::string& name, std::function<GameObject*()> build) { Registry()[name] = std::move(build); }
void Prefabs::Unregister(const std::string& name) { Registry().erase(name); }
std::vector<std::string> Prefabs::Names() {
    std::vector<std::string> names;
    for (const auto& [name, build] : Registry()) names.push_back(name);
    return names;
}
bool Prefabs::Has(const std::string& name) { return Registry().count(name) > 0; }
Prefab Prefabs::Get(const std::string& name) {
    auto it = Registry().find(name);
    if (it == Registry().end()) return Prefab{name, {}};
    return Prefab{name, it->second};
}
Prefab Prefab::Named(const std::string& name) { return Prefabs::Get(name); }

namespace {
// Builds inside a build scope, so every Awake runs after the tree is whole and placed.
GameObject* Build(const std::string& name, const std::function<GameObject*()>& build, Transform* parent,
                  const Vector3* position, const Quaternion* rotation) {
    if (!build) {
        Debug::LogError("The object you want to instantiate is null (prefab '" + name + "').");
        return nullptr;
    }
    BuildScope scope;
    GameObject* go = build();
    if (go) {
        // The parent is set before the placement, so the pose written next is the final one.
        // `rotation` is dereferenced whenever `position` is set, so callers pass both or neither.
        if (parent) go->transform().SetParent(parent, false);
        if (position) go->transform().SetPositionAndRotation(*position, *rotation);
    }
    return go;
}
GameObject* Build(const Prefab& prefab, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    return Build(prefab.name, prefab.build, parent, position, rotation);
}
}  // namespace

// The root is dropped here because the typed caller's `build` lambda has already stored the whole
// handle.
void detail::InstantiateInScope(const std::string& name, const std::function<GameObject*()>& build, Transform* parent,
                                const Vector3* position, const Quaternion* rotation) {
    Build(name, build, parent, position, rotation);
}

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return Build(prefab, parent, &position, &rotation);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return Build(prefab, parent, nullptr, nullptr); }

}  // namespace engine
