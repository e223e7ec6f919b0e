/*
 * Maps asset paths to loaders, with the most specific entry winning; adding a key again replaces
 * its entry.
 */
#include "engine/scene/AssetKinds.h"

namespace engine {

void AssetKinds::Add(const std::string& key, std::string typeName, Loader loader) {
    kinds_[key] = Kind{std::move(typeName), std::move(loader)};
}

const AssetKinds::Kind* AssetKinds::Find(const std::string& path) const {
    // "money/bill_5" is tried whole, then as "money"; with no slash left, the search ends.
    for (std::string key = path;;) {
        if (auto it = kinds_.find(key); it != kinds_.end()) return &it->second;
        const auto slash = key.rfind('/');
        if (slash == std::string::npos) return nullptr;
        key.resize(slash);
    }
}

}  // namespace engine
