/*
 * Keeps a device's controls consistent with each other and turns their values into press states.
 * The Add methods create controls, which the device owns and indexes by lower-case name. A raw
 * write goes through SetValue, which sends stick axes to their parent vector; Commit then derives
 * the dependent controls and compares magnitudes with the press and release points. Between a
 * write and the next Commit, children and pressed flags still show the old state.
 */
#include "engine/input/InputDevice.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::string InputDevice::Lower(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

InputDevice::InputDevice(DeviceKind kind, std::string name, bool onScreen)
    : kind_(kind), name_(std::move(name)), onScreen_(onScreen) {}

InputDevice::~InputDevice() = default;

const char* InputDevice::LayoutName(DeviceKind kind) {
    switch (kind) {
        case DeviceKind::Keyboard: return "Keyboard";
        case DeviceKind::Mouse: return "Mouse";
        case DeviceKind::Gamepad: return "Gamepad";
        case DeviceKind::Touchscreen: return "Touchscreen";
    }
    return "";
}

InputControl* InputDevice::FindControl(std::string_view name) const {
    auto it = byName_.find(Lower(name));
    return it == byName_.end() ? nullptr : it->second;
}

InputControl& InputDevice::AddControl(std::string name, ControlType type, bool synthetic) {
    auto c = std::make_unique<InputControl>(*this, std::move(name), type, synthetic);
    InputControl& ref = *c;
    byName_[Lower(ref.name())] = &ref;
    controls_.push_back(std::move(c));
    return ref;
}

InputControl& InputDevice::AddVector(const std::string& name, bool directions, bool synthetic) {
    VectorGroup g;
    g.vec = &AddControl(name, ControlType::Vector2, synthetic);
    g.x = &AddControl(name + "/x", ControlType::Axis, synthetic);
    g.y = &AddControl(name + "/y", ControlType::Axis, synthetic);
    if (directions) {
        // Derived from the vector: bindable, but pushing a stick is no button press.
        g.up = &AddControl(name + "/up", ControlType::Button, true);
        g.down = &AddControl(name + "/down", ControlType::Button, true);
        g.left = &AddControl(name + "/left", ControlType::Button, true);
        g.right = &AddControl(name + "/right", ControlType::Button, true);
    }
    vectors_.push_back(g);
    return *g.vec;
}

InputControl& InputDevice::AddDpad(const std::string& name) {
    VectorGroup g;
    g.fromButtons = true;
    g.vec = &AddControl(name, ControlType::Vector2, true);
    g.x = &AddControl(name + "/x", ControlType::Axis, true);
    g.y = &AddControl(name + "/y", ControlType::Axis, true);
    g.up = &AddControl(name + "/up", ControlType::Button);
    g.down = &AddControl(name + "/down", ControlType::Button);
    g.left = &AddControl(name + "/left", ControlType::Button);
    g.right = &AddControl(name + "/right", ControlType::Button);
    vectors_.push_back(g);
    return *g.vec;
}

// An axis write carries its number in v.x, which is why "leftStick/y" stores v.x into the parent's
// y and leaves the parent's x alone. A value stored in the child itself would be lost, as Derive
// copies the parent over it.
void InputDevice::SetValue(InputControl& c, Vector2 v) {
    for (VectorGroup& g : vectors_) {
        if (g.fromButtons) continue;
        if (&c == g.x) {
            g.vec->value_.x = v.x;
            return;
        }
        if (&c == g.y) {
            g.vec->value_.y = v.x;
            return;
        }
        if (&c == g.up || &c == g.down || &c == g.left || &c == g.right) return;  // they follow the vector
    }
    c.value_ = c.type_ == ControlType::Vector2 ? v : Vector2(v.x, 0.f);
}

void InputDevice::Derive() {
    for (VectorGroup& g : vectors_) {
        if (g.fromButtons) {
            // Opposite buttons cancel: right 1 and left 1 give x 0. Up with right gives (1, 1),
            // which is not normalized.
            g.vec->value_ = {g.right->value_.x - g.left->value_.x, g.up->value_.x - g.down->value_.x};
        } else if (g.up) {
            const Vector2 v = g.vec->value_;
            // A vector of (-0.6, 0.3) gives left 0.6 and up 0.3, with right and down at 0.
            g.up->value_.x = std::max(0.f, v.y);
            g.down->value_.x = std::max(0.f, -v.y);
            g.left->value_.x = std::max(0.f, -v.x);
            g.right->value_.x = std::max(0.f, v.x);
        }
        g.x->value_.x = g.vec->value_.x;
        g.y->value_.x = g.vec->value_.y;
    }
}

void InputDevice::ResetState() {
    // Only values change; pressed flags stay until the next Commit sees the drop and records the
    // releases.
    for (auto& c : controls_) c->value_ = {0.f, 0.f};
}

void InputDevice::Commit(long frame, float pressPoint, float releasePoint, std::vector<InputControl*>& pressed,
                         std::vector<InputControl*>& released) {
    Derive();
    for (auto& c : controls_) {
        const float m = c->magnitude();
        // Two thresholds keep a wavering value from flickering: with points of 0.5 and 0.4, a
        // trigger at 0.45 stays in whichever state it was in.
        if (!c->pressed_ && m >= pressPoint) {
            c->pressed_ = true;
            c->pressedFrame_ = frame;
            pressed.push_back(c.get());
        } else if (c->pressed_ && m < releasePoint) {
            c->pressed_ = false;
            // Suppression ends with the release, so the next press reaches actions again.
            c->suppressed_ = false;
            c->releasedFrame_ = frame;
            released.push_back(c.get());
        }
    }
}

}  // namespace engine
