#pragma once
// The direct reads older code uses: keys by KeyCode, mouse buttons by number, the pointer,
// touches, and the named axes "Mouse X", "Mouse Y", "Horizontal", "Vertical" and the
// button "Jump". All of them read the world's devices as the input step left them.

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputTypes.h"
#include "engine/input/Touchscreen.h"

namespace engine {

class Input {
public:
    /// Held now.
    static bool GetKey(KeyCode key);
    /// Went down in this frame.
    static bool GetKeyDown(KeyCode key);
    /// Went up in this frame.
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    /// 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Pointer position in pixels (origin bottom-left), z 0.
    static Vector3 mousePosition();
    /// Wheel steps of this frame.
    static Vector2 mouseScrollDelta();

    /// "Mouse X"/"Mouse Y": this frame's mouse movement times the axis scale, plus the right
    /// stick times the gamepad axis speed and the frame time. "Horizontal"/"Vertical": A/D
    /// and the arrows, or W/S and the arrows (-1, 0, 1), or the left stick, whichever is
    /// further out. Unknown names log an error and give 0.
    static float GetAxis(std::string_view axisName);
    /// Same as GetAxis: the key axes are not smoothed.
    static float GetAxisRaw(std::string_view axisName);
    /// "Jump": Space or the gamepad's south button.
    static bool GetButton(std::string_view buttonName);
    static bool GetButtonDown(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);

    static int touchCount();
    /// Touch `index` of this frame (in order of touching); a default touch when out of range.
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();
};

}  // namespace engine
