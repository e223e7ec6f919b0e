/*
 * Stores a material's values in one map per value type and keeps the names it officially has in a
 * separate declared set. The Set methods write a value only; the Define methods also declare the
 * name, and HasProperty and to_json go by that declaration. Setters and keyword changes raise
 * version_, so a holder of an older number can tell that something was written. Loading fills
 * asset_ first, and AfterFields then replays it through the Define methods.
 */
#include "engine/geom/Material.h"

#include <charconv>
#include <stdexcept>

namespace engine {

Material::Material(std::string n, std::string s) : name(std::move(n)), shader(std::move(s)) {}

void Material::DefineColor(std::string_view p, const Color& v) {
    // The set holds names without their type, so a name declared here also satisfies HasProperty
    // for floats, textures and vectors. Declaring it again changes nothing but the value.
    declared_.emplace(p);
    SetColor(p, v);
}
void Material::DefineFloat(std::string_view p, float v) {
    declared_.emplace(p);
    SetFloat(p, v);
}
void Material::DefineTexture(std::string_view p, std::string t) {
    declared_.emplace(p);
    SetTexture(p, std::move(t));
}
void Material::DefineVector(std::string_view p, const Vector4& v) {
    declared_.emplace(p);
    SetVector(p, v);
}

// A value that was only set does not count: after SetFloat on an undeclared name, GetFloat returns
// the number but this stays false.
bool Material::HasProperty(std::string_view p) const { return declared_.find(p) != declared_.end(); }

namespace {
template <class M, class V>
void Put(M& map, std::string_view key, V&& value) {
    // Looks the key up as a view and builds a std::string only when a new entry is needed.
    auto it = map.find(key);
    if (it == map.end()) map.emplace(std::string(key), std::forward<V>(value));
    else it->second = std::forward<V>(value);
}
// Returns a copy, so the result stays valid when the map changes later. A missing key gives the
// fallback and adds no entry.
template <class M>
auto Get(const M& map, std::string_view key, typename M::mapped_type fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}
}  // namespace

void Material::SetColor(std::string_view p, const Color& v) {
    Put(colors_, p, v);
    // Rises even when the new value equals the old one, so a changed version means a write, not
    // necessarily a difference.
    ++version_;
}
Color Material::GetColor(std::string_view p) const { return Get(colors_, p, Color::clear()); }
void Material::SetFloat(std::string_view p, float v) {
    Put(floats_, p, v);
    ++version_;
}
float Material::GetFloat(std::string_view p) const { return Get(floats_, p, 0.f); }
void Material::SetTexture(std::string_view p, std::string t) {
    Put(textures_, p, std::move(t));
    ++version_;
}
std::string Material::GetTexture(std::string_view p) const { return Get(textures_, p, std::string()); }
void Material::SetVector(std::string_view p, const Vector4& v) {
    Put(vectors_, p, v);
    ++version_;
}
Vector4 Material::GetVector(std::string_view p) const { return Get(vectors_, p, Vector4(0.f)); }

const char* Material::mainColorProperty() const {
    if (HasProperty("_BaseColor")) return "_BaseColor";
    if (HasProperty("_Color")) return "_Color";
    // With neither name declared the result is still a usable key, never null.
    return "_BaseColor";
}

const char* Material::mainTextureProperty() const {
    if (HasProperty("_BaseMap")) return "_BaseMap";
    if (HasProperty("_MainTex")) return "_MainTex";
    return "_BaseMap";
}

Color Material::emissionColor() const {
    // A stored emission colour has no effect while the keyword is off.
    return IsKeywordEnabled("_EMISSION") ? GetColor("_EmissionColor") : Color::black();
}

void Material::EnableKeyword(std::string_view k) {
    keywords_.emplace(k);
    ++version_;
}
void Material::DisableKeyword(std::string_view k) {
    auto it = keywords_.find(k);
    if (it != keywords_.end()) keywords_.erase(it);
    ++version_;
}
bool Material::IsKeywordEnabled(std::string_view k) const { return keywords_.find(k) != keywords_.end(); }

int Material::renderQueue() const {
    // A negative value means automatic, where the transparent flag picks 3000 or 2000. Any
    // explicit value from 0 up wins over the flag.
    if (renderQueue_ >= 0) return renderQueue_;
    return transparent ? RenderQueue::Transparent : RenderQueue::Geometry;
}

// Leaves name and shader as they are. The queue is copied in its raw form, so an automatic one
// stays automatic, and version_ is raised, not copied, so that it keeps moving forward for this
// material.
void Material::CopyPropertiesFrom(const Material& o) {
    colors_ = o.colors_;
    floats_ = o.floats_;
    textures_ = o.textures_;
    vectors_ = o.vectors_;
    declared_ = o.declared_;
    keywords_ = o.keywords_;
    renderQueue_ = o.renderQueue_;
    transparent = o.transparent;
    ++version_;
}

// ---- JSON --------------------------------------------------------------------------------

std::optional<Color> ColorFromJson(const Json& j) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!JsonRead(j[i], c[i])) return std::nullopt;
        }
        return Color(c[0], c[1], c[2], c[3]);
    }
    if (j.is_object()) {
        // The form the save and data helpers write: {"r", "g", "b", "a"} (a defaults to 1).
        float c[4] = {0, 0, 0, 1};
        const char* names[4] = {"r", "g", "b", "a"};
        for (int i = 0; i < 4; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) {
                // Red, green and blue are required; a missing alpha keeps its default of 1.
                if (i < 3) return std::nullopt;
                continue;
            }
            if (!JsonRead(*it, c[i])) return std::nullopt;
        }
        return Color(c[0], c[1], c[2], c[3]);
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // Accepts "#" with 6 or 8 hex digits. "#FF8000" gives 1, 128/255 (about 0.502) and 0, with
        // alpha left at 1.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            unsigned v = 0;
            const char* first = s.data() + 1 + i * 2;
            auto r = std::from_chars(first, first + 2, v, 16);
            // The pointer check rejects pairs such as "1G", where parsing stops after one valid
            // digit without reporting an error.
            if (r.ec != std::errc() || r.ptr != first + 2) return std::nullopt;
            c[i] = static_cast<float>(v) / 255.f;
        }
        return Color(c[0], c[1], c[2], c[3]);
    }
    return std::nullopt;
}

