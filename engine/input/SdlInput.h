#pragma once
// Translation of SDL events into the world's input devices. The windowed loop hands every
// event it polls to FeedSdlEvent; headless runs never call it.

union SDL_Event;

namespace engine {

/// A stick's dead zone: deflections below the inner radius read zero, the rest is stretched
/// back to the full range, which the outer radius already reaches.
inline constexpr float kStickDeadZoneInner = 0.125f;
inline constexpr float kStickDeadZoneOuter = 0.925f;

/// Queues what `event` means for the keyboard, the mouse, touches and game controllers
/// (opened on connection). Window coordinates become pixels with the origin bottom-left; with
/// no window to ask (headless), the screen is the size reported to `Screen`.
void FeedSdlEvent(const SDL_Event& event);

}  // namespace engine
