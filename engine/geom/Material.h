#pragma once
// Surface description a renderer draws with: a shader name and named colour, float, texture and
// vector parameters, shader keywords and a render queue.
//
// A material has the properties its asset (or code, through the Define* calls) declares; that is
// what HasProperty answers. Set* on an undeclared name still stores the value, like the usual
// engine, but does not declare it. Materials are shared by std::shared_ptr; assets loaded with
// engine::Assets::Load<Material>("materials/<name>") are read-only and renderers copy them before
// any change (see Renderer::material()).
//
// Asset form (assets/data/materials/<name>.json), every member optional:
//   {"name": "Bus", "shader": "Lit", "colors": {"_BaseColor": [1, 1, 1, 1]},
//    "floats": {"_Smoothness": 0.5}, "textures": {"_BaseMap": "textures/bus"},
//    "vectors": {"_Tiling": [1, 1, 0, 0]}, "keywords": ["_EMISSION"],
//    "renderQueue": 2000, "transparent": false}
// A colour is [r, g, b] or [r, g, b, a] in 0..1, {"r", "g", "b", "a"}, or "#RRGGBB" / "#RRGGBBAA";
// a vector is [x, y], [x, y, z] or [x, y, z, w]; the render queue is 0..5000. A bad member is
// logged with the file and left out; the rest of the material still loads.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/geom/GeomTypes.h"

namespace engine {

/// A colour in a material asset's forms (above).
struct MaterialColor {
    Color value;
};
bool JsonRead(const Json& j, MaterialColor& out);
/// A vector in a material asset's form, [x, y(, z(, w))]; the missing parts are 0.
struct MaterialVector {
    Vector4 value{0.f};
};
bool JsonRead(const Json& j, MaterialVector& out);

class Material {
public:
    Material() = default;
    explicit Material(std::string name, std::string shader = "Lit");
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    /// Shown in logs; a per-renderer copy is named "<name> (Instance)".
    std::string name;
    /// Name of the shader program the renderer picks (e.g. "Lit", "Unlit", "Particles").
    std::string shader = "Lit";
    /// Drawn in the transparent pass with alpha blending (main colour alpha), after opaque ones.
    bool transparent = false;

    // Declaration: the properties the material has.
    void DefineColor(std::string_view property, const Color& value);
    void DefineFloat(std::string_view property, float value);
    void DefineTexture(std::string_view property, std::string texture);
    void DefineVector(std::string_view property, const Vector4& value);
    /// True when the material declares `property` (of any kind). Exact, case-sensitive name.
    bool HasProperty(std::string_view property) const;

    // Values by name. A Get of a name without a value gives the default (clear colour, 0, "", zero).
    void SetColor(std::string_view property, const Color& value);
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
    int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
    /// Textures are named by their asset path; "" means none.
    void SetTexture(std::string_view property, std::string texture);
    std::string GetTexture(std::string_view property) const;
    void SetVector(std::string_view property, const Vector4& value);
    Vector4 GetVector(std::string_view property) const;

    /// The main colour: "_BaseColor" when declared, else "_Color" when declared, else "_BaseColor".
    Color color() const { return GetColor(mainColorProperty()); }
    void SetColor(const Color& c) { SetColor(mainColorProperty(), c); }
    const char* mainColorProperty() const;
    /// The main texture: "_BaseMap" when declared, else "_MainTex" when declared, else "_BaseMap".
    std::string mainTexture() const { return GetTexture(mainTextureProperty()); }
    void SetMainTexture(std::string texture) { SetTexture(mainTextureProperty(), std::move(texture)); }
    const char* mainTextureProperty() const;

    /// "_EmissionColor" when the "_EMISSION" keyword is on, black otherwise.
    Color emissionColor() const;

    // Shader keywords.
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::set<std::string, std::less<>>& shaderKeywords() const { return keywords_; }

    /// Draw order band; the material's own value, or the shader's default (Geometry, or
    /// Transparent for a transparent material) when not set (-1).
    int renderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    /// Takes over every property, value and keyword of `other` (name and shader stay).
    void CopyPropertiesFrom(const Material& other);

    /// Bumped on every change, for renderers that cache uploads.
    unsigned long version() const { return version_; }

    /// The asset form (above), read by Assets::Load<Material>.
    template <class F>
    void Fields(F& f) {
        f("name", name, kOptionalField);
        f("shader", shader, kOptionalField);
        f("transparent", transparent, kOptionalField);
        f("renderQueue", renderQueue_, FieldRange(0, 5000, true));
        f("colors", asset_.colors, kOptionalField);
        f("floats", asset_.floats, kOptionalField);
        f("textures", asset_.textures, kOptionalField);
        f("vectors", asset_.vectors, kOptionalField);
        f("keywords", asset_.keywords, kOptionalField);
    }
    /// Declares what the asset's tables hold.
    void AfterFields(FieldReader& reader);

    // Read-only views for the renderer and tools.
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, std::string, std::less<>>& textures() const { return textures_; }
    const std::map<std::string, Vector4, std::less<>>& vectors() const { return vectors_; }

private:
    // The asset's tables while it is read; AfterFields declares them and empties these.
    struct AssetTables {
        std::map<std::string, MaterialColor> colors;
        std::map<std::string, float> floats;
        std::map<std::string, std::string> textures;
        std::map<std::string, MaterialVector> vectors;
        std::vector<std::string> keywords;
    };
    AssetTables asset_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::string, std::less<>> textures_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::set<std::string, std::less<>> declared_;
    std::set<std::string, std::less<>> keywords_;
    int renderQueue_ = -1;
    unsigned long version_ = 0;
};

/// Writes a material in the asset form.
void to_json(Json& j, const Material& m);
/// Parses a colour written as [r, g, b(, a)], {"r", "g", "b"(, "a")} or "#RRGGBB(AA)"; nothing when
/// malformed.
std::optional<Color> ColorFromJson(const Json& j);

}  // namespace engine
