#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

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

float AnimationClip::ClipTime(double stateTime) const {
    if (length <= 0.f) return 0.f;
    if (stateTime <= 0.0) return 0.f;
    if (!loop) return static_cast<float>(std::min<double>(stateTime, length));
    double t = std::fmod(stateTime, static_cast<double>(length));
    return static_cast<float>(t);
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    AnimationPose pose;
    pose.Sample(*this, root.transform(), ClipTime(time));
    pose.Apply();
}

void AnimationPose::Sample(const AnimationClip& clip, Transform& root, float clipTime, float weight) {
    for (const ClipCurve& c : clip.curves) {
        Transform* tr = c.path.empty() ? &root : root.Find(c.path);
        if (!tr) continue;
        float v = c.curve.Evaluate(clipTime);
        auto it = std::find_if(channels_.begin(), channels_.end(), [&](const Channel& ch) {
            return ch.target == tr && ch.property == c.property && ch.axis == c.axis;
        });
        if (it == channels_.end()) {
            channels_.push_back({tr, c.property, c.axis, v});
        } else if (c.property == ClipProperty::LocalEulerAngles) {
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

namespace {
ClipCurve ReadCurve(const Json& j) {
    ClipCurve c;
    c.path = j.value("path", std::string());
    std::string prop = j.at("property").get<std::string>();
    auto dot = prop.rfind('.');
    if (dot == std::string::npos || dot + 2 != prop.size()) throw std::runtime_error("bad curve property " + prop);
    std::string base = prop.substr(0, dot);
    char axis = prop.back();
    if (axis < 'x' || axis > 'z') throw std::runtime_error("bad curve axis in " + prop);
    c.axis = axis - 'x';
    if (base == "localPosition") c.property = ClipProperty::LocalPosition;
    else if (base == "localEulerAngles") c.property = ClipProperty::LocalEulerAngles;
    else if (base == "localScale") c.property = ClipProperty::LocalScale;
    else throw std::runtime_error("unknown curve property " + prop);
    c.curve = j.at("keys").get<AnimationCurve>();
    return c;
}
}  // namespace

void from_json(const Json& j, AnimationClip& clip) {
    if (!j.is_object()) throw std::runtime_error("a clip must be an object");
    clip.name = j.at("name").get<std::string>();
    clip.length = j.value("length", 1.f);
    if (!(clip.length > 0.f)) throw std::runtime_error("clip " + clip.name + " needs a length above 0");
    clip.loop = j.value("loop", false);
    clip.events.clear();
    if (auto it = j.find("events"); it != j.end()) {
        for (const Json& e : *it) {
            AnimationEvent ev;
            ev.time = e.value("time", 0.f);
            ev.functionName = e.at("function").get<std::string>();
            ev.intParameter = e.value("int", 0);
            ev.floatParameter = e.value("float", 0.f);
            ev.stringParameter = e.value("string", std::string());
            if (ev.time < 0.f || ev.time > clip.length)
                throw std::runtime_error("event " + ev.functionName + " lies outside clip " + clip.name);
            clip.AddEvent(std::move(ev));
        }
    }
    clip.curves.clear();
    if (auto it = j.find("curves"); it != j.end())
        for (const Json& c : *it) clip.curves.push_back(ReadCurve(c));
}

}  // namespace engine
