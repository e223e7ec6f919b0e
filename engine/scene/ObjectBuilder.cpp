/*
 * Turns chained calls into changes on one GameObject: each call acts on the object at once and
 * hands the builder back. Mesh calls fill a MeshFilter, material calls a MeshRenderer, and the
 * collider calls read the filter's mesh bounds to size themselves. The mesh therefore has to be
 * set before the collider, since a later mesh does not refit it. The builder also remembers the
 * last primitive asked for, which Collider() uses to choose a shape.
 */
#include "engine/scene/ObjectBuilder.h"

#include <algorithm>

#include "engine/geom/Material.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshFilter.h"
#include "engine/geom/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {
// A flat mesh (a plane, a quad) still gets a box of some thickness, so things can rest on it.
constexpr float kMinThickness = 0.02f;

// Bounds in the mesh's own space, without the transform's scale. An object with no filter, or a
// filter with no mesh, gets a fixed box round its origin, so a collider can still be made.
Bounds MeshBounds(const GameObject& go) {
    if (auto* f = go.GetComponent<MeshFilter>(); f && f->sharedMesh()) return f->sharedMesh()->bounds();
    return Bounds(Vector3(0.f), Vector3(1.f));
}
}  // namespace

ObjectBuilder::ObjectBuilder(const std::string& name, Transform* parent) : go_(GameObject::Create(name, parent)) {}

// The new builder knows no primitive, so Collider() fits a box unless Mesh(type) is called through
// it first.
ObjectBuilder ObjectBuilder::On(GameObject* go) { return ObjectBuilder(go); }

ObjectBuilder& ObjectBuilder::Parent(Transform* parent, bool keepWorld) {
    go_->transform().SetParent(parent, keepWorld);
    return *this;
}
ObjectBuilder& ObjectBuilder::At(const Vector3& position) {
    go_->transform().SetPosition(position);
    return *this;
}
ObjectBuilder& ObjectBuilder::Local(const Vector3& localPosition) {
    go_->transform().SetLocalPosition(localPosition);
    return *this;
}
ObjectBuilder& ObjectBuilder::Euler(const Vector3& degrees) {
    go_->transform().SetEulerAngles(degrees);
    return *this;
}
ObjectBuilder& ObjectBuilder::Rotation(const Quaternion& rotation) {
    go_->transform().SetRotation(rotation);
    return *this;
}
ObjectBuilder& ObjectBuilder::LookAt(const Vector3& target) {
    go_->transform().LookAt(target);
    return *this;
}
ObjectBuilder& ObjectBuilder::Scale(const Vector3& localScale) {
    go_->transform().SetLocalScale(localScale);
    return *this;
}
ObjectBuilder& ObjectBuilder::Layer(int layer) {
    go_->SetLayer(layer);
    return *this;
}
ObjectBuilder& ObjectBuilder::Tag(const std::string& tag) {
    go_->SetTag(tag);
    return *this;
}
ObjectBuilder& ObjectBuilder::Active(bool on) {
    go_->SetActive(on);
    return *this;
}

ObjectBuilder& ObjectBuilder::Mesh(PrimitiveType type) {
    primitive_ = type;
    hasPrimitive_ = true;
    // The cast only matches the parameter type of the overload below, which stores the pointer and
    // does not change the mesh.
    return Mesh(std::const_pointer_cast<engine::Mesh>(engine::Mesh::Primitive(type)));
}
ObjectBuilder& ObjectBuilder::Mesh(std::shared_ptr<engine::Mesh> mesh) {
    go_->GetOrAddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    return *this;
}
ObjectBuilder& ObjectBuilder::Material(std::shared_ptr<engine::Material> material) {
    go_->GetOrAddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return *this;
}
ObjectBuilder& ObjectBuilder::Paint(const Color& color, bool transparent) {
    // A new material on each call, so painting one object leaves the colour of others alone.
    auto m = std::make_shared<engine::Material>(go_->name(), "Lit");
    m->DefineColor("_BaseColor", color);
    m->transparent = transparent;
    return Material(std::move(m));
}

ObjectBuilder& ObjectBuilder::Box(bool isTrigger) {
    const Bounds b = MeshBounds(*go_);
    auto* c = go_->AddComponent<BoxCollider>();
    Vector3 size = b.extents * 2.f;
    // Extents are half sizes: a plane with extents 5, 0, 5 becomes a box of 10 x 0.02 x 10.
    for (int i = 0; i < 3; ++i) size[i] = std::max(size[i], kMinThickness);
    c->SetCenter(b.center);
    c->SetSize(size);
    c->SetIsTrigger(isTrigger);
    return *this;
}
ObjectBuilder& ObjectBuilder::Sphere(bool isTrigger) {
    const Bounds b = MeshBounds(*go_);
    auto* c = go_->AddComponent<SphereCollider>();
    c->SetCenter(b.center);
    // The largest half size wins, so on an uneven mesh the sphere reaches past the shorter sides.
    c->SetRadius(std::max({b.extents.x, b.extents.y, b.extents.z}));
    c->SetIsTrigger(isTrigger);
    return *this;
}
ObjectBuilder& ObjectBuilder::Capsule(bool isTrigger) {
    const Bounds b = MeshBounds(*go_);
    auto* c = go_->AddComponent<CapsuleCollider>();
    c->SetCenter(b.center);
    // The wider of the two horizontal half sizes is the radius, while the height is the full y
    // size, caps included.
    c->SetRadius(std::max(b.extents.x, b.extents.z));
    c->SetHeight(b.extents.y * 2.f);
    // Axis 1 is y, the axis the height was measured along.
    c->SetDirection(1);
    c->SetIsTrigger(isTrigger);
    return *this;
}
// Goes by the remembered primitive and not by the shape of the mesh, so an object given only a
// mesh pointer gets a box.
ObjectBuilder& ObjectBuilder::Collider(bool isTrigger) {
    if (hasPrimitive_ && primitive_ == PrimitiveType::Sphere) return Sphere(isTrigger);
    if (hasPrimitive_ && (primitive_ == PrimitiveType::Capsule || primitive_ == PrimitiveType::Cylinder))
        return Capsule(isTrigger);
    return Box(isTrigger);
}

}  // namespace engine
