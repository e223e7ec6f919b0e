#pragma once
// Base of everything that lives in a scene, and Ref<T>, the handle that reads as empty
// once its target has been destroyed.

#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

/// Shared liveness cell: `object` is cleared when the object is destroyed.
struct Life {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t GetInstanceID() const { return id_; }
    const std::shared_ptr<Life>& life() const { return life_; }
    /// True once Destroy() was asked for (the object goes at the end of the frame).
    bool destroyRequested() const { return destroyRequested_; }

protected:
    friend class World;
    void MarkDead() { life_->object = nullptr; }
    bool destroyRequested_ = false;

private:
    std::shared_ptr<Life> life_;
    std::uint64_t id_;
};

namespace detail {
template <class U>
std::shared_ptr<Life> LifeOf(U* p) {
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<Object, U>) {
        return p->life();
    } else {
        static_assert(std::is_polymorphic_v<U>, "Ref<T> needs an Object or a polymorphic interface");
        auto* o = dynamic_cast<Object*>(p);
        return o ? o->life() : nullptr;
    }
}
}  // namespace detail

/// A handle to an object, a component or an interface a component implements.
/// Never dangles: once the target is destroyed it reads as empty.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(U* p) : life_(detail::LifeOf(p)), ptr_(p) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : life_(o.life_), ptr_(o.ptr_) {}

    T* get() const { return life_ && life_->object ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    template <class U>
    bool operator==(const Ref<U>& o) const { return static_cast<const void*>(get()) == static_cast<const void*>(o.get()); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const U* p) const { return static_cast<const void*>(get()) == static_cast<const void*>(p); }

    /// Same target seen as another type (dynamic_cast); empty when it is not one.
    template <class U>
    Ref<U> As() const {
        Ref<U> r;
        if (U* u = dynamic_cast<U*>(get())) {
            r.life_ = life_;
            r.ptr_ = u;
        }
        return r;
    }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<Life> life_;
    T* ptr_ = nullptr;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace engine
