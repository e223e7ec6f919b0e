/*
 * Feeds hand-built SDL events to FeedSdlEvent, steps the world and checks what the input devices
 * and the Input queries then report. The tests share one order: queue events, call Step, then
 * assert, because the expected values belong to the frame just stepped. The fixture reports a
 * screen of 800 by 600, so expected pixel positions can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/SdlInput.h"
#include "engine/input/Touchscreen.h"
#include "engine/platform/Screen.h"

using namespace engine;

namespace {

// Without a window SDL gives no size, so the screen size the game lays out at places events.
struct SdlInputTest : testing::Test {
    World world;
    SdlInputTest() { Screen::ReportSize(800, 600); }
    ~SdlInputTest() override { Screen::Reset(); }
    void Step() { world.Step(1.f / 60.f); }
};

// Only the scancode is filled in and the layout-dependent key symbol stays zero, so a translation
// that went by symbol would fail these tests.
SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

TEST_F(SdlInputTest, KeysByPhysicalPosition) {
    struct Case {
        SDL_Scancode code;
        KeyCode key;
    };
    const Case cases[] = {{SDL_SCANCODE_E, KeyCode::E},           {SDL_SCANCODE_F1, KeyCode::F1},
                          {SDL_SCANCODE_ESCAPE, KeyCode::Escape}, {SDL_SCANCODE_RETURN, KeyCode::Return},
                          {SDL_SCANCODE_UP, KeyCode::UpArrow},    {SDL_SCANCODE_0, KeyCode::Alpha0},
                          {SDL_SCANCODE_9, KeyCode::Alpha9},      {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
                          {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift}};
    for (const Case& c : cases) {
        FeedSdlEvent(Key(SDL_KEYDOWN, c.code));
        FeedSdlEvent(Key(SDL_KEYDOWN, c.code, 1));  // auto-repeat is not a new press
        // The press and its repeat are queued before a single Step, so both fall in the same
        // frame.
        Step();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << Keyboard::ControlName(c.key);
        FeedSdlEvent(Key(SDL_KEYUP, c.code));
        Step();
        EXPECT_TRUE(Input::GetKeyUp(c.key)) << Keyboard::ControlName(c.key);
    }
}

TEST_F(SdlInputTest, MouseYCountsUpFromTheBottom) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    // SDL's row 0 is the top of the window, which becomes 600 - 1 - 0 = 599 counted from the
    // bottom.
    move.motion.y = 0;
    move.motion.xrel = 6;
    move.motion.yrel = 4;  // down the screen
    FeedSdlEvent(move);
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 599, 0));
    // Relative motion only changes sign, from 4 to -4; the screen height plays no part in it.
    EXPECT_EQ(Mouse::current()->delta().ReadVector2(), Vector2(6, -4));

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_RIGHT;
    down.button.x = 10;
    // The bottom row, 600 - 1 - 599 = 0. No motion event precedes it, so the position has to come
    // from the button event itself.
    down.button.y = 599;
    FeedSdlEvent(down);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.f;
    // A flipped wheel reports its amounts with the opposite sign, so 1 must be read as -1.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    FeedSdlEvent(wheel);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 0, 0));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -1));

    // A mouse event SDL made up from a touch is not the mouse.
    SDL_Event fake{};
    fake.type = SDL_MOUSEBUTTONDOWN;
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.button.button = SDL_BUTTON_LEFT;
    FeedSdlEvent(fake);
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlInputTest, FingersBecomeSmallTouchIds) {
    // Finger coordinates are fractions of the window with y growing downwards: (0.5, 0.25) lands
    // at 0.5 * 800 = 400 and (1 - 0.25) * 600 = 450.
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    FeedSdlEvent(finger(SDL_FINGERDOWN, 123456789, 0.5f, 0.25f));
    FeedSdlEvent(finger(SDL_FINGERDOWN, 987654321, 0.f, 1.f));
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(400, 450));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // The move and the lift share a frame, and the lift decides the phase that is seen.
    FeedSdlEvent(finger(SDL_FINGERMOTION, 123456789, 0.5f, 0.5f));
    FeedSdlEvent(finger(SDL_FINGERUP, 123456789, 0.5f, 0.5f));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // This frame lets the ended touch go. The second finger is still down and holds id 1, so 0 is
    // the id that becomes free.
    Step();
    // The freed id is handed out again.
    FeedSdlEvent(finger(SDL_FINGERDOWN, 555, 0.1f, 0.1f));
    Step();
    EXPECT_NE(Touchscreen::current()->FindTouch(0), nullptr);
}

// No key-up event is fed, so the release can only come from the loss of focus.
TEST_F(SdlInputTest, LostFocusReleasesKeys) {
    FeedSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
    Step();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    FeedSdlEvent(focus);
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
}

}  // namespace
