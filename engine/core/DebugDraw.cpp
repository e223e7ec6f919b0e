/*
 * Collects lines and texts for one frame, and breaks boxes, circles and spheres down into lines.
 * Code adds shapes during the frame, OnRender then asks each system for its own, and OnEndOfFrame
 * empties both lists. The enabled flag gates every addition, so nothing gathers while drawing is
 * off.
 */
#include "engine/core/DebugDraw.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

DebugDraw* DebugDraw::Active() {
    World* w = World::TryCurrent();
    DebugDraw* d = w ? w->FindSystem<DebugDraw>() : nullptr;
    return d && d->enabled_ ? d : nullptr;
}

void DebugDraw::SetEnabled(bool on) {
    enabled_ = on;
    // Switching off drops what this frame has already gathered, so no stale shapes remain to be
    // drawn.
    if (!on) {
        lines_.clear();
        texts_.clear();
    }
}

void DebugDraw::AddLine(const Vector3& a, const Vector3& b, const Color& color) {
    if (enabled_) lines_.push_back({a, b, color});
}

void DebugDraw::AddBox(const Vector3& center, const Vector3& extents, const Quaternion& rotation,
                       const Color& color) {
    if (!enabled_) return;
    Vector3 c[8];
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the sign on one axis: i = 5 is binary 101, giving +x, -y, +z.
        // Drawing an edge only from the corner whose bit is clear yields 12 edges, none twice.
        Vector3 corner((i & 1) ? extents.x : -extents.x, (i & 2) ? extents.y : -extents.y,
                       (i & 4) ? extents.z : -extents.z);
        c[i] = center + rotation * corner;
    }
    // Corners differing in one bit share an edge.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) AddLine(c[i], c[i | bit], color);
}

void DebugDraw::AddCircle(const Vector3& center, const Vector3& normal, float radius, const Color& color) {
    if (!enabled_) return;
    // A normal too short to normalize falls back to straight up instead of producing NaNs.
    Vector3 n = glm::length(normal) > 1e-6f ? glm::normalize(normal) : Vector3(0, 1, 0);
    // The cross product with Y shrinks to nothing as n nears Y, so X is used once |n.y| reaches
    // 0.9.
    Vector3 u = std::abs(n.y) < 0.9f ? glm::normalize(glm::cross(n, Vector3(0, 1, 0)))
                                     : glm::normalize(glm::cross(n, Vector3(1, 0, 0)));
    Vector3 v = glm::cross(n, u);
    constexpr int kSegments = 24;
    Vector3 prev = center + u * radius;
    for (int i = 1; i <= kSegments; ++i) {
        // With 24 segments each step is 15 degrees, and the last one returns to the start to close
        // the ring.
        float a = 2.f * Mathf::PI * static_cast<float>(i) / kSegments;
        Vector3 p = center + (u * std::cos(a) + v * std::sin(a)) * radius;
        AddLine(prev, p, color);
        prev = p;
    }
}

void DebugDraw::AddSphere(const Vector3& center, float radius, const Color& color) {
    AddCircle(center, {1, 0, 0}, radius, color);
    AddCircle(center, {0, 1, 0}, radius, color);
    AddCircle(center, {0, 0, 1}, radius, color);
}

void DebugDraw::AddText(const Vector3& at, std::string text, const Color& color) {
    if (enabled_) texts_.push_back({at, std::move(text), color});
}

void DebugDraw::OnRender() {
    if (!enabled_) return;
    World& world = World::Current();
    const auto& systems = world.SystemsInOrder();
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->OnDebugDraw(*this);
}

void DebugDraw::OnEndOfFrame() {
    // Clearing a vector keeps its capacity, so later frames can reuse the memory.
    lines_.clear();
    texts_.clear();
}

}  // namespace engine
