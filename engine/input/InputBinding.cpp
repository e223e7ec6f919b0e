/*
 * Looks a group up in a ';'-separated list by comparing whole entries: "Keyboard" does not match
 * "Keyboard&Mouse", and an empty group matches nothing.
 */
#include "engine/input/InputBinding.h"

namespace engine {

bool InputBinding::InGroup(std::string_view group) const {
    if (group.empty()) return false;
    std::string_view rest = groups;
    while (!rest.empty()) {
        const size_t semi = rest.find(';');
        const std::string_view one = rest.substr(0, semi);
        if (one == group) return true;
        if (semi == std::string_view::npos) break;
        rest = rest.substr(semi + 1);
    }
    return false;
}

}  // namespace engine
