#pragma once
// Position, rotation and scale of an object, and its place in the hierarchy.
// World values are derived from the parent chain on demand.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform final : public Component {
public:
    // Local pose.
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return Quat::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quat::Euler(e)); }

    // World pose.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return Quat::EulerAngles(rotation()); }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vec3::forward; }
    Vector3 right() const { return rotation() * Vec3::right; }
    Vector3 up() const { return rotation() * Vec3::up; }
    /// Turns so that forward points along `f`.
    void SetForward(const Vector3& f) { SetRotation(Quat::LookRotation(f, Vec3::up)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& d, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void Rotate(const Vector3& axis, float degrees, bool worldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vec3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vec3::up) { LookAt(target.position(), worldUp); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform& root();
    /// Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<std::size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    /// Child by name; "a/b" walks down the path.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    /// Changes on every change of this transform or an ancestor's, re-parenting included, and
    /// never returns to an earlier value (for systems that sync poses).
    unsigned long version() const;
    /// Advances on every change of any transform (a cheap "did anything move" test).
    static unsigned long changeClock() { return s_changeClock; }
    /// Advances on every change of a hierarchy's shape: a re-parenting, an object shown or
    /// hidden, a component added, enabled, disabled or destroyed (for caches of what lies where).
    static unsigned long hierarchyClock() { return s_hierarchyClock; }
    static void AdvanceHierarchyClock() { ++s_hierarchyClock; }
    /// Advances on every change of a transform marked as part of a UI, and on every UI change
    /// reported with NoteUIChange (a rectangle or a text changed): what the UI's caches compare.
    static unsigned long uiClock() { return s_uiClock; }
    static void NoteUIChange() { ++s_uiClock; }
    /// Marks this transform as part of a UI (its changes advance uiClock).
    void MarkUI() { ui_ = true; }

private:
    friend class GameObject;
    friend class World;
    // Stamps come from one clock, so the newest stamp in a parent chain identifies its state.
    void Touch() {
        version_ = ++s_changeClock;
        if (ui_) ++s_uiClock;
    }
    inline static unsigned long s_changeClock = 0;
    inline static unsigned long s_hierarchyClock = 0;
    inline static unsigned long s_uiClock = 0;

    Vector3 localPosition_{0.f};
    Quaternion localRotation_{1.f, 0.f, 0.f, 0.f};
    Vector3 localScale_{1.f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned long version_ = 0;
    bool ui_ = false;
};

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject().template GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
