#pragma once
// Scene tests draw their crowds from the global generator; BUSFARE_TEST_SEED runs the same
// scenes with other crowds (to hunt a fault that one seed hides).

#include <cstdlib>
#include <optional>

namespace testing_support {

inline std::optional<unsigned> SeedFromEnvironment() {
    const char* s = std::getenv("BUSFARE_TEST_SEED");
    if (!s || !*s) return std::nullopt;
    return static_cast<unsigned>(std::strtoul(s, nullptr, 10));
}

}  // namespace testing_support
