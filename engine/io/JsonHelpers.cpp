/*
 * Turns floats, vectors, quaternions and colours into JSON with a fixed member order, and builds
 * and takes apart the keys/values form of a map. The ToJson overloads here go through Floats,
 * which passes each component to JsonNumberOf, so rounding and the handling of non-finite values
 * sit in one place.
 */
#include "engine/io/JsonHelpers.h"

#include <charconv>

#include "engine/core/Log.h"

namespace engine {

double JsonNumberOf(float v) {
    if (!std::isfinite(v)) {
        Debug::LogError("A value that is not a finite number (" + std::to_string(v) + ") was written as 0");
        return 0.0;
    }
    // The shortest decimal of the float, read as a double, is what a reader parses back;
    // take it only when it really turns into the same float again.
    char buf[64];
    // 0.1f gives "0.1", which parses to the double 0.1; a plain cast would be written as
    // 0.10000000149011612.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0.0;
    if (res.ec == std::errc()) {
        auto back = std::from_chars(buf, res.ptr, d);
        if (back.ec == std::errc() && static_cast<float>(d) == v) return d;
    }
    return static_cast<double>(v);
}

namespace {
// Pairs names with values by position. Both lists must be equally long, as only the end of names
// stops the loop.
OrderedJson Floats(std::initializer_list<const char*> names, std::initializer_list<float> values) {
    OrderedJson j = OrderedJson::object();
    auto v = values.begin();
    for (const char* name : names) j[name] = JsonNumberOf(*v++);
    return j;
}
}  // namespace

OrderedJson ToJson(const Vector2& v) { return Floats({"x", "y"}, {v.x, v.y}); }
OrderedJson ToJson(const Vector3& v) { return Floats({"x", "y", "z"}, {v.x, v.y, v.z}); }
OrderedJson ToJson(const Vector4& v) { return Floats({"x", "y", "z", "w"}, {v.x, v.y, v.z, v.w}); }
OrderedJson ToJson(const Quaternion& q) { return Floats({"x", "y", "z", "w"}, {q.x, q.y, q.z, q.w}); }
OrderedJson ToJson(const Color& c) { return Floats({"r", "g", "b", "a"}, {c.r, c.g, c.b, c.a}); }

OrderedJson KeysValuesJson(OrderedJson keys, OrderedJson values) {
    OrderedJson j = OrderedJson::object();
    j["keys"] = std::move(keys);
    j["values"] = std::move(values);
    return j;
}

bool KeysValuesArrays(const Json& j, const Json*& keys, const Json*& values) {
    // Static, because the caller still holds a pointer to it after the return.
    static const Json empty = Json::array();
    if (!j.is_object()) return false;
    auto k = j.find("keys");
    auto v = j.find("values");
    // Both members are checked before either output is set, so on false the caller's pointers are
    // unchanged.
    if ((k != j.end() && !k->is_array()) || (v != j.end() && !v->is_array())) return false;
    keys = k != j.end() ? &*k : &empty;
    values = v != j.end() ? &*v : &empty;
    return true;
}

}  // namespace engine
