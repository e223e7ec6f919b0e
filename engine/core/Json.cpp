/*
 * Guards the JSON parser with cheap checks on the raw text, and turns its exceptions into an empty
 * result with an optional message.
 */
#include "engine/core/Json.h"

namespace engine {

int JsonDepth(std::string_view text) {
    int depth = 0, maxDepth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets inside a string don't count, and an escaped quote doesn't end the string:
        // {"a":[1]} has depth 2, while "[[" in quotes has depth 0.
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') maxDepth = std::max(maxDepth, ++depth);
        else if (c == ']' || c == '}') --depth;
    }
    return maxDepth;
}

std::optional<Json> ParseJson(std::string_view text, std::string* error, JsonLimits limits) {
    auto fail = [&](std::string why) -> std::optional<Json> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Size goes first, because the depth scan reads the whole text. Both limits are inclusive:
    // depth 64 passes a limit of 64, and 65 fails.
    if (text.size() > limits.maxBytes) return fail("text too large");
    if (JsonDepth(text) > limits.maxDepth) return fail("nesting too deep");
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

}  // namespace engine
