/*
 * Keeps two process-wide caches, one of white lit materials and one of primitives with a single
 * vertex colour. A request with a known key gets the same shared object back, so a change to a
 * returned mesh shows on every user of it.
 */
#include "game/scenes/kit/VertexColoured.h"

#include <map>
#include <tuple>
#include <vector>

#include "engine/geom/Material.h"
#include "engine/geom/Mesh.h"

namespace Scenes {

using namespace engine;

std::shared_ptr<const Material> VertexColourMaterial(const std::string& name, float smoothness, bool translucent) {
    static std::map<std::pair<std::string, bool>, std::shared_ptr<const Material>> made;
    // Smoothness is not part of the key: the first call for a name and translucency sets it for
    // later ones.
    auto& slot = made[{name, translucent}];
    if (!slot) {
        auto m = std::make_shared<Material>(translucent ? name + "Translucent" : name, "Lit");
        m->DefineColor("_BaseColor", Color::white());
        m->DefineColor("_color", Color::white());
        m->DefineFloat("_Smoothness", smoothness);
        m->transparent = translucent;
        slot = std::move(m);
    }
    return slot;
}

std::shared_ptr<Mesh> ColouredPrimitive(PrimitiveType type, const Color& color) {
    static std::map<std::tuple<int, float, float, float, float>, std::shared_ptr<Mesh>> made;
    auto& m = made[{int(type), color.r, color.g, color.b, color.a}];
    if (!m) {
        // The primitive is copied before colouring, which leaves the engine's own mesh as it was.
        m = std::make_shared<Mesh>(*Mesh::Primitive(type));
        m->SetColors(std::vector<Color>(std::size_t(m->vertexCount()), color));
    }
    return m;
}

}  // namespace Scenes
