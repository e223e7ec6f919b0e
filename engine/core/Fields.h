#pragma once
// Field lists: a data asset or a scene-values type names its fields once,
//
//     template <class F> void Fields(F& f) {
//         f("ticketCost", ticketCost, engine::FieldRange(0, 1000));
//         f("stopNames", stopNames);
//         f("colour", colour, engine::kOptionalField);
//     }
//
// and one tolerant reader fills it from JSON: a field that is missing, of the wrong kind or out
// of its range keeps its default and logs one line naming the source file and the field; the
// other fields are still read. Nested types with a field list, vectors, enums (the number of one
// of the values their Enumerators list), numbers, strings, vectors of the math types, colours
// and string-keyed maps are understood; a bad element of a list or a bad member of a map drops
// that element alone.
//
// A value of a form of its own (an enum written by name, a curve) is read by a
// `bool JsonRead(const Json&, T&)` declared beside the type; false makes it a bad field. A type
// with checks across its fields adds `void AfterFields(FieldReader&)`, run once its fields are
// read, and reports what it drops or mends with FieldReader::Invalid; one that is of no use
// without all its fields returns `bool` instead, false making the whole value a bad field (an
// element of a list is left out).

#include <algorithm>
#include <cmath>
#include <concepts>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"

namespace engine {

/// The bounds and flags of one field.
struct FieldSpec {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    /// A missing optional field keeps its default quietly.
    bool optional = false;
};

/// A number field between `min` and `max` (both included).
constexpr FieldSpec FieldRange(double min, double max, bool optional = false) { return {min, max, optional}; }
/// A field the text may leave out.
inline constexpr FieldSpec kOptionalField{-std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::infinity(), true};

class FieldReader;

/// An enum read by number lists its enumerators beside its declaration, found by argument-
/// dependent lookup; a number that names none of them is a bad field:
///
///     constexpr std::array<Kind, 3> Enumerators(Kind) { return {Kind::None, Kind::Small, Kind::Big}; }
template <class T>
concept HasEnumerators = std::is_enum_v<T> && requires(T t) {
    { *std::begin(Enumerators(t)) } -> std::convertible_to<T>;
};

template <class T>
concept HasFieldList = requires(T& t, FieldReader& r) { t.Fields(r); };

/// Visits a field list and reads each field from a JSON object.
class FieldReader {
public:
    /// `source` names the text in messages (a file path); `path` is the object's own place in it.
    FieldReader(const Json& object, std::string_view source, std::string path = {})
        : object_(object), source_(source), path_(std::move(path)) {}

    template <class T>
    void operator()(const char* name, T& field, FieldSpec spec = {}) {
        const std::string at = Join(path_, name);
        if (!object_.is_object()) return;  // reported once by ReadFields
        auto it = object_.find(name);
        if (it == object_.end()) {
            if (!spec.optional) Report(at, "is missing", field, LogLevel::Warning);
            return;
        }
        T value = field;
        std::string why;
        if (Read(*it, value, spec, at, why))
            field = std::move(value);
        else
            Report(at, why, field, LogLevel::Error);
    }

    /// Logs a bad field found by a type's own checks (`name` below this reader's object); a
    /// field that is only ignored is worth a warning.
    void Invalid(const std::string& name, const std::string& why, LogLevel level = LogLevel::Error) {
        Log(level, Join(path_, name.c_str()) + "\" " + why);
    }

    /// How many lines this reader (and the readers of nested objects) logged.
    int issues() const { return issues_; }

