/*
 * Keeps the list of touches for the current frame and mirrors one of them, the primary, into
 * controls. Down, Move and Up edit the list and, for the primary finger, the controls as well;
 * BeginFrame then turns what is left into the start of the next frame. A finished touch stays
 * listed until BeginFrame, so its last phase can still be read. Derive copies the primary controls
 * to their short-named aliases.
 */
#include "engine/input/Touchscreen.h"

#include <algorithm>
#include <utility>

#include "engine/input/InputSystem.h"

namespace engine {

Touchscreen::Touchscreen() : InputDevice(DeviceKind::Touchscreen, "Touchscreen", false) {
    press_ = &AddControl("primaryTouch/press", ControlType::Button);
    position_ = &AddVector("primaryTouch/position", false);
    delta_ = &AddVector("primaryTouch/delta", true);
    aliasPress_ = &AddControl("press", ControlType::Button, true);
    aliasPosition_ = &AddVector("position", false, true);
    aliasDelta_ = &AddVector("delta", false, true);
}

Touchscreen* Touchscreen::current() { return &InputSystem::Get().touchscreen(); }

// Unlike Find, this also returns a touch that has ended or been canceled in this frame.
const Touch* Touchscreen::FindTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// Skips finished touches, so Move and Up ignore a finger that is already lifted. The pointer is
// good only until touches_ next grows or shrinks.
Touch* Touchscreen::Find(int finger) {
    for (Touch& t : touches_)
        if (t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

bool Touchscreen::BeganThisFrame(int finger) const {
    const Touch* t = FindTouch(finger);
    return t && t->phase == TouchPhase::Began;
}

void Touchscreen::Down(int finger, Vector2 position, double time) {
    if (Touch* old = Find(finger)) {
        // A second down for a finger already down: the old touch is lost.
        old->phase = TouchPhase::Canceled;
        if (primary_ == finger) primary_ = -1;
    }
    // Removes the finger's finished entries, including one canceled just above, so an id is listed
    // once and FindTouch cannot return a stale touch. The pointer old must not be used after this.
    std::erase_if(touches_, [&](const Touch& t) {
        return t.fingerId == finger && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled);
    });
    Touch t;
    t.fingerId = finger;
    t.position = t.startPosition = position;
    t.phase = TouchPhase::Began;
    t.startTime = time;
    touches_.push_back(t);
    // Only a new touch can become primary. If fingers 0 and 1 are down and 0 lifts, finger 1 is
    // not promoted and primary_ stays -1 until the next Down.
    if (primary_ < 0) {
        primary_ = finger;
        SetValue(*press_, {1.f, 0.f});
        SetValue(*position_, position);
    }
}

void Touchscreen::Move(int finger, Vector2 position) {
    Touch* t = Find(finger);
    if (!t) return;
    const Vector2 d = position - t->position;
    // Several moves in one frame add up: from x 10 to 13 to 18 gives 3 + 5 = 8.
    t->deltaPosition += d;
    t->position = position;
    // Began is kept, or a finger that lands and moves within one frame would never be seen to
    // begin.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (finger == primary_) {
        SetValue(*position_, position);
        SetValue(*delta_, delta_->ReadVector2() + d);
    }
}

bool Touchscreen::Up(int finger, Vector2 position, bool cancel) {
    Touch* t = Find(finger);
    if (!t) return false;
    // A canceled touch stays at its last known position; the position argument is ignored.
    if (!cancel) {
        t->deltaPosition += position - t->position;
        t->position = position;
    }
    t->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
    if (finger == primary_) {
        if (!cancel) SetValue(*position_, position);
        SetValue(*press_, {0.f, 0.f});
        primary_ = -1;
    }
    return true;
}

// Finished touches must go first, since the loop below would turn them into Stationary ones that
// look as if they were still down.
void Touchscreen::BeginFrame() {
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.f, 0.f};
    }
    SetValue(*delta_, {0.f, 0.f});
}

void Touchscreen::ResetState() {
    // The touches are marked rather than erased, so readers see the cancellation until the next
    // BeginFrame.
    for (Touch& t : touches_)
        if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
    primary_ = -1;
    // Saved and put back around the base reset, so the primary position survives it.
    const Vector2 keep = position_->ReadVector2();
    InputDevice::ResetState();
    SetValue(*position_, keep);
}

void Touchscreen::Derive() {
    InputDevice::Derive();
    SetValue(*aliasPress_, press_->ReadVector2());
    SetValue(*aliasPosition_, position_->ReadVector2());
    SetValue(*aliasDelta_, delta_->ReadVector2());
    InputDevice::Derive();  // the aliases' own children
}

std::string Touchscreen::DisplayNameOf(std::string_view name) const {
    static const std::pair<std::string_view, std::string_view> kNames[] = {
        {"primarytouch/press", "Touch"}, {"press", "Touch"},
        {"primarytouch/position", "Touch Position"}, {"position", "Touch Position"},
        {"primarytouch/delta", "Touch Delta"}, {"delta", "Touch Delta"},
    };
    // The table's names are lower case, so the lookup key is lowered too; a name not found there
    // is returned as it was given.
    const std::string key = Lower(name);
    for (const auto& [control, display] : kNames)
        if (control == key) return std::string(display);
    return std::string(name);
}

}  // namespace engine
