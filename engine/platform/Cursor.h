#pragma once
// The mouse cursor's mode: locked (hidden, held in the window, the mouse reports only its
// movement) or free, and moves of the pointer the game asks for. Headless these are only
// settings; a window back end applies them.

#include <optional>

#include "engine/core/Math.h"

namespace engine {

enum class CursorLockMode { None, Locked };

class Cursor {
public:
    static CursorLockMode lockState() { return lock_; }
    static void SetLockState(CursorLockMode mode) { lock_ = mode; }
    static bool locked() { return lock_ == CursorLockMode::Locked; }
    /// Whether the pointer is drawn over the window (a locked cursor never is).
    static bool visible() { return visible_; }
    static void SetVisible(bool on) { visible_ = on; }
    /// Asks the window to put the pointer at a screen point (pixels, origin bottom-left), so
    /// that a cursor the game draws and the pointer start together.
    static void WarpTo(Vector2 screenPoint) { warp_ = screenPoint; }
    /// The move asked for since the last call, if any (the window back end takes it).
    static std::optional<Vector2> TakeWarp() {
        std::optional<Vector2> w = warp_;
        warp_.reset();
        return w;
    }
    /// Back to free and shown (tests).
    static void Reset() {
        lock_ = CursorLockMode::None;
        visible_ = true;
        warp_.reset();
    }

private:
    static inline CursorLockMode lock_ = CursorLockMode::None;
    static inline bool visible_ = true;
    static inline std::optional<Vector2> warp_;
};

}  // namespace engine
