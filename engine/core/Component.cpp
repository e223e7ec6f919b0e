/*
 * Forwards a component's identity, enabling and coroutine calls to its game object and that
 * object's world. Timed invokes are built on coroutines too, and their handles are kept so they
 * can be cancelled apart from the rest. Nearly everything here dereferences the game object
 * pointer, so it must be set before these calls are made.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }

void Component::SetEnabled(bool on) { gameObject_->world().SetComponentEnabled(this, on); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

Coroutine Component::StartCoroutine(Routine routine) {
    // An empty routine is ignored quietly, before the inactive check can log.
    if (!routine) return {};
    if (!gameObject_->activeInHierarchy() || destroyed_) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" + gameObject_->name() +
                        "' is inactive!");
        return {};
    }
    return gameObject_->world().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(Coroutine c) { gameObject_->world().routines().Stop(c); }

void Component::StopAllCoroutines() { gameObject_->world().routines().StopAll(this); }

// The callable is taken by value so that it lives in the coroutine across the waits. With delay 1
// and repeat 2 it runs at about 1, 3 and 5 seconds; with repeat 0 it runs once.
Routine Component::InvokeRoutine(std::function<void()> fn, float delay, float repeat) {
    co_await WaitForSeconds(delay);
    fn();
    while (repeat > 0.f) {
        co_await WaitForSeconds(repeat);
        fn();
    }
}

void Component::Invoke(std::function<void()> fn, float delay, float repeat) {
    // Finished handles are dropped on each new call, so the list does not grow with every one-shot
    // invoke.
    std::erase_if(invokes_, [this](Coroutine c) { return !gameObject_->world().routines().IsRunning(c); });
    if (Coroutine c = StartCoroutine(InvokeRoutine(std::move(fn), delay, repeat))) invokes_.push_back(c);
}

void Component::CancelInvoke() {
    for (Coroutine c : invokes_) StopCoroutine(c);
    invokes_.clear();
}

bool Component::IsInvoking() const {
    // Handles of finished invokes can linger in the list, so its size alone would not answer this.
    for (Coroutine c : invokes_)
        if (gameObject_->world().routines().IsRunning(c)) return true;
    return false;
}

}  // namespace engine
