#pragma once
// A language the game's texts come in, named by its code ("en", "zh-Hant").

#include <string>

#include "engine/core/Fields.h"

namespace engine {

struct Locale {
    /// Code as the string tables' folders are named (assets/locales/<code>/).
    std::string code;
    /// Name in English ("Japanese").
    std::string name;
    /// Name in the language itself ("日本語"), for a language picker.
    std::string nativeName;

    bool operator==(const Locale&) const = default;

    template <class F>
    void Fields(F& f) {
        f("code", code);
        f("name", name, kOptionalField);
        f("nativeName", nativeName, kOptionalField);
    }
};

}  // namespace engine
