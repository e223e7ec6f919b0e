#pragma once
// Multicast callbacks. Handlers run in subscription order over a snapshot taken when the
// event is raised, so a handler may add or remove handlers (itself included) and may raise
// the event again. Member handlers are added and removed by identity; a handler bound to an
// object that has been destroyed is skipped and dropped.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    /// Returned by the handler-only Add; pass it to Remove.
    using Token = std::uint64_t;

    Event() = default;
    /// Copying an event copies its subscribers at that moment.
    Event(const Event& o) : entries_(o.entries_), nextToken_(o.nextToken_) {}
    Event& operator=(const Event& o) {
        if (this != &o) {
            entries_ = o.entries_;
            nextToken_ = o.nextToken_;
        }
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    /// Adds `obj->method` (member of obj's class or a base); removed with the same pair.
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    void Add(T* obj, M method) {
        Entry e;
        e.fn = [obj, method](Args... a) { (obj->*method)(std::forward<Args>(a)...); };
        e.owner = obj;
        e.key = KeyOf(method);
        e.keyed = true;
        e.life = LifeFor(obj);
        e.tracked = e.life != nullptr;
        Mutable().push_back(std::move(e));
    }

    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    void Remove(T* obj, M method) {
        if (!entries_) return;
        auto key = KeyOf(method);
        auto& v = Mutable();
        // The last matching subscription goes, as with multicast delegates.
        for (auto it = v.rbegin(); it != v.rend(); ++it) {
            if (it->keyed && it->owner == static_cast<const void*>(obj) && it->key == key) {
                v.erase(std::next(it).base());
                return;
            }
        }
    }

    /// Adds a free handler; keep the token to remove it.
    Token Add(Handler fn) {
        Entry e;
        e.fn = std::move(fn);
        Token token = e.token = ++nextToken_;
        Mutable().push_back(std::move(e));
        return token;
    }

    /// Adds a handler that is dropped once `owner` is destroyed.
    template <class O>
    Token AddFor(O* owner, Handler fn) {
        Entry e;
        e.fn = std::move(fn);
        e.token = ++nextToken_;
        e.life = LifeFor(owner);
        e.tracked = e.life != nullptr;
        Mutable().push_back(std::move(e));
        return e.token;
    }

    void Remove(Token token) {
        if (!entries_ || token == 0) return;
        auto& v = Mutable();
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it->token == token) {
                v.erase(it);
                return;
            }
        }
    }

    void Clear() { entries_.reset(); }

    bool HasSubscribers() const {
        if (!entries_) return false;
        for (const Entry& e : *entries_)
            if (!e.tracked || e.life->object) return true;
        return false;
    }
    int Count() const {
        int n = 0;
        if (entries_)
            for (const Entry& e : *entries_) n += (!e.tracked || e.life->object) ? 1 : 0;
        return n;
    }

    /// Calls every handler subscribed at this moment, in order.
    void Raise(Args... args) const {
        if (!entries_) return;
        std::shared_ptr<const std::vector<Entry>> snapshot = entries_;
        bool sawDead = false;
        for (const Entry& e : *snapshot) {
            if (e.tracked && !e.life->object) {
                sawDead = true;
                continue;
            }
            e.fn(args...);
        }
        if (sawDead) const_cast<Event*>(this)->DropDead();
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

private:
    struct Entry {
        Handler fn;
        const void* owner = nullptr;
        std::array<unsigned char, 16> key{};
        bool keyed = false;
        bool tracked = false;
        Token token = 0;
        std::shared_ptr<Life> life;
    };

    template <class M>
    static std::array<unsigned char, 16> KeyOf(M m) {
        static_assert(sizeof(M) <= 16, "member pointer too large");
        std::array<unsigned char, 16> k{};
        std::memcpy(k.data(), &m, sizeof(M));
        return k;
    }
    template <class O>
    static std::shared_ptr<Life> LifeFor(O* o) {
        if constexpr (std::is_base_of_v<Object, O>) {
            return o ? o->life() : nullptr;
        } else if constexpr (std::is_polymorphic_v<O>) {
            auto* obj = dynamic_cast<Object*>(o);
            return obj ? obj->life() : nullptr;
        } else {
            return nullptr;
        }
    }

    // Copy on write: a raise in progress keeps its snapshot.
    std::vector<Entry>& Mutable() {
        if (!entries_) entries_ = std::make_shared<std::vector<Entry>>();
        else if (entries_.use_count() > 1) entries_ = std::make_shared<std::vector<Entry>>(*entries_);
        return *entries_;
    }
    void DropDead() {
        auto& v = Mutable();
        std::erase_if(v, [](const Entry& e) { return e.tracked && !e.life->object; });
    }

    std::shared_ptr<std::vector<Entry>> entries_;
    Token nextToken_ = 0;
};

}  // namespace engine
