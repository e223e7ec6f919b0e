#pragma once
// Translation of SDL events into the world's input devices. The windowed loop hands every
// event it polls to FeedSdlEvent; headless runs never call it.

union SDL_Event;

namespace engine {

/// Queues what `event` means for the keyboard, the mouse, touches and game controllers
/// (opened on connection). Window coordinates become pixels with the origin bottom-left.
void FeedSdlEvent(const SDL_Event& event);

}  // namespace engine
