#pragma once
// Making tweens. Each function returns the new tween's handle, already running (from the
// next frame), with the object it changes as its target. Durations are in seconds; the
// default ease is OutQuad; scaled game time unless SetUpdate(true) (delayed calls default
// to real time). A null object gives an empty handle and an error in the log. A tween whose
// callbacks reach into a component should have it as its target (SetTarget(this)), so it
// dies with it instead of calling into a destroyed object.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class AudioSource;
class CanvasGroup;
class Graphic;
class Material;
class Object;
class Renderer;
class Slider;
class Transform;

namespace Tweens {

/// Registers a tween made by hand with the tween system.
Tween Start(std::shared_ptr<detail::TweenCore> core, float duration);

/// Any value, through a getter and a setter.
template <class T>
Tween To(std::function<T()> get, std::function<void(const T&)> set, T to, float duration) {
    auto core = std::make_shared<detail::ValueTween<T>>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->to = to;
    return Start(core, duration);
}

/// A number from `from` to `to`, handed to `onValue` each frame.
Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

// Transforms.
Tween Move(Transform* t, const Vector3& to, float duration);
Tween LocalMove(Transform* t, const Vector3& to, float duration);
/// To Euler angles in degrees.
Tween Rotate(Transform* t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform* t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
Tween RotateQuaternion(Transform* t, const Quaternion& to, float duration);
Tween LocalRotateQuaternion(Transform* t, const Quaternion& to, float duration);
Tween Scale(Transform* t, const Vector3& to, float duration);
Tween Scale(Transform* t, float to, float duration);

// Colours through a getter and a setter.
Tween ColorTo(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to, float duration);
/// Only the alpha changes; the rest of the colour is read fresh every frame.
Tween Fade(std::function<Color()> get, std::function<void(const Color&)> set, float alpha, float duration);

// UI.
Tween Fade(Graphic* g, float alpha, float duration);
Tween ColorTo(Graphic* g, const Color& to, float duration);
Tween Fade(CanvasGroup* group, float alpha, float duration);
Tween Value(Slider* slider, float to, float duration);

// Materials: the renderer's own copy (its main colour unless a property is named).
Tween Fade(Renderer* r, float alpha, float duration, std::string property = "");
Tween ColorTo(Renderer* r, const Color& to, float duration, std::string property = "");
Tween FloatProperty(Renderer* r, std::string property, float to, float duration);
/// A material held elsewhere (e.g. a shared one a scene tints as a whole); no target.
Tween Fade(std::shared_ptr<Material> m, float alpha, float duration, std::string property = "");

// Sound.
Tween Fade(AudioSource* source, float volume, float duration);
Tween Pitch(AudioSource* source, float pitch, float duration);

/// Calls `fn` after `delay` seconds, on real time unless `ignoreTimeScale` is false.
Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = true);
/// The same, dropped when `owner` is destroyed first (use this when `fn` captures it).
Tween DelayedCall(float delay, std::function<void()> fn, const Object* owner, bool ignoreTimeScale = true);

/// A new, empty sequence.
engine::Sequence CreateSequence();

/// Kills the tweens of `target` (or with `id`); returns how many.
int Kill(const Object* target, bool complete = false);
int Kill(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const Object* target);

}  // namespace Tweens

}  // namespace engine
