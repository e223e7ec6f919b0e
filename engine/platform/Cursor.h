#pragma once
// The mouse cursor's mode: locked (hidden, held in the window, the mouse reports only its
// movement) or free. Headless it is only a setting; a window back end applies it.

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
    /// Back to free and shown (tests).
    static void Reset() {
        lock_ = CursorLockMode::None;
        visible_ = true;
    }

private:
    static inline CursorLockMode lock_ = CursorLockMode::None;
    static inline bool visible_ = true;
};

}  // namespace engine
