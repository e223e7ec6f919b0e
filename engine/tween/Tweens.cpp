/*
 * Builds tweens for the engine's objects. A typical factory wraps a property in a getter and a
 * setter, makes a value tween of them, registers it through Start and names the changed object as
 * target. The lambdas mostly hold raw pointers, so the target matters: the system checks that it
 * is alive before it advances the tween. A null object ends in an error message and an empty
 * handle, on which chained settings do nothing. The kill and query functions pass straight to the
 * current world's system.
 */
#include "engine/tween/Tweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/geom/Material.h"
#include "engine/geom/Renderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace engine::Tweens {
namespace {

// T is named at the calls because it cannot be deduced from a lambda passed as a std::function.
// The target can be set after To has registered the tween, since the system does not move a tween
// in the frame it was made.
template <class T>
Tween Make(std::function<T()> get, std::function<void(const T&)> set, T to, float duration, const Object* target) {
    Tween t = To<T>(std::move(get), std::move(set), to, duration);
    t.SetTarget(target);
    return t;
}

// True means null, already logged, so callers return an empty handle at once.
bool Missing(const void* p, const char* what) {
    if (p) return false;
    Debug::LogError(std::string("A tween was asked for on no ") + what);
    return true;
}

// Euler target as a quaternion tween (shortest way) or as straight Euler angles.
Tween RotateImpl(Transform* t, const Vector3& euler, float duration, RotateMode mode, bool local) {
    if (Missing(t, "transform")) return {};
    // As a quaternion the target is only an orientation, so whole turns are lost: 720 degrees
    // equals 0.
    if (mode == RotateMode::Fast) {
        Quaternion to = Quat::Euler(euler);
        if (local)
            return Make<Quaternion>([t] { return t->localRotation(); }, [t](const Quaternion& q) { t->SetLocalRotation(q); },
                                    to, duration, t);
        return Make<Quaternion>([t] { return t->rotation(); }, [t](const Quaternion& q) { t->SetRotation(q); }, to,
                                duration, t);
    }
    // Angles are blended as plain numbers, so 0 to 720 makes two full turns, and a start read as
    // 350 goes to 10 backwards through 180.
    if (local)
        return Make<Vector3>([t] { return t->localEulerAngles(); }, [t](const Vector3& e) { t->SetLocalEulerAngles(e); },
                             euler, duration, t);
    return Make<Vector3>([t] { return t->eulerAngles(); }, [t](const Vector3& e) { t->SetEulerAngles(e); }, euler,
                         duration, t);
}

std::shared_ptr<Material> MaterialOf(Renderer* r) { return r ? r->material() : nullptr; }

// Reader and writer must pick the colour by the same test; otherwise a tween would start from one
// colour and change another.
Color GetMatColor(const Material& m, const std::string& property) {
    return property.empty() ? m.color() : m.GetColor(property);
}
void SetMatColor(Material& m, const std::string& property, const Color& c) {
    if (property.empty()) m.SetColor(c);
    else m.SetColor(property, c);
}

}  // namespace

// Every value tween and delayed call made here passes through this function; the core must not be
// null. A negative duration becomes 0, and so does NaN, because std::max returns its first
// argument when the comparison fails. The tween is registered before the caller chains its
// settings, which works because it first moves in a later frame.
Tween Start(std::shared_ptr<detail::TweenCore> core, float duration) {
    core->duration = std::max(0.f, duration);
    TweenSystem::Of().Add(core);
    return Tween(std::move(core));
}

Tween Float(float from, float to, float duration, std::function<void(float)> onValue) {
    auto core = std::make_shared<detail::ValueTween<float>>();
    // The start is a constant, so unlike a property tween this one does not depend on what the
    // value is when the delay ends. No target is set here; a callback that captures an object
    // needs SetTarget from the caller.
    core->get = [from] { return from; };
    core->set = [fn = std::move(onValue)](const float& v) {
        // An empty callback is accepted: the tween then just runs its time.
        if (fn) fn(v);
    };
    core->to = to;
    return Start(core, duration);
}

