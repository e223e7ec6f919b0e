#pragma once
// Text resources by name: "names/male" is assets/text/names/male.txt, returned whole and as
// written (line ends included); the user splits it as it needs.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class TextResources {
public:
    /// The text of the resource `name`; nothing, with an error logged, when it is missing or
    /// the name is not a plain relative name.
    static std::optional<std::string> Load(std::string_view name);
};

}  // namespace engine
