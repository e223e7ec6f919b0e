#pragma once
// Which C++ type reads each data asset: a loader per folder under assets/data ("money"), or
// per file where one folder holds two kinds ("money/denominations"). The content check loads
// every file through it.

#include <functional>
#include <map>
#include <string>

namespace engine {

class AssetKinds {
public:
    /// Loads the asset at assets/data/<path>.json ("money/bill_5"); false when it did not load.
    /// Problems go to the log.
    using Loader = std::function<bool(const std::string& path)>;

    /// `key` is a folder ("money") or a file without its extension ("money/denominations").
    void Add(const std::string& key, std::string typeName, Loader loader);

    struct Kind {
        std::string typeName;
        Loader loader;
    };
    /// The kind of the asset at `path`: its own entry, else its folder's (nested folders
    /// look up to the first folder that has one); null when none.
    const Kind* Find(const std::string& path) const;

private:
    std::map<std::string, Kind> kinds_;
};

}  // namespace engine