Tween Move(Transform* t, const Vector3& to, float duration) {
    if (Missing(t, "transform")) return {};
    return Make<Vector3>([t] { return t->position(); }, [t](const Vector3& p) { t->SetPosition(p); }, to, duration, t);
}

Tween LocalMove(Transform* t, const Vector3& to, float duration) {
    if (Missing(t, "transform")) return {};
    return Make<Vector3>([t] { return t->localPosition(); }, [t](const Vector3& p) { t->SetLocalPosition(p); }, to,
                         duration, t);
}

Tween Rotate(Transform* t, const Vector3& euler, float duration, RotateMode mode) {
    return RotateImpl(t, euler, duration, mode, false);
}

Tween LocalRotate(Transform* t, const Vector3& euler, float duration, RotateMode mode) {
    return RotateImpl(t, euler, duration, mode, true);
}

Tween RotateQuaternion(Transform* t, const Quaternion& to, float duration) {
    if (Missing(t, "transform")) return {};
    return Make<Quaternion>([t] { return t->rotation(); }, [t](const Quaternion& q) { t->SetRotation(q); }, to, duration,
                            t);
}

Tween LocalRotateQuaternion(Transform* t, const Quaternion& to, float duration) {
    if (Missing(t, "transform")) return {};
    return Make<Quaternion>([t] { return t->localRotation(); }, [t](const Quaternion& q) { t->SetLocalRotation(q); }, to,
                            duration, t);
}

Tween Scale(Transform* t, const Vector3& to, float duration) {
    if (Missing(t, "transform")) return {};
    return Make<Vector3>([t] { return t->localScale(); }, [t](const Vector3& s) { t->SetLocalScale(s); }, to, duration,
                         t);
}

Tween Scale(Transform* t, float to, float duration) { return Scale(t, Vector3(to), duration); }

Tween ColorTo(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to, float duration) {
    return To<Color>(std::move(get), std::move(set), to, duration);
}

Tween Fade(std::function<Color()> get, std::function<void(const Color&)> set, float alpha, float duration) {
    auto getAlpha = [get] { return get().a; };
    // Reads the whole colour again before writing, so a change made to red, green or blue
    // meanwhile survives. For this the getter is copied into both lambdas, not moved.
    auto setAlpha = [get, set](const float& a) {
        Color c = get();
        c.a = a;
        set(c);
    };
    return To<float>(getAlpha, setAlpha, alpha, duration);
}

Tween Fade(Graphic* g, float alpha, float duration) {
    if (Missing(g, "graphic")) return {};
    // The getter and setter overload sets no target, so it is added here. Returning the reference
    // copies the handle, which still refers to the same tween.
    return Fade([g] { return g->color; }, [g](const Color& c) { g->color = c; }, alpha, duration).SetTarget(g);
}

Tween ColorTo(Graphic* g, const Color& to, float duration) {
    if (Missing(g, "graphic")) return {};
    return Make<Color>([g] { return g->color; }, [g](const Color& c) { g->color = c; }, to, duration, g);
}

Tween Fade(CanvasGroup* group, float alpha, float duration) {
    if (Missing(group, "canvas group")) return {};
    return Make<float>([group] { return group->alpha; }, [group](const float& a) { group->alpha = a; }, alpha, duration,
                       group);
}

Tween Value(Slider* slider, float to, float duration) {
    if (Missing(slider, "slider")) return {};
    return Make<float>([slider] { return slider->value(); }, [slider](const float& v) { slider->SetValue(v); }, to,
                       duration, slider);
}

