#pragma once
// Code attached to an animator state: runs when the state is entered, on every update while
// it plays, and when it is left. Controller assets name behaviours by type; the game
// registers each type's factory once at start-up.

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Json.h"

namespace engine {

class Animator;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    /// The state has become the animator's current (or next, in a cross-fade) state.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) {}
    /// Once per animator update while the state plays.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) {}
    /// The state has stopped playing.
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) {}
    /// Reads the behaviour's fields from its entry in the controller asset.
    virtual void Configure(const Json& /*fields*/) {}
};

/// Factories of behaviour types by name.
class StateMachineBehaviours {
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    static void Register(const std::string& type, Factory factory);
    template <class T>
    static void Register(const std::string& type) {
        Register(type, [] { return std::make_unique<T>(); });
    }
    static bool Has(const std::string& type);
    /// A new behaviour of `type`, or null (with an error) when none is registered.
    static std::unique_ptr<StateMachineBehaviour> Create(const std::string& type);
};

}  // namespace engine