bool JsonRead(const Json& j, MaterialColor& out) {
    auto c = ColorFromJson(j);
    if (!c) return false;
    out.value = *c;
    return true;
}

bool JsonRead(const Json& j, MaterialVector& out) {
    // Two to four numbers are accepted and the rest stay 0, so [1, 2] becomes (1, 2, 0, 0). The
    // output is written only once all of them have been read.
    if (!j.is_array() || j.size() < 2 || j.size() > 4) return false;
    Vector4 v(0.f);
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!JsonRead(j[i], v[static_cast<int>(i)])) return false;
    out.value = v;
    return true;
}

// Going through Define makes each loaded property a declared one, so it is saved again later.
void Material::AfterFields(FieldReader&) {
    for (auto& [k, c] : asset_.colors) DefineColor(k, c.value);
    for (auto& [k, f] : asset_.floats) DefineFloat(k, f);
    for (auto& [k, t] : asset_.textures) DefineTexture(k, t);
    for (auto& [k, v] : asset_.vectors) DefineVector(k, v.value);
    for (auto& k : asset_.keywords) EnableKeyword(k);
    // Drops the parsed copy, so a second call would not apply the same values again.
    asset_ = {};
}

namespace {
Json ColorToJson(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
}  // namespace

void to_json(Json& j, const Material& m) {
    j = Json::object();
    j["name"] = m.name;
    j["shader"] = m.shader;
    j["transparent"] = m.transparent;
    Json colors = Json::object(), floats = Json::object(), textures = Json::object(), vectors = Json::object();
    // Values that were set but never declared are left out of the saved form, here and in the
    // three maps below.
    for (auto& [k, c] : m.colors()) if (m.HasProperty(k)) colors[k] = ColorToJson(c);
    for (auto& [k, f] : m.floats()) if (m.HasProperty(k)) floats[k] = f;
    for (auto& [k, t] : m.textures()) if (m.HasProperty(k)) textures[k] = t;
    for (auto& [k, v] : m.vectors()) if (m.HasProperty(k)) vectors[k] = Json::array({v.x, v.y, v.z, v.w});
    j["colors"] = colors;
    j["floats"] = floats;
    j["textures"] = textures;
    j["vectors"] = vectors;
    j["keywords"] = Json::array();
    for (auto& k : m.shaderKeywords()) j["keywords"].push_back(k);
    // Writes the resolved number: an automatic opaque material is saved as 2000, not as a negative
    // value.
    j["renderQueue"] = m.renderQueue();
}

}  // namespace engine
