#pragma once
// A socket: a shared asset holding the one live manager of a kind, typed by its interface.
// It reads as empty before a manager registers and once that manager is destroyed.

#include "engine/core/Object.h"

namespace engine {

template <class I>
struct Socket {
    Ref<I> Instance;

    Socket() = default;
    ~Socket() { Instance.reset(); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
};

}  // namespace engine
