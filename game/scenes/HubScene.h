#pragma once
// Scene 1, the hub: the depot the player walks in between working days, the bus parked in it,
// the routes table with the routes book, the endless table and screen, the statistics board,
// the complaints microphone, the tutorial dummy, the arcade cabinet and the trophy shelves.
// Built from a HubLayout.

#include <string>

#include "engine/core/Object.h"

namespace engine {
class Camera;
class GameObject;
}
namespace Hub {
class ArcadeMachine;
class ComplainmentMic;
class EndlessTable;
class EndlessTV;
class HubManager;
class RoutesTable;
class StatsWhiteboard;
class TutorialDummy;
}  // namespace Hub

namespace Scenes {

struct HubScene {
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Camera> camera;
    engine::Ref<Hub::HubManager> hubManager;
    engine::Ref<Hub::RoutesTable> routesTable;
    engine::Ref<Hub::EndlessTable> endlessTable;
    engine::Ref<Hub::EndlessTV> endlessTV;
    engine::Ref<Hub::StatsWhiteboard> statsWhiteboard;
    engine::Ref<Hub::ComplainmentMic> complainmentMic;
    engine::Ref<Hub::TutorialDummy> tutorialDummy;
    engine::Ref<Hub::ArcadeMachine> arcade;
};

HubScene BuildHubScene(const std::string& layoutPath);

}  // namespace Scenes
