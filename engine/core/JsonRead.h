#pragma once
// Readers of JSON values that outside text holds: each checks the kind of the value, says false
// instead of throwing, and leaves its output as it was when the value does not fit (a number
// out of the target's range does not fit).
//
//   vector      {"x": 1, "y": 2, "z": 3}        quaternion {"x", "y", "z", "w"}
//   colour      {"r", "g", "b", "a"}             character  its code (65), or "A"

#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace engine {

// ---- readers -------------------------------------------------------------------------------
// Each returns true and sets `out` when `j` holds a value of that kind; otherwise it returns
// false and leaves `out` as it was.

template <class J>
bool JsonRead(const J& j, int& out) {
    if (j.is_number_unsigned()) {
        auto v = j.template get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.template get<std::int64_t>();
        if (v < INT_MIN || v > INT_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

template <class J>
bool JsonRead(const J& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.template get<double>();
    // Below this a double rounds to a finite float (FLT_MAX plus half its last step).
    const double limit = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
    if (!std::isfinite(d) || std::fabs(d) >= limit) return false;
    out = static_cast<float>(d);
    return true;
}

template <class J>
bool JsonRead(const J& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.template get<bool>();
    return true;
}

template <class J>
bool JsonRead(const J& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.template get<std::string>();
    return true;
}

/// A character: its code (0-255), or a string of exactly one byte.
template <class J>
bool JsonRead(const J& j, char& out) {
    int code = 0;
    if (JsonRead(j, code)) {
        if (code < 0 || code > 255) return false;
        out = static_cast<char>(static_cast<unsigned char>(code));
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.template get_ref<const std::string&>();
        if (s.size() != 1) return false;
        out = s[0];
        return true;
    }
    return false;
}

namespace detail {
/// Reads the named float members of an object, all or none.
template <class J>
bool ReadFloats(const J& j, std::initializer_list<const char*> names, float* out) {
    if (!j.is_object()) return false;
    float tmp[4];
    std::size_t i = 0;
    for (const char* name : names) {
        auto it = j.find(name);
        if (it == j.end() || !JsonRead(*it, tmp[i])) return false;
        ++i;
    }
    for (std::size_t k = 0; k < i; ++k) out[k] = tmp[k];
    return true;
}
}  // namespace detail

template <class J>
bool JsonRead(const J& j, Vector2& out) {
    float f[2];
    if (!detail::ReadFloats(j, {"x", "y"}, f)) return false;
    out = Vector2(f[0], f[1]);
    return true;
}
template <class J>
bool JsonRead(const J& j, Vector3& out) {
    float f[3];
    if (!detail::ReadFloats(j, {"x", "y", "z"}, f)) return false;
    out = Vector3(f[0], f[1], f[2]);
    return true;
}
template <class J>
bool JsonRead(const J& j, Vector4& out) {
    float f[4];
    if (!detail::ReadFloats(j, {"x", "y", "z", "w"}, f)) return false;
    out = Vector4(f[0], f[1], f[2], f[3]);
    return true;
}
template <class J>
bool JsonRead(const J& j, Quaternion& out) {
    float f[4];
    if (!detail::ReadFloats(j, {"x", "y", "z", "w"}, f)) return false;
    out = Quaternion(f[3], f[0], f[1], f[2]);  // glm takes w first
    return true;
}
template <class J>
bool JsonRead(const J& j, Color& out) {
    float f[4];
    if (!detail::ReadFloats(j, {"r", "g", "b", "a"}, f)) return false;
    out = Color(f[0], f[1], f[2], f[3]);
    return true;
}

}  // namespace engine
