#pragma once
// A multi-touch look reader: it tracks fingers that start away from the UI and adds up how far
// they move, for a touch-look routine to take.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class EventSystem;
}

namespace Player {

class InputScreen : public engine::Component {
public:
    static inline engine::Ref<InputScreen> Instance;

    int m_TouchLimit = 10;
    engine::Vector2 m_Sensitivity{1.f, 1.f};

    /// The movement added up since the last read, in pixels; reading resets it.
    float GetMouseX();
    float GetMouseY();
    bool IsTouchingScreen() const { return !m_AvailableTouchesId.empty(); }
    const std::vector<std::string>& TrackedFingers() const { return m_AvailableTouchesId; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<std::string> m_AvailableTouchesId;
    engine::Ref<engine::EventSystem> eventSystem;
    float MouseX = 0.f;
    float MouseXx = 0.f;
    float MouseY = 0.f;
};

}  // namespace Player
