#pragma once
// The authoring vocabulary of scenes and prefabs: one fluent builder per object.
//
//   auto crate = engine::Make("Crate").At({0, 1, 0}).Mesh(PrimitiveType::Cube).Paint(Color::red()).Box();
//   auto* roll = engine::Make("TicketRoll").Layer(9).Add<TicketRoll>([](TicketRoll& r) { r.initialAmount = 20; });
//
// Every call returns the builder, except Add, which returns the component it made.

#include <memory>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/geom/GeomTypes.h"

namespace engine {

class Material;
class Mesh;
class BoxCollider;

class ObjectBuilder {
public:
    /// Makes a new object named `name` (under `parent` when given).
    explicit ObjectBuilder(const std::string& name, Transform* parent = nullptr);
    /// Continues on an object that already exists.
    static ObjectBuilder On(GameObject* go);

    ObjectBuilder& Parent(Transform* parent, bool keepWorld = false);
    ObjectBuilder& Parent(GameObject* parent, bool keepWorld = false) {
        return Parent(parent ? &parent->transform() : nullptr, keepWorld);
    }
    /// World position.
    ObjectBuilder& At(const Vector3& position);
    ObjectBuilder& Local(const Vector3& localPosition);
    /// World rotation as Euler angles in degrees.
    ObjectBuilder& Euler(const Vector3& degrees);
    ObjectBuilder& Rotation(const Quaternion& rotation);
    ObjectBuilder& LookAt(const Vector3& target);
    ObjectBuilder& Scale(const Vector3& localScale);
    ObjectBuilder& Scale(float uniform) { return Scale(Vector3(uniform)); }
    ObjectBuilder& Layer(int layer);
    ObjectBuilder& Tag(const std::string& tag);
    ObjectBuilder& Active(bool on);

    /// A mesh filter with the primitive (and a renderer, painted later by Paint or Material).
    ObjectBuilder& Mesh(PrimitiveType type);
    ObjectBuilder& Mesh(std::shared_ptr<engine::Mesh> mesh);
    /// A renderer drawing the material.
    ObjectBuilder& Material(std::shared_ptr<engine::Material> material);
    /// A new lit material of the colour on the renderer.
    ObjectBuilder& Paint(const Color& color, bool transparent = false);

    /// A box collider fitted to the object's mesh (a unit box without one).
    ObjectBuilder& Box(bool isTrigger = false);
    /// A sphere collider fitted to the mesh.
    ObjectBuilder& Sphere(bool isTrigger = false);
    /// An upright capsule collider fitted to the mesh.
    ObjectBuilder& Capsule(bool isTrigger = false);
    /// A collider fitted to the object's primitive: sphere for a sphere, capsule for a capsule
    /// or cylinder, box otherwise.
    ObjectBuilder& Collider(bool isTrigger = false);

    /// Adds a component and runs `setup` on it; returns the builder.
    template <class T, class F>
    ObjectBuilder& With(F&& setup) {
        std::forward<F>(setup)(*go_->AddComponent<T>());
        return *this;
    }
    template <class T>
    ObjectBuilder& With() {
        go_->AddComponent<T>();
        return *this;
    }
    /// Adds a component, runs `setup` on it when given, and returns the component.
    template <class T, class F>
    T* Add(F&& setup) {
        T* c = go_->AddComponent<T>();
        std::forward<F>(setup)(*c);
        return c;
    }
    template <class T>
    T* Add() { return go_->AddComponent<T>(); }

    GameObject* go() const { return go_; }
    Transform& transform() const { return go_->transform(); }
    Transform* tr() const { return &go_->transform(); }
    operator GameObject*() const { return go_; }

private:
    explicit ObjectBuilder(GameObject* go) : go_(go) {}
    GameObject* go_;
    PrimitiveType primitive_ = PrimitiveType::Cube;
    bool hasPrimitive_ = false;
};

/// Starts a builder for a new object.
inline ObjectBuilder Make(const std::string& name, Transform* parent = nullptr) { return ObjectBuilder(name, parent); }
inline ObjectBuilder Make(const std::string& name, GameObject* parent) {
    return ObjectBuilder(name, parent ? &parent->transform() : nullptr);
}

}  // namespace engine
