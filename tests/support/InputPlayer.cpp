/*
 * Plays the game for a test through simulated devices. Actions such as Tap, Click, Aim and WalkTo
 * only append steps to a queue; Frame runs the step at the front and drops it once it returns
 * true, so actions play out in the order they were called. A step that returns false runs again on
 * the next frame, which is how waits, drags and walks last. Steps look up the scene when they run,
 * not when they are queued, and send the events that suit device_ through platform_. Single-finger
 * touch actions share finger_, which is -1 while no such finger is down.
 */
#include "tests/support/InputPlayer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/player/CameraDragZone.h"
#include "game/player/HandController.h"
#include "game/player/UIManager.h"

namespace testing_support {

namespace {

using engine::Vector2;
using engine::Vector3;

// Unscaled time, so a game that slows or stops its own clock does not stretch the waits and time
// limits here.
double Now() { return engine::Time::unscaledTime; }
// The floor of 1/240 s keeps the result above zero, because Aim and HandTo divide by a product
// that contains it.
float FrameTime() { return std::max(engine::Time::unscaledDeltaTime, 1.f / 240.f); }

Vector2 ScreenSize() {
    return Vector2(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}

// The edges count as inside: on a 1280 by 720 screen, (1280, 720) passes and (1281, 720) does not.
bool Inside(Vector2 p) {
    const Vector2 s = ScreenSize();
    return p.x >= 0.f && p.y >= 0.f && p.x <= s.x && p.y <= s.y;
}

// May be null, and each caller has its own answer for that: no turn, no screen point, an error of
// 180 degrees, or no walking direction.
engine::Camera* View() { return engine::Camera::main(); }

// The turn from the view to a point: yaw right and pitch up, in degrees.
Vector2 TurnTo(const Vector3& world) {
    engine::Camera* cam = View();
    if (!cam) return Vector2(0.f);
    const engine::Transform& t = cam->transform();
    // The inverse rotation expresses the offset in the camera's own axes, x right, y up and z
    // forward. An offset of (1, 0, 1) there gives a yaw of 45 degrees and a pitch of 0; one
    // straight behind gives a yaw of 180.
    const Vector3 d = glm::inverse(t.rotation()) * (world - t.position());
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return Vector2(glm::degrees(std::atan2(d.x, d.z)), glm::degrees(std::atan2(d.y, flat)));
}

Player::CameraDragZone* LookZone() { return engine::FindObjectOfType<Player::CameraDragZone>(); }

Player::HandController* Hand() {
    // A hand that exists but is inactive or disabled counts as no hand, which makes HandTo finish
    // at once.
    auto* hand = engine::FindObjectOfType<Player::HandController>();
    return hand && hand->isActiveAndEnabled() ? hand : nullptr;
}

// The raw stick that the translation's dead zone turns into `value` (each axis in [-1, 1]).
Vector2 RawStick(Vector2 value) {
    const float len = glm::length(value);
    // A near-zero value has no direction to divide by, and without this exit it would come out at
    // the dead zone's inner edge instead of at rest.
    if (len < 1e-4f) return Vector2(0.f);
    const float e = std::min(len, 1.f);
    // Maps length 0 to 1 linearly onto the inner to outer range, keeping the direction. For (0.3,
    // 0.4) the length is 0.5, so the result is (0.6, 0.8) times the midpoint of the two edges.
    // Lengths above 1 are capped at the outer edge.
    const float raw = engine::kStickDeadZoneInner + e * (engine::kStickDeadZoneOuter - engine::kStickDeadZoneInner);
    return value / len * raw;
}

// The drag-zone spot a finger turns the view from: on the look zone, clear of every control.
std::optional<Vector2> LookSpot() {
    Player::CameraDragZone* zone = LookZone();
    if (!zone) return std::nullopt;
    const Vector2 s = ScreenSize();
    // Tries 25 spots, starting at middle height: on a 1000 by 500 screen first (600, 250), then
    // (400, 250). The first one where the look zone is topmost wins.
    for (float fy : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f})
        for (float fx : {0.6f, 0.4f, 0.7f, 0.3f, 0.5f}) {
            const Vector2 p(s.x * fx, s.y * fy);
            if (InputPlayer::TakesClickAt(zone->gameObject(), p)) return p;
        }
    return std::nullopt;
}

}  // namespace

InputPlayer::InputPlayer(PlayDevice device) : device_(device) {
    if (device_ == PlayDevice::Gamepad) platform_.ConnectController();
    // A touch HandPress made before any HandTo lands in the middle of the screen.
    handAt_ = ScreenSize() * 0.5f;
}

// Lets go of whatever is still held, so no key or finger outlives the player.
InputPlayer::~InputPlayer() { Clear(); }

void InputPlayer::Frame() {
    platform_.BeginFrame();
    // At most one step runs per frame, so a press and a release queued as two steps fall on
    // different frames. The step is popped after it returns true, so a step must not call Clear
    // itself.
    if (!queue_.empty() && queue_.front()()) queue_.pop_front();
}

void InputPlayer::Clear() {
    queue_.clear();
    // The dropped steps may include the releases of keys or fingers already down, so everything is
    // let go here and the two fields below are reset to match. nextFinger_ runs on, so later
    // touches still get new ids.
    platform_.ReleaseAll();
    finger_ = -1;
    ctrlForPointer_ = false;
}

// --- The screen --------------------------------------------------------------------------------

std::optional<Vector2> InputPlayer::DrawnCentre(const engine::GameObject& ui) {
    if (!ui.activeInHierarchy()) return std::nullopt;
    const auto* rt = ui.GetComponent<engine::RectTransform>();
    if (!rt) return std::nullopt;
    // Stays null unless the root canvas is in world space, where the rectangle has to be projected
    // through the canvas's event camera.
    const engine::Camera* cam = nullptr;
    if (const auto* canvas = ui.GetComponentInParent<engine::Canvas>())
        if (canvas->rootCanvas()->renderMode == engine::RenderMode::WorldSpace) cam = canvas->eventCamera();
    const engine::Rect r = engine::RectTransformUtility::ScreenRect(*rt, cam);
    const Vector2 c(r.x + r.width / 2.f, r.y + r.height / 2.f);
    // The centre decides: a control that is partly visible but has its centre off the screen
    // yields nothing.
    if (!Inside(c)) return std::nullopt;
    return c;
}

std::optional<Vector2> InputPlayer::OnScreen(const Vector3& world) {
    engine::Camera* cam = View();
    if (!cam) return std::nullopt;
    const Vector3 p = cam->WorldToScreenPoint(world);
    const Vector2 at(p.x, p.y);
    // A point behind the camera can still project to coordinates within the screen, so the depth
    // is checked as well as the position.
    if (p.z <= 0.f || !Inside(at)) return std::nullopt;
    return at;
}

bool InputPlayer::TakesClickAt(const engine::GameObject& control, Vector2 screen) {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    const auto hits = events->RaycastAll(screen);
    // Only the frontmost hit matters, and a physics object in front means the click would go to
    // the world rather than to the interface.
    if (hits.empty() || hits.front().isPhysics) return false;
    const engine::GameObject* top = hits.front().gameObject.get();
    // A child counts as the control itself, so a label drawn over its button does not make the
    // button look covered.
    return top && (top == &control || top->transform().IsChildOf(control.transform()));
}

float InputPlayer::AimError(const Vector3& world) {
    engine::Camera* cam = View();
    // The largest possible error, so an aim is not taken for finished while there is no camera.
    if (!cam) return 180.f;
    const engine::Transform& t = cam->transform();
    const Vector3 to = world - t.position();
    // A point at the camera's own position has no direction, and normalizing a zero vector would
    // give NaN.
    if (glm::length(to) < 1e-5f) return 0.f;
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN. A
    // value of 0.5 gives 60 degrees.
    const float c = std::clamp(glm::dot(glm::normalize(to), t.forward()), -1.f, 1.f);
    return glm::degrees(std::acos(c));
}

// --- Time ----------------------------------------------------------------------------------------

void InputPlayer::Wait(float seconds) {
    // Negative means not started. The end time is set on the step's first run, since the steps
    // queued before it take an unknown time. It is shared so that the value lasts from one frame
    // to the next.
    auto until = std::make_shared<double>(-1.0);
    Queue([until, seconds] {
        if (*until < 0.0) *until = Now() + seconds;
        // The small tolerance absorbs rounding. A wait of 0.5 s first run at 10.0 ends on the
        // first frame at or after 10.5; a wait of 0 still takes one frame.
        return Now() + 1e-9 >= *until;
    });
}

// The step is repeated each frame until it returns true. There is no time limit here, so one that
// never does holds up everything queued behind it.
void InputPlayer::Then(std::function<bool()> step) { Queue(std::move(step)); }

// --- Keys and buttons ----------------------------------------------------------------------------

void InputPlayer::Key(SDL_Scancode key, bool down) {
    Queue([this, key, down] {
        if (down) platform_.KeyDown(key);
        else platform_.KeyUp(key);
        return true;
    });
}

void InputPlayer::Tap(SDL_Scancode key) {
    // Two steps, so the key stays down from one frame to the next and the game can see it pressed.
    Key(key, true);
    Key(key, false);
}

void InputPlayer::Hold(SDL_Scancode key, float seconds) {
    // The key remains down while the wait is at the front of the queue. The wait starts a frame
    // after the press, so the hold lasts slightly longer than `seconds`.
    Key(key, true);
    Wait(seconds);
    Key(key, false);
}

void InputPlayer::PadButton(SDL_GameControllerButton button, bool down) {
    Queue([this, button, down] {
        platform_.ControllerButton(button, down);
        return true;
    });
}

void InputPlayer::Tap(SDL_GameControllerButton button) {
    PadButton(button, true);
    PadButton(button, false);
}

void InputPlayer::Hold(SDL_GameControllerButton button, float seconds) {
    PadButton(button, true);
    Wait(seconds);
    PadButton(button, false);
}

void InputPlayer::MouseButton(Uint8 button, bool down) {
    Queue([this, button, down] {
        platform_.MouseButton(button, down);
        return true;
    });
}

void InputPlayer::PadTrigger(SDL_GameControllerAxis trigger, float value) {
    Queue([this, trigger, value] {
        // The trigger keeps this value once the step is done; queue another call with 0 to let it
        // go.
        platform_.ControllerAxis(trigger, value);
        return true;
    });
}

// --- Pointer -------------------------------------------------------------------------------------

void InputPlayer::WithFreePointer(const std::function<void()>& steps) {
    // The walking mode holds the mouse captured; Ctrl lets go of it while held.
    auto since = std::make_shared<double>(-1.0);
    Queue([this, since] {
        if (*since < 0.0) {
            *since = Now();
            // With the pointer already free no Ctrl is pressed, ctrlForPointer_ stays false and
            // the closing step sends no key release.
            if (!platform_.captured()) return true;
            platform_.KeyDown(SDL_SCANCODE_LCTRL);
            ctrlForPointer_ = true;
        }
        // Goes on as soon as the capture ends, or after half a second even if it has not, so the
        // queue cannot get stuck here.
        return !platform_.captured() || Now() - *since > 0.5;
    });
    // Called right now, not later: it queues the caller's steps between the Ctrl press above and
    // the release below.
    steps();
    Queue([this] {
        if (ctrlForPointer_) platform_.KeyUp(SDL_SCANCODE_LCTRL);
        ctrlForPointer_ = false;
        return true;
    });
}

// Acts at once instead of queueing, so it belongs inside a step; the same goes for PointerMove and
// PointerUp. Each touch takes a new id.
void InputPlayer::PointerDown(Vector2 screen) {
    if (device_ == PlayDevice::Touch) {
        finger_ = nextFinger_++;
        platform_.FingerDown(finger_, PlatformInput::FingerToWindow(screen));
    } else {
        platform_.MouseTo(PlatformInput::ToWindow(screen));
        platform_.MouseButton(SDL_BUTTON_LEFT, true);
    }
}

void InputPlayer::PointerMove(Vector2 screen) {
    if (device_ == PlayDevice::Touch) platform_.FingerMove(finger_, PlatformInput::FingerToWindow(screen));
    else platform_.MouseTo(PlatformInput::ToWindow(screen));
}

void InputPlayer::PointerUp() {
    if (device_ == PlayDevice::Touch) {
        platform_.FingerUp(finger_);
        finger_ = -1;
    } else {
        platform_.MouseButton(SDL_BUTTON_LEFT, false);
    }
}

// With equal ends and no duration the drag is a press and a release without movement between them.
// Like Drag, it does nothing on the gamepad.
void InputPlayer::ClickAt(Vector2 screen) { Drag(screen, screen, 0.f); }

void InputPlayer::Click(const engine::GameObject& control) {
    if (device_ == PlayDevice::Gamepad) return PadClick(control);
    // The reference reads as empty once the object is gone, so the click may be queued long before
    // it runs.
    engine::Ref<engine::GameObject> target(const_cast<engine::GameObject*>(&control));
    auto at = std::make_shared<std::optional<Vector2>>();
    auto steps = [this, target, at] {
        // Where it is drawn once the pointer is free; gone by then, nothing is pressed.
        Queue([this, target, at] {
            if (engine::GameObject* go = target.get()) *at = DrawnCentre(*go);
            // The mouse arrives a frame before the button goes down, so the control can notice the
            // pointer first. A finger has no such hover.
            if (*at && device_ == PlayDevice::KeyboardMouse) PointerMove(**at);
            return true;
        });
        Queue([this, at] {
            if (*at) PointerDown(**at);
            return true;
        });
        Queue([this, at] {
            // Depends on whether a press was made, not on the control: if the press removed the
            // control, the button or finger is still let go.
            if (*at) PointerUp();
            return true;
        });
    };
    // Only the mouse can be captured by the walking mode, so touch skips the Ctrl steps.
    if (device_ == PlayDevice::KeyboardMouse) WithFreePointer(steps);
    else steps();
}

void InputPlayer::Drag(Vector2 from, Vector2 to, float seconds) {
    if (device_ == PlayDevice::Gamepad) return;
    auto start = std::make_shared<double>(-1.0);
    auto steps = [this, from, to, seconds, start] {
        Queue([this, from] {
            if (device_ == PlayDevice::KeyboardMouse) PointerMove(from);
            return true;
        });
        Queue([this, from] {
            PointerDown(from);
            return true;
        });
        Queue([this, from, to, seconds, start] {
            if (*start < 0.0) *start = Now();
            // The share of the way covered. A half-second drag from x 100 to x 300 is at 200 after
            // 0.25 s. The cap at 1 makes the last move end exactly on `to`, and a duration of 0
            // skips the division.
            const float k = seconds <= 0.f ? 1.f : std::min(1.f, static_cast<float>((Now() - *start) / seconds));
            if (to != from) PointerMove(from + (to - from) * k);
            return k >= 1.f;
        });
        Queue([this] {
            PointerUp();
            return true;
        });
    };
    if (device_ == PlayDevice::KeyboardMouse) WithFreePointer(steps);
    else steps();
}

void InputPlayer::HoldTouch(const std::vector<const engine::GameObject*>& controls, float seconds) {
    if (device_ != PlayDevice::Touch) return;
    std::vector<engine::Ref<engine::GameObject>> targets;
    for (const engine::GameObject* c : controls) targets.emplace_back(const_cast<engine::GameObject*>(c));
    // These fingers have their own list because finger_ can hold only one. The last step lifts
    // exactly those that went down.
    auto fingers = std::make_shared<std::vector<int>>();
    Queue([this, targets, fingers] {
        // All the fingers go down in the same frame. A control that is gone or not drawn on the
        // screen is skipped.
        for (const auto& t : targets)
            if (engine::GameObject* go = t.get())
                if (const auto at = DrawnCentre(*go)) {
                    fingers->push_back(nextFinger_++);
                    platform_.FingerDown(fingers->back(), PlatformInput::FingerToWindow(*at));
                }
        return true;
    });
    Wait(seconds);
    Queue([this, fingers] {
        for (int f : *fingers) platform_.FingerUp(f);
        return true;
    });
}

// The pad has no pointer: the selection is moved onto the control with the d-pad and submitted.
void InputPlayer::PadClick(const engine::GameObject& control) {
    engine::Ref<engine::GameObject> target(const_cast<engine::GameObject*>(&control));
    // Counts the presses made, so a selection that never reaches the control cannot loop forever.
    auto moves = std::make_shared<int>(0);
    auto pressed = std::make_shared<SDL_GameControllerButton>(SDL_CONTROLLER_BUTTON_INVALID);
    Queue([this, target, moves, pressed] {
        // A press is let go the frame after.
        if (*pressed != SDL_CONTROLLER_BUTTON_INVALID) {
            platform_.ControllerButton(*pressed, false);
            // Only letting go of A ends the step. After a d-pad or shoulder press it runs again
            // and decides anew from where the selection has landed.
            const bool submitted = *pressed == SDL_CONTROLLER_BUTTON_A;
            *pressed = SDL_CONTROLLER_BUTTON_INVALID;
            return submitted;
        }
        engine::GameObject* go = target.get();
        engine::EventSystem* events = engine::EventSystem::current();
        // Ends without a press when the control is gone or hidden, or when 12 presses, the submit
        // included, have been used up.
        if (!go || !go->activeInHierarchy() || !events || ++*moves > 12) return true;
        engine::GameObject* selected = events->currentSelectedGameObject();
        SDL_GameControllerButton b = SDL_CONTROLLER_BUTTON_A;
        if (!selected) {
            // Any press of the pad brings a modal panel's selection up; the left shoulder does
            // nothing else on a panel.
            b = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
        } else if (selected != go && !go->transform().IsChildOf(selected->transform())) {
            // Reached when the selection is neither the control nor one of its parents; in those
            // two cases b stays A and submits.
            const auto from = DrawnCentre(*selected);
            const auto to = DrawnCentre(*go);
            if (!from || !to) return true;
            const Vector2 d = *to - *from;
            // The larger distance picks the axis, with screen y growing upwards: (120, -40)
            // presses right and (30, -90) presses down. Equal distances go vertical.
            b = std::fabs(d.x) > std::fabs(d.y) ? (d.x > 0.f ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT)
                                                : (d.y > 0.f ? SDL_CONTROLLER_BUTTON_DPAD_UP : SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        }
        platform_.ControllerButton(b, true);
        *pressed = b;
        return false;
    });
}

// --- The view and the body -----------------------------------------------------------------------

void InputPlayer::StickTo(SDL_GameControllerAxis x, SDL_GameControllerAxis y, Vector2 value) {
    // Acts at once, and the stick keeps the position until the next call, so whoever tilts it must
    // also send zero.
    const Vector2 raw = RawStick(value);
    // SDL counts a stick's y down.
    platform_.ControllerAxis(x, raw.x);
    platform_.ControllerAxis(y, -raw.y);
}

void InputPlayer::Aim(const Vector3& world, float degrees, float seconds) {
    struct State {
        double start = -1.0;
        double settleUntil = 0.0;
        int phase = 0;
        int settleFrames = 0;
        Vector2 spot{0.f}, need{0.f};
    };
    auto st = std::make_shared<State>();
    Queue([this, world, degrees, seconds, st] {
        if (st->start < 0.0) st->start = Now();
        // Counted from the step's first run. Running out of time ends the aim just as success
        // does, so a test that needs accuracy should check AimError afterwards.
        const bool timeUp = Now() - st->start > seconds;
        const bool there = AimError(world) <= degrees;
        Player::CameraDragZone* zone = LookZone();
        // Degrees of turn per pixel, so turn / sens is a distance in pixels: 20 degrees at 0.5 is
        // 40. The fallback also keeps zero out of that division.
        const float sens = zone && zone->sensitivity > 0.f ? zone->sensitivity : 0.5f;
        const Vector2 turn = TurnTo(world);
        switch (device_) {
            case PlayDevice::KeyboardMouse: {
                if (there || timeUp) return true;
                // Only the captured mouse turns the view; the view shows a turn a frame or two
                // later, so each move is looked at before the next.
                if (!platform_.captured() || st->settleFrames-- > 0) return false;
                // One move is limited to 400 pixels per axis, and a larger turn takes several. The
                // y is negated below because mouse motion counts down while pitch counts up.
                const Vector2 px = glm::clamp(turn / sens, Vector2(-400.f), Vector2(400.f));
                platform_.MouseMotion(Vector2(px.x, -px.y));
                // The next two frames send nothing, so the error is measured again only after the
                // view has caught up.
                st->settleFrames = 2;
                return false;
            }
            case PlayDevice::Gamepad: {
                if (there || timeUp) {
                    // The stick must be centred before the step ends, or the view would go on
                    // turning.
                    StickTo(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, Vector2(0.f));
                    return true;
                }
                // The pixels a full tilt gives in this frame: 360 per second at 60 frames per
                // second is 6. A remaining turn of 3 pixels then gives a tilt of 3 / 6 * 0.5 =
                // 0.25.
                const float perFrame = (zone ? zone->stickPixelsPerSecond : 360.f) * FrameTime();
                // Half the way each frame: the view shows the turn a frame late.
                Vector2 stick = turn / sens / perFrame * 0.5f;
                // Shortens an oversized tilt to full length while keeping its direction.
                if (glm::length(stick) > 1.f) stick = glm::normalize(stick);
                StickTo(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, stick);
                return false;
            }
            case PlayDevice::Touch: {
                // One drag on the look zone at a time; the view glides into place after it.
                switch (st->phase) {
                    case 0: {
                        // Tested only between drags, so a time limit that passes in mid-drag still
                        // lets the finger be lifted first.
                        if (there || timeUp) return true;
                        if (Now() < st->settleUntil) return false;
                        const auto spot = LookSpot();
                        // timeUp is false at this point, so without a clear spot the search is
                        // simply repeated on the next frame until the limit is reached.
                        if (!spot) return timeUp;
                        st->spot = *spot;
                        const Vector2 size = ScreenSize();
                        // One drag covers at most 35% of the screen on each axis, 350 pixels on a
                        // width of 1000. A larger turn is finished by further drags.
                        st->need = glm::clamp(turn / sens, -size * 0.35f, size * 0.35f);
                        finger_ = nextFinger_++;
                        platform_.FingerDown(finger_, PlatformInput::FingerToWindow(st->spot));
                        st->phase = 1;
                        return false;
                    }
                    case 1: {
                        // A drag starts past a few pixels: a short turn goes out and back.
                        const float threshold = 14.f;
                        Vector2 first = st->need;
                        // A need of (3, 4) is 5 pixels long, so the finger first goes out to (8.4,
                        // 11.2) and phase 2 brings it back to (3, 4). A need close to zero has no
                        // direction to stretch and uses (14, 0).
                        if (glm::length(first) < threshold)
                            first = glm::length(first) < 1e-3f ? Vector2(threshold, 0.f)
                                                              : glm::normalize(first) * threshold;
                        platform_.FingerMove(finger_, PlatformInput::FingerToWindow(st->spot + first));
                        // `first` is an untouched copy of the need unless it was stretched, so the
                        // exact comparison tells whether the way back can be skipped.
                        st->phase = first == st->need ? 3 : 2;
                        return false;
                    }
                    case 2:
                        platform_.FingerMove(finger_, PlatformInput::FingerToWindow(st->spot + st->need));
                        st->phase = 3;
                        return false;
                    default:
                        platform_.FingerUp(finger_);
                        finger_ = -1;
                        st->phase = 0;
                        // Gives the view a quarter of a second to settle before phase 0 measures
                        // the error again.
                        st->settleUntil = Now() + 0.25;
                        return false;
                }
            }
        }
        return true;
    });
}

namespace {

// The direction to walk in, in the view's terms (x right, y forward), and the distance left.
Vector2 WalkDirection(const Vector3& world, float& distance) {
    engine::Camera* cam = View();
    distance = 0.f;
    if (!cam) return Vector2(0.f);
    const engine::Transform& t = cam->transform();
    Vector3 to = world - t.position();
    // Height is ignored, so the distance is measured along the ground from the camera, which
    // stands in for the body.
    to.y = 0.f;
    distance = glm::length(to);
    Vector3 f = t.forward(), r = t.right();
    f.y = r.y = 0.f;
    // A view straight up or down has no heading on the ground. The direction is then zero, but
    // `distance` is already set and stays valid for the caller.
    if (glm::length(f) < 1e-4f || glm::length(r) < 1e-4f || distance < 1e-4f) return Vector2(0.f);
    f = glm::normalize(f);
    r = glm::normalize(r);
    // A point 3 to the right and 4 ahead gives (0.6, 0.8), with a distance of 5.
    return glm::normalize(Vector2(glm::dot(to, r), glm::dot(to, f)));
}

}  // namespace

void InputPlayer::Walk(Vector2 direction, float seconds) {
    struct State {
        double start = -1.0;
        bool down = false;
    };
    auto st = std::make_shared<State>();
    auto push = [this](Vector2 dir, bool& down) {
        switch (device_) {
            case PlayDevice::KeyboardMouse: {
                const auto key = [this](SDL_Scancode k, bool on) {
                    // Sends an event only when the key's state changes, so calling this every
                    // frame does not repeat the press.
                    if (on && !platform_.KeyHeld(k)) platform_.KeyDown(k);
                    if (!on && platform_.KeyHeld(k)) platform_.KeyUp(k);
                };
                // Close to the sine of 22.5 degrees, so a unit direction falls into one of eight
                // headings: (0.6, 0.8) holds W and D, while (0.3, 0.95) holds W alone.
                const float t = 0.38f;
                key(SDL_SCANCODE_W, dir.y > t);
                key(SDL_SCANCODE_S, dir.y < -t);
                key(SDL_SCANCODE_D, dir.x > t);
                key(SDL_SCANCODE_A, dir.x < -t);
                break;
            }
            case PlayDevice::Gamepad:
                StickTo(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, dir);
                break;
            case PlayDevice::Touch: {
                // The on-screen joystick, held off its centre towards the direction.
                Player::UIManager* hud = Player::UIManager::instance.get();
                engine::OnScreenStick* stick = hud ? hud->joystick.get() : nullptr;
                const auto centre = stick ? DrawnCentre(stick->gameObject()) : std::nullopt;
                if (!centre) break;
                float scale = 1.f;
                if (const auto* canvas = stick->gameObject().GetComponentInParent<engine::Canvas>())
                    scale = canvas->rootCanvas()->scaleFactor();
                // The range is scaled from canvas units to screen pixels and cut to 90%, short of
                // the stick's limit. With a range of 50 and a scale of 2, straight up is 90 pixels
                // above the centre.
                const Vector2 at = *centre + dir * stick->movementRange * scale * 0.9f;
                if (glm::length(dir) < 1e-4f) {
                    if (down) platform_.FingerUp(finger_), finger_ = -1, down = false;
                } else if (!down) {
                    finger_ = nextFinger_++;
                    // The finger lands on the centre and is moved out from the next frame on.
                    platform_.FingerDown(finger_, PlatformInput::FingerToWindow(*centre));
                    down = true;
                } else {
                    platform_.FingerMove(finger_, PlatformInput::FingerToWindow(at));
                }
                break;
            }
        }
    };
    Queue([st, direction, seconds, push] {
        if (st->start < 0.0) st->start = Now();
        const bool done = Now() - st->start >= seconds;
        // The zero direction at the end releases the keys, centres the stick or lifts the finger
        // in the same frame.
        push(done ? Vector2(0.f) : direction, st->down);
        return done && !st->down;
    });
}

void InputPlayer::WalkTo(const Vector3& world, float reach, float seconds) {
    struct State {
        double start = -1.0, progressAt = 0.0;
        // Larger than any real distance, so the first frame counts as progress.
        float best = 1e9f;
        bool down = false;
    };
    auto st = std::make_shared<State>();
    // The same pushes as Walk, one frame at a time.
    Queue([this, st, world, reach, seconds] {
        if (st->start < 0.0) st->start = st->progressAt = Now();
        float distance = 0.f;
        Vector2 dir = WalkDirection(world, distance);
        // Only a gain of more than 0.05 over the best distance counts: after 4.00, 3.97 does not
        // restart the clock but 3.94 does. Jitter against a wall is thus not taken for walking.
        if (distance < st->best - 0.05f) {
            st->best = distance;
            st->progressAt = Now();
        }
        // Ends on arrival, on the time limit, or after a second without progress. The step
        // finishes alike in all three, so a test must check for itself where the player stands.
        const bool done = distance <= reach || Now() - st->start > seconds || Now() - st->progressAt > 1.0;
        if (done) dir = Vector2(0.f);
        switch (device_) {
            case PlayDevice::KeyboardMouse: {
                const auto key = [this](SDL_Scancode k, bool on) {
                    if (on && !platform_.KeyHeld(k)) platform_.KeyDown(k);
                    if (!on && platform_.KeyHeld(k)) platform_.KeyUp(k);
                };
                const float t = 0.38f;
                key(SDL_SCANCODE_W, dir.y > t);
                key(SDL_SCANCODE_S, dir.y < -t);
                key(SDL_SCANCODE_D, dir.x > t);
                key(SDL_SCANCODE_A, dir.x < -t);
                return done;
            }
            case PlayDevice::Gamepad:
                StickTo(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, dir);
                return done;
            case PlayDevice::Touch: {
                Player::UIManager* hud = Player::UIManager::instance.get();
                engine::OnScreenStick* stick = hud ? hud->joystick.get() : nullptr;
                const auto centre = stick ? DrawnCentre(stick->gameObject()) : std::nullopt;
                // A missing joystick ends the walk as well, since touch has no other way to push
                // the player.
                if (done || !centre) {
                    if (st->down) platform_.FingerUp(finger_);
                    st->down = false;
                    finger_ = -1;
                    return true;
                }
                float scale = 1.f;
                if (const auto* canvas = stick->gameObject().GetComponentInParent<engine::Canvas>())
                    scale = canvas->rootCanvas()->scaleFactor();
                if (!st->down) {
                    finger_ = nextFinger_++;
                    platform_.FingerDown(finger_, PlatformInput::FingerToWindow(*centre));
                    st->down = true;
                } else {
                    platform_.FingerMove(finger_,
                                         PlatformInput::FingerToWindow(*centre + dir * stick->movementRange * scale * 0.9f));
                }
                return false;
            }
        }
        return true;
    });
}

// --- The hand cursor -----------------------------------------------------------------------------

void InputPlayer::HandTo(Vector2 screen) {
    if (device_ == PlayDevice::Touch) {
        Queue([this, screen] {
            // Remembered even with no finger down, so that a later HandPress touches here. With a
            // finger already down this drags it there in one step.
            handAt_ = screen;
            if (finger_ >= 0) platform_.FingerMove(finger_, PlatformInput::FingerToWindow(screen));
            return true;
        });
        return;
    }
    auto start = std::make_shared<double>(-1.0);
    Queue([this, screen, start] {
        if (*start < 0.0) *start = Now();
        Player::HandController* hand = Hand();
        const Vector2 err = hand ? screen - hand->Position() : Vector2(0.f);
        // Close enough is under 1.5 pixels. A missing hand gives no error and ends at once, and
        // the four seconds stop a hand that cannot reach the spot.
        const bool done = !hand || glm::length(err) < 1.5f || Now() - *start > 4.0;
        const engine::InputSystem::Settings& settings = engine::InputSystem::Get().settings();
        const float sens = hand ? hand->handSensitivity : 1.f;
        if (device_ == PlayDevice::Gamepad) {
            Vector2 stick(0.f);
            if (!done) {
                // The divisor is how far a full tilt moves the hand in this frame: with 5 pixels
                // left and 10 per frame, the stick goes half way.
                stick = err / (settings.gamepadAxisSpeed * FrameTime() * sens);
                if (glm::length(stick) > 1.f) stick = glm::normalize(stick);
            }
            // Also sent when done, with zero, so the hand stops instead of drifting on.
            StickTo(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, stick);
            return done;
        }
        if (done) return true;
        // The pointer axis gives `mouseAxisScale` per pixel of mouse movement.
        const Vector2 px = err / (settings.mouseAxisScale * sens);
        // Sends the whole remaining distance at once and measures again on the next frame. Mouse
        // motion counts y down, hence the sign.
        platform_.MouseMotion(Vector2(px.x, -px.y));
        return false;
    });
}

void InputPlayer::HandPress() {
    // The press stays down until HandRelease, so HandTo calls queued between the two carry
    // whatever the hand is holding.
    Queue([this] {
        switch (device_) {
            case PlayDevice::KeyboardMouse: platform_.MouseButton(SDL_BUTTON_LEFT, true); break;
            case PlayDevice::Gamepad: platform_.ControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f); break;
            case PlayDevice::Touch:
                finger_ = nextFinger_++;
                platform_.FingerDown(finger_, PlatformInput::FingerToWindow(handAt_));
                break;
        }
        return true;
    });
}

void InputPlayer::HandRelease() {
    Queue([this] {
        switch (device_) {
            case PlayDevice::KeyboardMouse: platform_.MouseButton(SDL_BUTTON_LEFT, false); break;
            // The trigger is an axis, so letting go means setting it back to 0.
            case PlayDevice::Gamepad: platform_.ControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.f); break;
            case PlayDevice::Touch:
                platform_.FingerUp(finger_);
                finger_ = -1;
                break;
        }
        return true;
    });
}

}  // namespace testing_support
