#pragma once
// People and things are drawn with vertex-coloured meshes under one white material each, so the
// material's main colour stays free for status tints and fades. "_color" must be there: a fade
// and a material swap only reach materials that have it.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/geom/GeomTypes.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace Scenes {

/// The white lit material `name` (its see-through twin when `translucent`), made once.
std::shared_ptr<const engine::Material> VertexColourMaterial(const std::string& name, float smoothness, bool translucent);
/// A primitive whose vertices all have `color`, made once per shape and colour.
std::shared_ptr<engine::Mesh> ColouredPrimitive(engine::PrimitiveType type, const engine::Color& color);

}  // namespace Scenes
