#pragma once
// What one frame draws, in order: every enabled mesh renderer on an active object of a layer the
// camera draws, one item per sub-mesh, sorted by render queue; opaque items keep their enable
// order within a queue, the transparent band (queue above AlphaTest) is drawn back to front from
// the viewer. Given the view's matrix, renderers whose box lies wholly outside the view are left
// out (the box is taken from the mesh's vertices, whatever its stored bounds say).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/geom/Bounds.h"

namespace engine {

class Material;
class Mesh;
class RendererSet;

struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    int subMesh = 0;
    /// Never null: renderers without a material in a slot draw with a plain light grey one.
    std::shared_ptr<const Material> material;
    Matrix4x4 model{1.f};
    int queue = 0;
    /// Blended with the main colour's alpha, without writing depth.
    bool transparent = false;
    /// Lighting off (shader "Unlit").
    bool unlit = false;
    /// The material's main colour (white when it has none).
    Color color = Color::white();
    /// Added after lighting; black unless the material's "_EMISSION" keyword is on.
    Color emission = Color::black();
    /// The material's "_Smoothness" (0 when it has none): how wet or polished it looks.
    float smoothness = 0.f;
    /// Main texture's asset path, "" when none.
    std::string texture;
    /// Squared distance from the viewer to the centre of the renderer's bounds.
    float viewDistanceSq = 0.f;
    /// The renderer's box in world space (around every vertex of the mesh).
    Bounds worldBounds;
};

/// The six planes of a view's clip volume, for leaving out what it cannot see.
struct Frustum {
    /// Planes as (normal, offset), inside where dot(normal, p) + offset >= 0.
    Vector4 planes[6];
    static Frustum FromViewProjection(const Matrix4x4& viewProjection);
    /// False only when the box lies wholly outside one of the planes.
    bool MayContain(const Bounds& box) const;
};

class RenderList {
public:
    /// Fills the list from the world's renderers on the layers of `cullingMask` as seen from `viewer`.
    /// With `viewProjection`, renderers outside that view are left out.
    void Build(const RendererSet* renderers, const Vector3& viewer, std::uint32_t cullingMask = 0xFFFFFFFFu,
               const Matrix4x4* viewProjection = nullptr);
    const std::vector<DrawItem>& items() const { return items_; }
    /// Renderers the last Build left out as outside the view.
    int culled() const { return culled_; }

    /// The material used for empty slots.
    static std::shared_ptr<const Material> DefaultMaterial();

private:
    /// The box around a mesh's vertices, worked out again when the mesh changes.
    const Bounds& LocalBounds(const std::shared_ptr<const Mesh>& mesh);
    struct CachedBounds {
        std::weak_ptr<const Mesh> mesh;
        std::uint64_t version = 0;
        Bounds bounds;
    };
    std::unordered_map<const Mesh*, CachedBounds> bounds_;
    std::vector<DrawItem> items_;
    int culled_ = 0;
    int builds_ = 0;
};

}  // namespace engine
