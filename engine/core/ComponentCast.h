#pragma once
// A component seen as one of its types without dynamic_cast on every look-up. Each component
// carries a key of its exact type, set when it is added. A final type is matched by its key
// alone; any other type (a base class, an interface) casts once per exact type and remembers
// the pointer offset the cast found (the hierarchy has no virtual bases, so it is constant).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

namespace detail {

template <class T>
inline const char kTypeKeyOf = 0;

/// The key of exact type T.
template <class T>
const void* TypeKey() {
    return &kTypeKeyOf<T>;
}

// What casting each exact type to T gave: its offset, or none. Open addressing on the key.
template <class T>
class CastTable {
public:
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    // Where `key` is filed, or an empty slot for it.
    struct Slot {
        const void* key = nullptr;
        std::ptrdiff_t offset = kNotA;
    };
    Slot* Find(const void* key) {
        if (!slots_) Grow();
        for (std::size_t i = Hash(key);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.key == key || !s.key) return &s;
        }
    }
    void Insert(Slot* s, const void* key, std::ptrdiff_t offset) {
        s->key = key;
        s->offset = offset;
        if (++used_ * 2 > mask_ + 1) Grow();
    }

private:
    std::size_t Hash(const void* key) const {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(key) * 0x9e3779b97f4a7c15ull) >> 20) & mask_;
    }
    void Grow() {
        const std::size_t old = slots_ ? mask_ + 1 : 0;
        std::unique_ptr<Slot[]> before = std::move(slots_);
        mask_ = old ? old * 2 - 1 : 31;
        slots_ = std::make_unique<Slot[]>(mask_ + 1);
        for (std::size_t i = 0; i < old; ++i)
            if (before[i].key) *Find(before[i].key) = before[i];
    }
    std::unique_ptr<Slot[]> slots_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
};

template <class T, class C>
T* CastSlow(C* c, const void* key) {
    thread_local CastTable<T> table;
    auto* slot = table.Find(key);
    if (slot->key) {
        if (slot->offset == CastTable<T>::kNotA) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot->offset);
    }
    T* t = dynamic_cast<T*>(c);
    table.Insert(slot, key, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : CastTable<T>::kNotA);
    return t;
}

/// `c` (a Component) as a T, or null when it is not one.
template <class T, class C>
T* ComponentAs(C* c) {
    if (!c) return nullptr;
    if constexpr (std::is_base_of_v<T, C>) {
        return c;
    } else {
        const void* key = c->typeKey();
        if (!key) return dynamic_cast<T*>(c);
        if constexpr (std::is_final_v<T> && std::is_base_of_v<C, T>) {
            return key == TypeKey<T>() ? static_cast<T*>(c) : nullptr;
        } else {
            return CastSlow<T>(c, key);
        }
    }
}

}  // namespace detail
}  // namespace engine
