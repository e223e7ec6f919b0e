#pragma once
// What one frame draws, in order: every enabled mesh renderer on an active object of a layer the
// camera draws, one item per sub-mesh, sorted by render queue; opaque items keep their enable
// order within a queue, the transparent band (queue above AlphaTest) is drawn back to front from
// the viewer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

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
};

class RenderList {
public:
    /// Fills the list from the world's renderers on the layers of `cullingMask` as seen from `viewer`.
    void Build(const RendererSet* renderers, const Vector3& viewer, std::uint32_t cullingMask = 0xFFFFFFFFu);
    const std::vector<DrawItem>& items() const { return items_; }

    /// The material used for empty slots.
    static std::shared_ptr<const Material> DefaultMaterial();

private:
    std::vector<DrawItem> items_;
};

}  // namespace engine
