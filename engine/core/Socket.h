#pragma once
// A socket: a shared asset holding the one live manager of a kind, typed by its interface.
// It reads as empty before a manager registers and once that manager is destroyed.

#include <memory>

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

/// The live manager behind a socket, or none: also when the socket itself was never set.
template <class I>
I* LiveInstance(const std::shared_ptr<Socket<I>>& socket) {
    return socket ? socket->Instance.get() : nullptr;
}
template <class I>
I* LiveInstance(const Socket<I>* socket) {
    return socket ? socket->Instance.get() : nullptr;
}

}  // namespace engine
