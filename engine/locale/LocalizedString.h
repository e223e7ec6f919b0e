#pragma once
// A reference to one entry of a string table: the text it gives is that of the selected locale
// (falling back to the default locale), looked up each time, so a label showing it follows
// locale changes. An empty reference gives "".

#include <string>

namespace engine {

struct LocalizedString {
    std::string table;
    std::string key;

    bool IsEmpty() const { return table.empty() || key.empty(); }
    explicit operator bool() const { return !IsEmpty(); }
    bool operator==(const LocalizedString&) const = default;

    /// The entry's text now; "" for an empty reference or an entry no locale has.
    std::string GetLocalizedString() const;
};

}  // namespace engine
