/*
 * Keeps a mutex-guarded table from type name to factory and builds state behaviours from it; also
 * matches animator state names with or without a layer prefix.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <mutex>
#include <unordered_map>

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Built on first call, so a static initialiser in another file can register. Callers hold
// RegistryMutex() while using the map.
std::unordered_map<std::string, StateMachineBehaviours::Factory>& Registry() {
    static std::unordered_map<std::string, StateMachineBehaviours::Factory> r;
    return r;
}
std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

bool AnimatorStateInfo::IsName(std::string_view n) const {
    if (name.empty() || n.empty()) return false;
    if (n == name) return true;
    // With name "Run", both "Run" and "Base Layer.Run" match: the latter is 11 + 3 characters.
    constexpr std::string_view prefix = "Base Layer.";
    return n.size() == prefix.size() + name.size() && n.substr(0, prefix.size()) == prefix &&
           n.substr(prefix.size()) == name;
}

void StateMachineBehaviours::Register(const std::string& type, Factory factory) {
    std::lock_guard lock(RegistryMutex());
    Registry()[type] = std::move(factory);
}

bool StateMachineBehaviours::Has(const std::string& type) {
    std::lock_guard lock(RegistryMutex());
    return Registry().count(type) > 0;
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviours::Create(const std::string& type) {
    // Copied out and run after the lock is released, so a factory that itself registers or creates
    // behaviours does not deadlock.
    Factory f;
    {
        std::lock_guard lock(RegistryMutex());
        auto it = Registry().find(type);
        if (it != Registry().end()) f = it->second;
    }
    if (!f) {
        Debug::LogError("No state behaviour of type '" + type + "' is registered");
        return nullptr;
    }
    return f();
}

}  // namespace engine
