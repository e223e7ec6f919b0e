#pragma once
// Walks every object of the current world and collects each required reference a component
// left unset, as "<where>: Parent/Child / Component.field is unset" (where: "scene Hub").

#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;

/// The path of an object from its root ("HUD/Panel/Title").
std::string ObjectPath(const GameObject& go);
/// The component's class name without namespaces ("TicketRoll").
std::string ComponentTypeName(const Component& c);
/// Every unset required reference of every object (active or not) in the current world.
std::vector<std::string> FindUnsetReferences(const std::string& where);

}  // namespace engine
