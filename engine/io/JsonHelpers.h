#pragma once
// JSON forms of the values the game stores (save file, preferences, data assets):
// writers that give one fixed form, readers that check the type of what outside text holds
// and say false instead of throwing, and nlohmann conversions (to_json/from_json) for the
// vector, quaternion and colour types.
//
//   vector      {"x": 1, "y": 2, "z": 3}        quaternion {"x", "y", "z", "w"}
//   colour      {"r", "g", "b", "a"}             character  its code (65), or "A" when read
//   map         {"keys": [...], "values": [...]} (parallel arrays)
//
// Floats are written in the shortest form that reads back to the same float.

#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Math.h"

namespace engine {

/// JSON that keeps its members in insertion order (written records keep their field order).
using OrderedJson = nlohmann::ordered_json;

/// The number a float is written as: the double nearest to its shortest round-trip decimal,
/// so 0.1f is written "0.1". JSON has no NaN or infinity: such a value is written as 0 and an
/// error is logged.
double JsonNumberOf(float v);

// ---- writers -------------------------------------------------------------------------------

inline OrderedJson ToJson(int v) { return v; }
inline OrderedJson ToJson(bool v) { return v; }
inline OrderedJson ToJson(float v) { return JsonNumberOf(v); }
inline OrderedJson ToJson(const std::string& v) { return v; }
/// A single character (a grade letter) is written as its character code.
inline OrderedJson ToJson(char v) { return static_cast<int>(static_cast<unsigned char>(v)); }
OrderedJson ToJson(const Vector2& v);
OrderedJson ToJson(const Vector3& v);
OrderedJson ToJson(const Vector4& v);
OrderedJson ToJson(const Quaternion& q);
OrderedJson ToJson(const Color& c);

/// A JSON array of the elements' forms.
template <class T>
OrderedJson ToJsonArray(const std::vector<T>& items) {
    OrderedJson a = OrderedJson::array();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const T value = items[i];  // also for std::vector<bool>
        a.push_back(ToJson(value));
    }
    return a;
}

/// The "keys"/"values" form of a map.
OrderedJson KeysValuesJson(OrderedJson keys, OrderedJson values);

/// The two arrays of a "keys"/"values" map. A member that is absent reads as an empty
/// array; false when `j` is not an object or a member present is not an array.
bool KeysValuesArrays(const Json& j, const Json*& keys, const Json*& values);

namespace detail {
/// Copies a flat object of numbers into another JSON type (json or ordered_json).
template <class J>
void AssignFlat(J& j, const OrderedJson& o) {
    if constexpr (std::is_same_v<J, OrderedJson>) {
        j = o;
    } else {
        J out = J::object();
        for (auto it = o.begin(); it != o.end(); ++it) out[it.key()] = it.value().template get<double>();
        j = std::move(out);
    }
}

template <class T, class J>
void FromJsonOrThrow(const J& j, T& out, const char* expected) {
    if (!JsonRead(j, out)) throw std::invalid_argument(std::string("expected ") + expected + ", got " + j.dump());
}
}  // namespace detail

}  // namespace engine

// nlohmann conversions, so that data assets can hold these types directly.
namespace nlohmann {

#define BUSFARE_JSON_SERIALIZER(Type, expected)                                  \
    template <>                                                                  \
    struct adl_serializer<Type> {                                                \
        template <class J>                                                       \
        static void to_json(J& j, const Type& v) {                               \
            engine::detail::AssignFlat(j, engine::ToJson(v));                    \
        }                                                                        \
        template <class J>                                                       \
        static void from_json(const J& j, Type& v) {                             \
            engine::detail::FromJsonOrThrow(j, v, expected);                     \
        }                                                                        \
    };

BUSFARE_JSON_SERIALIZER(glm::vec2, "a vector {x, y}")
BUSFARE_JSON_SERIALIZER(glm::vec3, "a vector {x, y, z}")
BUSFARE_JSON_SERIALIZER(glm::vec4, "a vector {x, y, z, w}")
BUSFARE_JSON_SERIALIZER(glm::quat, "a quaternion {x, y, z, w}")
BUSFARE_JSON_SERIALIZER(engine::Color, "a colour {r, g, b, a}")

#undef BUSFARE_JSON_SERIALIZER

}  // namespace nlohmann
