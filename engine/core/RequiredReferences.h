#pragma once
// What a component says it cannot work without: each field it names and whether the scene
// set it. Components list theirs in Component::DeclareRequiredReferences; the content check
// reports every one left unset.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class RequiredReferences {
public:
    void Need(const char* field, bool isSet) {
        if (!isSet) unset_.emplace_back(field);
    }
    template <class T>
    void Need(const char* field, const Ref<T>& ref) { Need(field, static_cast<bool>(ref)); }
    template <class T>
    void Need(const char* field, const T* ptr) { Need(field, ptr != nullptr); }
    template <class T>
    void Need(const char* field, const std::shared_ptr<T>& ptr) { Need(field, ptr != nullptr); }

    /// The fields named so far that were not set, in declaration order.
    const std::vector<std::string>& unset() const { return unset_; }

private:
    std::vector<std::string> unset_;
};

}  // namespace engine
