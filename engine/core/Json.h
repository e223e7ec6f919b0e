#pragma once
// JSON parsing for text that comes from outside (files, remote values): size and nesting
// are capped before the parser sees the text, and errors come back as empty results.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

struct JsonLimits {
    std::size_t maxBytes = 16u << 20;
    int maxDepth = 64;
};

/// Parses `text`; on any error returns nothing and, when `error` is given, says why.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr, JsonLimits limits = {});

/// Nesting depth of arrays and objects in `text`, strings skipped.
int JsonDepth(std::string_view text);

}  // namespace engine
