#pragma once
// The ticket inspector's prefab: a person in a navy uniform with a peaked cap and a badge (the
// passengers' body builder), its ragdoll, animations, sounds and see-through materials, the catch
// trigger and the caught player's camera.

#include <vector>

#include "engine/core/Prefab.h"

namespace engine {
class Animator;
class GameObject;
class Renderer;
class VirtualCamera;
}  // namespace engine
namespace Passengers {
class RagdollController;
}
namespace Controllers {
class CatchPlayerTrigger;
class Controller;
class ControllerAI;
class ControllerAnimations;
class ControllerMaterial;
class ControllerSounds;
}  // namespace Controllers

namespace Scenes {

struct InspectorHandle {
    engine::GameObject* root = nullptr;
    Controllers::Controller* controller = nullptr;
    Controllers::ControllerAI* ai = nullptr;
    Controllers::ControllerAnimations* animations = nullptr;
    Controllers::ControllerSounds* sounds = nullptr;
    Controllers::ControllerMaterial* material = nullptr;
    Passengers::RagdollController* ragdoll = nullptr;
    Controllers::CatchPlayerTrigger* catchTrigger = nullptr;
    engine::VirtualCamera* caughtCamera = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<engine::Renderer*> bodyRenderers;
};

inline constexpr const char* kInspectorPrefab = "Inspector";

const engine::PrefabOf<InspectorHandle>& ControllerPrefab();

/// An inspector that only stands, dances, shies and falls (the main menu's figure): its body,
/// uniform, animations and sounds, without the inspector's work.
InspectorHandle BuildInspectorFigure();

}  // namespace Scenes
