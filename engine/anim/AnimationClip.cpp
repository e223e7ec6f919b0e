/*
 * Turns clip data into transform values and keeps a clip's events in time order. Sampling binds
 * each curve's path to a transform, evaluates the curve and gathers the result in a channel for
 * that transform, property and axis; Apply then writes the channels out, so clips can be mixed
 * before a transform is touched. Bindings survive a Clear of the channels, so a pose kept from
 * frame to frame spares the path lookups. The loading functions parse what a curve drives and pass
 * the events that were read through the same ordered insert.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

// The search needs `events` to be sorted already. An event with the same time as others goes in
// after them, so ties keep the order in which they were added.
void AnimationClip::AddEvent(AnimationEvent e) {
    auto it = std::upper_bound(events.begin(), events.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events.insert(it, std::move(e));
}

void AnimationClip::AddEvent(float time, std::string function, int intParameter) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(function);
    e.intParameter = intParameter;
    AddEvent(std::move(e));
}

// With a length of 2, a state time of 5 gives 1 when looping and 2 when not. An exact multiple of
// the length wraps to 0, so a looping clip restarts there instead of showing its end. The first
// test also keeps a zero length away from fmod, which would return NaN.
float AnimationClip::ClipTime(double stateTime) const {
    if (length <= 0.f) return 0.f;
    if (stateTime <= 0.0) return 0.f;
    if (!loop) return static_cast<float>(std::min<double>(stateTime, length));
    double t = std::fmod(stateTime, static_cast<double>(length));
    return static_cast<float>(t);
}

// The pose is local, so its bindings start empty and the paths are looked up again on each call.
void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    AnimationPose pose;
    pose.Sample(*this, root.transform(), ClipTime(time));
    pose.Apply();
}

// The result has one entry per curve, in curve order. It refers into `bindings_`, so it must not
// be held across another call, which may refill, erase or move the entries.
const std::vector<Transform*>& AnimationPose::Bind(const AnimationClip& clip, Transform& root) {
    // The curves' transforms are looked up by path once, and again only when some hierarchy
    // changed (or a bound object was renamed): the path walk was a cost of every frame.
    const unsigned long clock = Transform::hierarchyClock();
    for (Binding& b : bindings_) {
        if (b.clip != &clip || b.root != &root) continue;
        // When the clock differs the loop below does not run, so names are read only through
        // pointers bound under the current clock. The size test catches curves added to or removed
        // from the clip since.
        bool valid = b.clock == clock && b.targets.size() == clip.curves.size();
        for (std::size_t i = 0; valid && i < b.targets.size(); ++i) {
            const std::string& path = clip.curves[i].path;
            if (!b.targets[i] || path.empty()) continue;
            const auto slash = path.rfind('/');
            // For "Body/Arm" the leaf is "Arm", the name the bound object itself must still have.
            const std::string_view leaf = slash == std::string::npos ? std::string_view(path)
                                                                     : std::string_view(path).substr(slash + 1);
            valid = b.targets[i]->gameObject().name() == leaf;
        }
        if (!valid) {
            b.targets.clear();
            for (const ClipCurve& c : clip.curves) b.targets.push_back(c.path.empty() ? &root : root.Find(c.path));
            b.clock = clock;
        }
        return b.targets;
    }
    Binding b{&clip, &root, clock, {}};
    for (const ClipCurve& c : clip.curves) b.targets.push_back(c.path.empty() ? &root : root.Find(c.path));
    // A few clips per animator: the oldest binding makes room past that.
    if (bindings_.size() >= kMaxBindings) bindings_.erase(bindings_.begin());
    bindings_.push_back(std::move(b));
    return bindings_.back().targets;
}

// The first value to reach a channel is stored whole, whatever the weight; the weight counts only
// from the second on. Sampling 0 and then 10 with weight 0.25 gives 2.5, so the order of the calls
// matters.
void AnimationPose::Sample(const AnimationClip& clip, Transform& root, float clipTime, float weight) {
    const std::vector<Transform*>& targets = Bind(clip, root);
    for (std::size_t i = 0; i < clip.curves.size(); ++i) {
        const ClipCurve& c = clip.curves[i];
        Transform* tr = targets[i];
        if (!tr) continue;
        float v = c.curve.Evaluate(clipTime);
        auto it = std::find_if(channels_.begin(), channels_.end(), [&](const Channel& ch) {
            return ch.target == tr && ch.property == c.property && ch.axis == c.axis;
        });
        if (it == channels_.end()) {
            channels_.push_back({tr, c.property, c.axis, v});
        } else if (c.property == ClipProperty::LocalEulerAngles) {
            // Going from 350 to 10 with weight 0.5 adds half of +20 and gives 360, where a plain
            // mix would swing round to 180.
            it->value += Mathf::DeltaAngle(it->value, v) * weight;
        } else {
            it->value += (v - it->value) * weight;
        }
    }
}

void AnimationPose::Apply() const {
    std::vector<Transform*> done;
    for (const Channel& first : channels_) {
        Transform* tr = first.target;
        if (std::find(done.begin(), done.end(), tr) != done.end()) continue;
        done.push_back(tr);
        // Starting from the current values lets an axis without a channel keep what it has when
        // the whole vector is set.
        Vector3 pos = tr->localPosition(), euler = tr->localEulerAngles(), scale = tr->localScale();
        bool anyPos = false, anyRot = false, anyScale = false;
        for (const Channel& ch : channels_) {
            if (ch.target != tr) continue;
            switch (ch.property) {
                case ClipProperty::LocalPosition: pos[ch.axis] = ch.value, anyPos = true; break;
                case ClipProperty::LocalEulerAngles: euler[ch.axis] = ch.value, anyRot = true; break;
                case ClipProperty::LocalScale: scale[ch.axis] = ch.value, anyScale = true; break;
            }
        }
        if (anyPos) tr->SetLocalPosition(pos);
        if (anyRot) tr->SetLocalEulerAngles(euler);
        if (anyScale) tr->SetLocalScale(scale);
    }
}

bool JsonRead(const Json& j, ClipCurveTarget& target) {
    if (!j.is_string()) return false;
    const std::string& prop = j.get_ref<const std::string&>();
    const auto dot = prop.rfind('.');
    // The dot must be the last character but one, leaving exactly one letter for the axis:
    // "localScale.z" passes and gives axis 2. `target` is written only after every check has
    // passed.
    if (dot == std::string::npos || dot + 2 != prop.size()) return false;
    const std::string base = prop.substr(0, dot);
    const char axis = prop.back();
    if (axis < 'x' || axis > 'z') return false;
    ClipProperty property;
    if (base == "localPosition") property = ClipProperty::LocalPosition;
    else if (base == "localEulerAngles") property = ClipProperty::LocalEulerAngles;
    else if (base == "localScale") property = ClipProperty::LocalScale;
    else return false;
    target = {property, axis - 'x'};
    return true;
}

// An event exactly at the clip's end is kept. The index in the message is the position in the list
// as read, before sorting.
void AnimationClip::AfterFields(FieldReader& reader) {
    std::vector<AnimationEvent> read = std::move(events);
    events.clear();
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (read[i].time > length) {
            reader.Invalid("events[" + std::to_string(i) + "].time",
                           "lies after the clip's end; the event is left out");
            continue;
        }
        AddEvent(std::move(read[i]));
    }
}

}  // namespace engine
