/*
 * Finds references that components declare as required but that are not set, and reports each as
 * one line of text. FindUnsetReferences starts at the root objects of the current World; Walk asks
 * the components of each object for their unset fields and then descends into the children, so a
 * parent's lines come before its children's.
 */
#include "engine/scene/ReferenceCheck.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

// Climbs from the object to its root, putting each parent's name in front.
std::string ObjectPath(const GameObject& go) {
    std::string path = go.name();
    for (Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

std::string ComponentTypeName(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer that the caller owns, hence std::free as the
    // deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw name is used so the report still has something to show.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Cuts after the last "::", so "game_side::Door" becomes "Door".
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

namespace {
void Walk(const GameObject& go, const std::string& where, std::vector<std::string>& out) {
    for (const auto& c : go.components()) {
        RequiredReferences refs;
        c->DeclareRequiredReferences(refs);
        for (const std::string& field : refs.unset())
            out.push_back(where + ": " + ObjectPath(go) + " / " + ComponentTypeName(*c) + "." + field +
                          " is unset");
    }
    Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) Walk(t.GetChild(i)->gameObject(), where, out);
}
}  // namespace

std::vector<std::string> FindUnsetReferences(const std::string& where) {
    std::vector<std::string> out;
    for (GameObject* root : World::Current().RootObjects()) Walk(*root, where, out);
    return out;
}

}  // namespace engine
