/*
 * Gives each object an id and a shared liveness cell.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : life_(std::make_shared<Life>(Life{this})), id_(g_nextId++) {}
// The cell outlives the object while a Ref holds it.
Object::~Object() { life_->object = nullptr; }

}  // namespace engine
