#pragma once
// The touchscreen: the fingers on it this frame, each with its phase, and the primary touch
// (the finger that went down while no other was primary) as bindable controls.

#include <vector>

#include "engine/input/InputDevice.h"

namespace engine {

/// One finger in the current frame. Positions are screen pixels, origin bottom-left.
struct Touch {
    int fingerId = 0;
    Vector2 position{0.f, 0.f};
    /// Movement since the previous frame.
    Vector2 deltaPosition{0.f, 0.f};
    Vector2 startPosition{0.f, 0.f};
    TouchPhase phase = TouchPhase::Began;
    /// Real time at which the finger went down.
    double startTime = 0.0;
    int tapCount = 1;
};

class Touchscreen : public InputDevice {
public:
    Touchscreen();

    /// The world's touchscreen (never null once the input system exists).
    static Touchscreen* current();

    /// Fingers down this frame, plus those lifted or canceled this frame, in order of touching.
    const std::vector<Touch>& touches() const { return touches_; }
    /// The touch of `fingerId` this frame, or null.
    const Touch* FindTouch(int fingerId) const;

    const InputControl& primaryPress() const { return *press_; }
    const InputControl& primaryPosition() const { return *position_; }
    const InputControl& primaryDelta() const { return *delta_; }
    /// Finger id of the primary touch, or -1.
    int primaryFingerId() const { return primary_; }

    std::string DisplayNameOf(std::string_view name) const override;

protected:
    void Derive() override;
    void BeginFrame() override;
    void ResetState() override;

private:
    friend class InputSystem;
    void Down(int finger, Vector2 position, double time);
    void Move(int finger, Vector2 position);
    /// False when the finger is not down.
    bool Up(int finger, Vector2 position, bool cancel);
    /// True when the finger went down in this frame (its end waits a frame so Began is seen).
    bool BeganThisFrame(int finger) const;
    Touch* Find(int finger);

    std::vector<Touch> touches_;
    int primary_ = -1;
    InputControl* press_;
    InputControl* position_;
    InputControl* delta_;
    InputControl* aliasPress_;
    InputControl* aliasPosition_;
    InputControl* aliasDelta_;
};

}  // namespace engine
