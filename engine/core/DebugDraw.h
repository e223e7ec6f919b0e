#pragma once
// Shapes drawn over the world for the people who build the game: collider outlines, the
// navigation triangulation, links, agents, text at points. Off unless a run turns it on (the
// window's `--debug-draw`); while off nothing is collected and adding does nothing, and
// headless runs never draw it.
//
// Any code may add shapes during a frame (`if (auto* d = DebugDraw::Active()) d->AddBox(...)`);
// systems add theirs in `System::OnDebugDraw`, which the world's systems get in the render
// step before the renderer draws. The list is emptied at the end of every frame.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

class DebugDraw final : public System {
public:
    struct Line {
        Vector3 a, b;
        Color color;
    };
    struct Text {
        Vector3 at;
        std::string text;
        Color color;
    };

    /// Colours the engine's own shapes use.
    static constexpr Color kCollider{0.2f, 1.f, 0.3f, 1.f};
    static constexpr Color kTrigger{1.f, 0.6f, 0.1f, 1.f};
    static constexpr Color kNavSurface{0.2f, 0.7f, 1.f, 1.f};
    static constexpr Color kNavLink{1.f, 0.2f, 0.9f, 1.f};
    static constexpr Color kAgent{1.f, 1.f, 0.2f, 1.f};

    SystemSlot slot() const override { return SystemSlot::DebugDraw; }

    /// The current world's list while it is on, else null.
    static DebugDraw* Active();

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);

    void AddLine(const Vector3& a, const Vector3& b, const Color& color);
    /// A box of half size `extents` around `center`, turned by `rotation`.
    void AddBox(const Vector3& center, const Vector3& extents, const Quaternion& rotation, const Color& color);
    /// Three great circles.
    void AddSphere(const Vector3& center, float radius, const Color& color);
    /// A circle in the plane facing `normal`.
    void AddCircle(const Vector3& center, const Vector3& normal, float radius, const Color& color);
    void AddText(const Vector3& at, std::string text, const Color& color = Color::white());

    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<Text>& texts() const { return texts_; }

    /// Asks every system of the world for its shapes.
    void OnRender() override;
    void OnEndOfFrame() override;

private:
    bool enabled_ = false;
    std::vector<Line> lines_;
    std::vector<Text> texts_;
};

}  // namespace engine