    /// Reads one value of any understood type; false with `why` when it does not fit.
    template <class T>
    bool Read(const Json& j, T& out, const FieldSpec& spec, const std::string& at, std::string& why) {
        if constexpr (std::is_same_v<T, bool>) {
            return Check(JsonRead(j, out), why, "is not true or false");
        } else if constexpr (std::is_enum_v<T> && requires { JsonRead(j, out); }) {
            return Check(JsonRead(j, out), why, "is not one of its names");
        } else if constexpr (std::is_enum_v<T>) {
            static_assert(HasEnumerators<T>, "an enum read by number declares its Enumerators beside it");
            double d = 0;
            if (!ReadInteger(j, d, spec, why)) return false;
            // Compared as doubles: a number far outside the enum's type is never converted to it.
            for (T e : Enumerators(T{}))
                if (static_cast<double>(static_cast<std::underlying_type_t<T>>(e)) == d) {
                    out = e;
                    return true;
                }
            return Check(false, why, "names none of its values");
        } else if constexpr (std::is_integral_v<T>) {
            double d = 0;
            FieldSpec s = spec;
            s.min = std::max(s.min, static_cast<double>(std::numeric_limits<T>::lowest()));
            s.max = std::min(s.max, static_cast<double>(std::numeric_limits<T>::max()));
            if (!ReadInteger(j, d, s, why)) return false;
            out = static_cast<T>(d);
            return true;
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) return Check(false, why, "is not a number");
            const double d = j.get<double>();
            const double limit = static_cast<double>(std::numeric_limits<T>::max());
            if (!std::isfinite(d) || std::fabs(d) > limit) return Check(false, why, "is out of range");
            if (!InRange(d, spec, why)) return false;
            out = static_cast<T>(d);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            return Check(JsonRead(j, out), why, "is not a string");
        } else if constexpr (HasFieldList<T>) {
            if (!j.is_object()) return Check(false, why, "is not an object");
            FieldReader nested(j, source_, at);
            out.Fields(nested);
            bool usable = true;
            if constexpr (requires { { out.AfterFields(nested) } -> std::same_as<bool>; })
                usable = out.AfterFields(nested);
            else if constexpr (requires { out.AfterFields(nested); })
                out.AfterFields(nested);
            issues_ += nested.issues_;
            return Check(usable, why, "is incomplete");
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) return Check(false, why, "is not a list");
            T items;
            items.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                typename T::value_type item{};
                std::string itemWhy;
                const std::string itemAt = at + "[" + std::to_string(i) + "]";
                if (Read(j[i], item, spec, itemAt, itemWhy))
                    items.push_back(std::move(item));
                else
                    Log(LogLevel::Error, itemAt + "\" " + itemWhy + "; the element is left out");
            }
            out = std::move(items);
            return true;
        } else if constexpr (IsStringMap<T>::value) {
            if (!j.is_object()) return Check(false, why, "is not an object");
            T members;
            for (auto it = j.begin(); it != j.end(); ++it) {
                typename T::mapped_type member{};
                std::string memberWhy;
                const std::string memberAt = Join(at, it.key().c_str());
                if (Read(it.value(), member, spec, memberAt, memberWhy))
                    members.insert_or_assign(it.key(), std::move(member));
                else
                    Log(LogLevel::Error, memberAt + "\" " + memberWhy + "; the member is left out");
            }
            out = std::move(members);
            return true;
        } else {
            return Check(JsonRead(j, out), why, "is not of the field's kind");
        }
    }

private:
    template <class T>
    struct IsVector : std::false_type {};
    template <class U, class A>
    struct IsVector<std::vector<U, A>> : std::true_type {};
    template <class T>
    struct IsStringMap : std::false_type {};
    template <class V, class C, class A>
    struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};

    static std::string Join(const std::string& path, const char* name) {
        return path.empty() ? std::string(name) : path + "." + name;
    }
    static bool Check(bool ok, std::string& why, const char* text) {
        if (!ok) why = text;
        return ok;
    }
    static bool InRange(double d, const FieldSpec& spec, std::string& why) {
        if (d >= spec.min && d <= spec.max) return true;
        why = "is out of range";
        return false;
    }
    // An integer, also written with a fraction of zero ("2.0"), within the field's bounds.
    static bool ReadInteger(const Json& j, double& out, const FieldSpec& spec, std::string& why) {
        if (!j.is_number()) return Check(false, why, "is not a number");
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) return Check(false, why, "is not a whole number");
        if (!InRange(d, spec, why)) return false;
        out = d;
        return true;
    }

    template <class T>
    static std::string DefaultText(const T& v) {
        if constexpr (std::is_same_v<T, bool>)
            return v ? "true" : "false";
        else if constexpr (std::is_enum_v<T>)
            return std::to_string(static_cast<long long>(v));
        else if constexpr (std::is_arithmetic_v<T>)
            return Json(v).dump();
        else if constexpr (std::is_same_v<T, std::string>)
            return Json(v).dump();
        else
            return "its default";
    }

    template <class T>
    void Report(const std::string& at, const std::string& why, const T& kept, LogLevel level) {
        Log(level, at + "\" " + why + "; keeping " + DefaultText(kept));
    }
    void Log(LogLevel level, const std::string& tail) {
        ++issues_;
        Debug::Write(level, std::string(source_) + ": field \"" + tail);
    }

    const Json& object_;
    std::string_view source_;
    std::string path_;
    int issues_ = 0;
};

/// Reads `out`'s field list from `j`; logs each bad or missing field and returns their count.
/// A text that is not an object keeps every default and counts as one issue.
template <HasFieldList T>
int ReadFields(const Json& j, T& out, std::string_view source) {
    if (!j.is_object()) {
        Debug::LogError(std::string(source) + ": expected an object of fields; keeping every default");
        return 1;
    }
    FieldReader reader(j, source);
    out.Fields(reader);
    if constexpr (requires { out.AfterFields(reader); }) out.AfterFields(reader);
    return reader.issues();
}

}  // namespace engine
