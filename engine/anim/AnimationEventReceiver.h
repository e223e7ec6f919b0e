#pragma once
// Where the animation events of an object's clips land. C++ has no reflection, so each
// component that has operations called from clips registers them here by name (usually in
// its Awake): receiver.Register("SetHasChecked", this, &ControllerAI::SetHasChecked).
// A handler whose owner has been destroyed is skipped and dropped.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationEventReceiver final : public Component {
public:
    using Handler = std::function<void(const AnimationEvent&)>;

    /// The receiver on `go`, added when it has none.
    static AnimationEventReceiver& Of(GameObject& go);

    /// Adds a handler for events named `function`, living as long as `owner`.
    void Register(std::string function, Object* owner, Handler handler);
    /// A member operation without arguments.
    template <class T>
    void Register(std::string function, T* obj, void (T::*method)()) {
        Register(std::move(function), obj, [obj, method](const AnimationEvent&) { (obj->*method)(); });
    }
    /// A member operation taking the event's int argument.
    template <class T>
    void Register(std::string function, T* obj, void (T::*method)(int)) {
        Register(std::move(function), obj, [obj, method](const AnimationEvent& e) { (obj->*method)(e.intParameter); });
    }
    /// A member operation taking the event's float argument.
    template <class T>
    void Register(std::string function, T* obj, void (T::*method)(float)) {
        Register(std::move(function), obj,
                 [obj, method](const AnimationEvent& e) { (obj->*method)(e.floatParameter); });
    }
    /// A member operation taking the whole event.
    template <class T>
    void Register(std::string function, T* obj, void (T::*method)(const AnimationEvent&)) {
        Register(std::move(function), obj, [obj, method](const AnimationEvent& e) { (obj->*method)(e); });
    }
    /// Removes every handler of `owner` for `function`.
    void Unregister(std::string_view function, const Object* owner);

    /// True when some live handler takes `function`.
    bool Has(std::string_view function) const;
    /// Calls every live handler of the event's function in registration order; returns how many ran.
    int Send(const AnimationEvent& e);

private:
    struct Entry {
        std::string function;
        std::shared_ptr<Life> life;  // null: not tracked
        const Object* owner;
        Handler handler;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
