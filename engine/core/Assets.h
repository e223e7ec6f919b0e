#pragma once
// Data assets: C++ structs loaded from JSON under assets/, shared and read-only at play,
// and shared mutable assets (sockets) that scene builders hand to many components.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Fields.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {

class Assets {
public:
    /// The assets folder (BUSFARE_ASSETS in the environment overrides the built-in one).
    static std::filesystem::path root();
    static void SetRoot(std::filesystem::path root);

    /// Whole text of a file under assets/ ("locales/en/ui.json").
    static std::optional<std::string> ReadText(std::string_view relativePath);
    /// Parsed JSON of a file under assets/.
    static std::optional<Json> ReadJson(std::string_view relativePath);

    /// The data asset at assets/data/<path>.json, parsed once per world and read through its
    /// field list (a bad field keeps its default and is logged with the file's name and the
    /// field). A missing or unparsable file logs an error and gives nullptr, and is remembered
    /// so: asked again in the same world it gives nullptr without reading or logging again.
    template <HasFieldList T>
    static std::shared_ptr<const T> Load(std::string_view path);

    /// The one shared instance of `T` under `key` in this world, made on first use.
    template <class T>
    static std::shared_ptr<T> Shared(std::string_view key = "");

    /// Drops every cached asset of the current world.
    static void ClearCache();

private:
    /// The cached entry under `key`, or nullptr when there is none (an entry may hold nullptr:
    /// a load that failed).
    static const std::shared_ptr<void>* Cached(const std::string& key);
    static void Store(const std::string& key, std::shared_ptr<void> value);
};

template <HasFieldList T>
std::shared_ptr<const T> Assets::Load(std::string_view path) {
    std::string key = std::string(typeid(T).name()) + ":" + std::string(path);
    if (const auto* hit = Cached(key)) return std::static_pointer_cast<const T>(*hit);
    std::string file = "data/" + std::string(path) + ".json";
    auto json = ReadJson(file);
    if (!json) {
        Store(key, nullptr);
        return nullptr;
    }
    auto value = std::make_shared<T>();
    ReadFields(*json, *value, file);
    Store(key, value);
    return value;
}

template <class T>
std::shared_ptr<T> Assets::Shared(std::string_view key) {
    std::string k = std::string("shared:") + typeid(T).name() + ":" + std::string(key);
    if (const auto* hit = Cached(k)) return std::static_pointer_cast<T>(*hit);
    auto value = std::make_shared<T>();
    Store(k, value);
    return value;
}

}  // namespace engine