Tween Fade(Renderer* r, float alpha, float duration, std::string property) {
    if (Missing(r, "renderer")) return {};
    // The material is fetched once, at creation. If the renderer is given another one later, the
    // tween goes on changing this one, which the captured shared_ptr keeps alive.
    auto m = MaterialOf(r);
    // The false puts the empty tween on scaled time, the clock a real fade would use; DelayedCall
    // would otherwise choose real time. The caller still gets a valid handle that can be chained
    // or placed in a sequence.
    if (!m) return DelayedCall(duration, [] {}, r, false);  // nothing to fade: runs its time, changes nothing
    return Fade([m, property] { return GetMatColor(*m, property); },
                [m, property](const Color& c) { SetMatColor(*m, property, c); }, alpha, duration)
        .SetTarget(r);
}

Tween ColorTo(Renderer* r, const Color& to, float duration, std::string property) {
    if (Missing(r, "renderer")) return {};
    auto m = MaterialOf(r);
    if (!m) return DelayedCall(duration, [] {}, r, false);
    // The lambdas own a share of the material, but the target is the renderer, so the tween ends
    // with the renderer even if the material lives on.
    return Make<Color>([m, property] { return GetMatColor(*m, property); },
                       [m, property](const Color& c) { SetMatColor(*m, property, c); }, to, duration, r);
}

Tween FloatProperty(Renderer* r, std::string property, float to, float duration) {
    if (Missing(r, "renderer")) return {};
    auto m = MaterialOf(r);
    if (!m) return DelayedCall(duration, [] {}, r, false);
    return Make<float>([m, property] { return m->GetFloat(property); },
                       [m, property](const float& v) { m->SetFloat(property, v); }, to, duration, r);
}

Tween Fade(std::shared_ptr<Material> m, float alpha, float duration, std::string property) {
    if (Missing(m.get(), "material")) return {};
    // Without a target, killing by object cannot find this tween; keep the handle or give it an
    // id. The lambdas keep the material alive as long as the tween exists.
    return Fade([m, property] { return GetMatColor(*m, property); },
                [m, property](const Color& c) { SetMatColor(*m, property, c); }, alpha, duration);
}

Tween Fade(AudioSource* source, float volume, float duration) {
    if (Missing(source, "audio source")) return {};
    return Make<float>([source] { return source->volume(); }, [source](const float& v) { source->SetVolume(v); }, volume,
                       duration, source);
}

Tween Pitch(AudioSource* source, float pitch, float duration) {
    if (Missing(source, "audio source")) return {};
    return Make<float>([source] { return source->pitch(); }, [source](const float& v) { source->SetPitch(v); }, pitch,
                       duration, source);
}

Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    // The explicit nullptr selects the overload with an owner, here with none.
    return DelayedCall(delay, std::move(fn), nullptr, ignoreTimeScale);
}

// The wait is the duration of a tween that changes nothing, not its delay setting, and the
// function is its completion callback. Killing it early therefore drops the call, while killing
// with completion runs it at once. A negative wait becomes 0 in Start, and the call then comes
// with the first pass that moves the tween.
Tween DelayedCall(float delay, std::function<void()> fn, const Object* owner, bool ignoreTimeScale) {
    auto core = std::make_shared<detail::EmptyTween>();
    core->ease = Ease::Linear;
    core->onComplete = std::move(fn);
    Tween t = Start(core, delay);
    t.SetUpdate(ignoreTimeScale).SetTarget(owner);
    return t;
}

// Registers directly instead of through Start, because a sequence has no duration to pass in: its
// length is fixed from its contents when it starts. The caller can fill it after this returns, as
// it does not move in the frame it was made.
engine::Sequence CreateSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    TweenSystem::Of().Add(core);
    return engine::Sequence(core);
}

// Tweens held by a sequence are not matched by these functions; kill the sequence itself to stop
// them.
int Kill(const Object* target, bool complete) { return TweenSystem::Of().Kill(target, complete); }
int Kill(std::string_view id, bool complete) { return TweenSystem::Of().Kill(id, complete); }
int KillAll(bool complete) { return TweenSystem::Of().KillAll(complete); }
bool IsTweening(const Object* target) { return TweenSystem::Of().IsTweening(target); }

}  // namespace engine::Tweens
