#pragma once
// How much a dialogue phrase tag matters when passengers pick what to say (set in the scene).

#include <string>

namespace Localization {

struct PhrasePriority {
    std::string Tag;
    int Priority = 0;
};

}  // namespace Localization
