#pragma once
// A behaviour attached to a GameObject. Every lifecycle step is a virtual with an empty
// default; the world calls them in the order the frame defines.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class RequiredReferences;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    /// The enabled flag; OnEnable/OnDisable run on every change while the object is active.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics notices.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    // Application notices.
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

    /// Names the references this component cannot work without (RequiredReferences::Need for
    /// each); a reference it guards with "if present" because it is optional is not named.
    virtual void DeclareRequiredReferences(RequiredReferences&) const {}

    /// Runs the routine up to its first wait. On an inactive object it logs an error and
    /// returns an empty handle.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine c);
    void StopAllCoroutines();

    /// Calls `fn` after `delay` scaled seconds (and then every `repeat` seconds if > 0).
    void Invoke(std::function<void()> fn, float delay, float repeat = 0.f);
    void CancelInvoke();
    bool IsInvoking() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    /// Identifies the exact type of the component (set when it is added; look-ups compare it).
    const void* typeKey() const { return typeKey_; }

private:
    friend class GameObject;
    friend class World;
    Routine InvokeRoutine(std::function<void()> fn, float delay, float repeat);

    GameObject* gameObject_ = nullptr;
    const void* typeKey_ = nullptr;
    std::size_t worldSlot_ = 0;  // index in the world's component list, for removal in constant time
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool awakeQueued_ = false;  // in the world's list waiting for the build scope to close
    std::vector<Coroutine> invokes_;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const { return gameObject_->GetComponentInChildren<T>(includeInactive); }
template <class T>
T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
}  // namespace engine
