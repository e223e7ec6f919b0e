#pragma once
// Text of numbers, durations and composite formats, written the way the managed runtime the
// game's texts were authored for writes them (invariant culture: '.' and ',' separators), so
// every label is formatted one way.
//
//   ToString(12.5f) == "12.5", ToString(40.f) == "40", ToString(0.1f) == "0.1"   (shortest round trip)
//   Format("{0}/{1}", 3, 4) == "3/4"
//   Format("{0:D1}:{1:D2}:{2:D2}", 1, 2, 5) == "1:02:05"
//   ToString(2.5f, "0") == "3"   (custom formats round half away from zero)
//   ToString(2.5f, "F0") == "2"  (standard formats round the exact value, ties to even)
//
// Standard numeric formats: D[n] (integers), F[n], N[n], G[n], R, each letter in either case.
// Custom numeric formats: 0 # . , % ‰ \ 'x' "x" and up to three ';' sections. Custom formats
// work on 15 significant digits of a double (7 of a float) and then round half away from zero;
// standard formats round the exact binary value with ties to even. Scientific (E) formats are
// not supported. A format the helper cannot read logs an error and gives the default text.
//
// Durations (TimeSpan): "c" / "t" / "T" ([-][d.]hh:mm:ss[.fffffff]), "g" ([-][d:]h:mm:ss[.FFFFFFF]),
// "G" ([-]d:hh:mm:ss.fffffff), and custom d..dddddddd h hh m mm s ss f..fffffff F..FFFFFFF with
// literals quoted or escaped ("mm\\:ss"); a one-letter custom format is written "%m".

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/TimeSpan.h"

namespace engine {

// ---- single values ----------------------------------------------------------------------

/// Shortest text that reads back to the same float ("12.5", "40", "0.1", "1E+09", "-0", "NaN").
std::string ToString(float v);
/// Shortest text that reads back to the same double ("0.1", "1E+17").
std::string ToString(double v);
std::string ToString(std::int64_t v);
std::string ToString(std::uint64_t v);
/// "True" or "False".
std::string ToString(bool v);

/// With a standard or custom numeric format (see the header note); "" is the default text.
std::string ToString(float v, std::string_view format);
std::string ToString(double v, std::string_view format);
std::string ToString(std::int64_t v, std::string_view format);
std::string ToString(std::uint64_t v, std::string_view format);

namespace detail {
template <class T>
concept OtherSigned = std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, std::int64_t> &&
                      !std::is_same_v<T, char>;
template <class T>
concept OtherUnsigned = std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, std::uint64_t> &&
                        !std::is_same_v<T, bool> && !std::is_same_v<T, char>;
}  // namespace detail

/// Every other integer type formats as the 64-bit one of its signedness.
template <detail::OtherSigned T>
std::string ToString(T v) { return ToString(static_cast<std::int64_t>(v)); }
template <detail::OtherUnsigned T>
std::string ToString(T v) { return ToString(static_cast<std::uint64_t>(v)); }
template <detail::OtherSigned T>
std::string ToString(T v, std::string_view format) { return ToString(static_cast<std::int64_t>(v), format); }
template <detail::OtherUnsigned T>
std::string ToString(T v, std::string_view format) { return ToString(static_cast<std::uint64_t>(v), format); }

/// A duration; "" or "c" is the constant form "hh:mm:ss" ("1.02:03:04.5000000" with days and ticks).
std::string ToString(const TimeSpan& t, std::string_view format = "");

// ---- composite formats ------------------------------------------------------------------

/// One argument of a composite format, kept with its own type so each formats as its type does.
class FormatArg {
public:
    using Value = std::variant<std::int64_t, std::uint64_t, float, double, bool, std::string, TimeSpan>;

    template <class T>
        requires(std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    FormatArg(T v) : value_(static_cast<std::int64_t>(v)) {}
    template <class T>
        requires(std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>)
    FormatArg(T v) : value_(static_cast<std::uint64_t>(v)) {}
    FormatArg(float v) : value_(v) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(bool v) : value_(v) {}
    FormatArg(char c) : value_(std::string(1, c)) {}
    FormatArg(const char* s) : value_(std::string(s ? s : "")) {}
    FormatArg(std::string_view s) : value_(std::string(s)) {}
    FormatArg(const std::string& s) : value_(s) {}
    FormatArg(std::string&& s) : value_(std::move(s)) {}
    FormatArg(const TimeSpan& t) : value_(t) {}

    /// The argument's text with a format string ("" for its default text; strings and booleans
    /// ignore it).
    std::string ToText(std::string_view format) const;
    const Value& value() const { return value_; }

private:
    Value value_;
};

/// Fills a composite format: "{index[,alignment][:format]}" items, "{{" and "}}" for braces.
/// An item that is malformed or names a missing argument logs an error and stays as written.
std::string FormatList(std::string_view composite, std::span<const FormatArg> args);

template <class... A>
std::string Format(std::string_view composite, const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};  // trailing entry keeps the array non-empty
    return FormatList(composite, std::span<const FormatArg>(list, sizeof...(A)));
}

}  // namespace engine
