// A look at the kick, the grab and the fight in the Suburbs day scene, in a window: each scene
// plays the route until a passenger stands aboard, then does its move through the HUD's
// operations and ends the run at the moment worth seeing, so the screenshot shows it.
//   fight_look --scene 93 --screenshot kick.png     a kicked passenger flying to the open door
//   fight_look --scene 94 --screenshot grab.png     a passenger held by the grab
//   fight_look --scene 92 --screenshot fight.png    the fight: fists, markers and health bars
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/Application.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/bus/BusDoor.h"
#include "game/bus/BusUnit.h"
#include "game/frame/StateController.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/passengers/PassengersManager.h"
#include "game/passengers/RagdollBone.h"
#include "game/player/CameraController.h"
#include "game/player/FightActionUI.h"
#include "game/player/FightAnimations.h"
#include "game/player/FightController.h"
#include "game/player/GrabManager.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/LegAttack.h"
#include "game/player/UIManager.h"
#include "game/scenes/RouteScene.h"

namespace {

using namespace engine;

// The value decides which passenger qualifies, where the player is put and which case of the
// switch in Update runs.
enum class Move { Kick, Grab, Fight };

// Runs one move as a small state machine driven by Update. Phase 0 looks for a fitting passenger
// and places the player, and the later phases belong to the chosen move. Each phase change stores
// the time in at, so the waits count from the latest step and not from the scene's start.
struct Director : Component {
    Move move = Move::Kick;
    Scenes::RouteScene scene;
    Ref<Passengers::Passenger> target;
    int phase = 0;
    double at = 0.0;
    // Frames since the triggers were pressed, 0 when none is held. A press sets 1, and the tenth
    // frame after it reaches 11 and lets go.
    int held = 0;
    double nextReport = 0.0;
    bool closedBanner = false;

    Passengers::PassengersManager* Crowd() const { return FindObjectOfType<Passengers::PassengersManager>(); }
    Frame::StateController* States() const { return FindObjectOfType<Frame::StateController>(); }
    Player::FightController* Fight() const { return FindObjectOfType<Player::FightController>(true); }
    Transform& PlayerT() const { return scene.player->transform(); }
    // The door nearest to `at`.
    Vector3 Door(const Vector3& at) const {
        // With no doors the result stays at the origin.
        Vector3 best(0.f);
        float bestD = 1e9f;
        for (const auto& d : scene.bus->Doors())
            if (d) {
                // Height is left out, so a door 3 away in x and 4 in z counts as 5 whatever its
                // level.
                const Vector3 pos = d->transform().position();
                const float dist = glm::length(Vector3(pos.x - at.x, 0.f, pos.z - at.z));
                if (dist < bestD) bestD = dist, best = pos;
            }
        return best;
    }

    // Turns the view the main camera follows, and the main camera with it for this frame.
    void Aim(const Vector3& point) {
        Transform& view = scene.camera->transform();
        // Worked out once before either rotation is written, so both cameras get the same one. The
        // point must differ from the view's position to give a direction.
        const Quaternion to = Quat::LookRotation(point - view.position());
        if (auto* cams = view.gameObject().GetComponent<Player::CameraController>())
            if (auto* regular = cams->regularVirtualCamera.get()) regular->transform().SetRotation(to);
        view.SetRotation(to);
    }
    // Puts the player on the line from to through the passenger, facing the passenger. A positive
    // back is the far side from to, a negative one lies between them. With to at x 0 and the
    // passenger at x 2, 0.9 gives x 2.9 facing back towards to, and -1.3 gives x 0.7 facing away
    // from it. The two places must differ on the ground, or there is no direction to normalize.
    void StandBehind(Passengers::Passenger& p, const Vector3& to, float back) {
        Vector3 away = p.transform().position() - to;
        away.y = 0.f;
        away = glm::normalize(away);
        const Vector3 at = p.transform().position() + away * back;
        Transform& t = PlayerT();
        // Goes through the parent's space so that the player keeps its local height while x and z
        // change. The player therefore needs a parent.
        const Vector3 local = t.parent()->InverseTransformPoint(at);
        t.SetLocalPosition(Vector3(local.x, t.localPosition().y, local.z));
        t.SetRotation(Quat::LookRotation(back >= 0.f ? -away : away));
        Aim(p.transform().position() + Vector3(0.f, 1.1f, 0.f));
    }
    float DoorDistance(const Passengers::Passenger& p) const {
        const Vector3 a = p.transform().position(), b = Door(a);
        return glm::length(Vector3(a.x - b.x, 0.f, a.z - b.z));
    }

    void Update() override {
        Passengers::PassengersManager* crowd = Crowd();
        if (!crowd || !scene.bus || !scene.player) return;
        if (Time::time > nextReport) {
            nextReport = Time::time + 5.0;
            int aboard = 0;
            for (Passengers::Passenger* p : crowd->AllPassengers()) aboard += p->IsInBus();
            std::fprintf(stderr, "look: t=%.1f phase %d bus at %.1f %.1f doors %d aboard %d\n", Time::time, phase,
                         scene.bus->transform().position().x, scene.bus->transform().position().z,
                         scene.bus->AnyDoorOpen(), aboard);
        }
        if (phase == 0) {
            const bool doorsOpen = scene.bus->AnyDoorOpen();
            // The kicked passenger has to leave through a door, so the search waits for one to
            // open.
            if (move == Move::Kick && !doorsOpen) return;
            for (Passengers::Passenger* p : crowd->AllPassengers()) {
                auto* ai = p->aiController.get();
                if (!p->IsInBus() || !ai || ai->IsFlying() || ai->IsSitting()) continue;
                // Near enough to fly out: with the 0.9 added behind the passenger, the player
                // stands at most 2.5 from that door.
                if (move == Move::Kick && DoorDistance(*p) > 1.6f) continue;
                // The player will stand 1.3 towards the door, so a distance of 2 or more leaves at
                // least 0.7 between player and door.
                if (move == Move::Grab && DoorDistance(*p) < 2.f) continue;
                target = p;
                break;
            }
            // Nobody fits yet, so the search runs again next frame.
            if (!target) return;
            phase = 1;
            at = Time::time;
            if (move == Move::Kick) StandBehind(*target, Door(target->transform().position()), 0.9f);
            if (move == Move::Grab) {
                StandBehind(*target, Door(target->transform().position()), -1.3f);
                // The hit points straight up, with no sideways part, and a full second passes
                // before the view turns to the ragdoll.
                target->aiController->HandleGettingHit(Vector3(0.f, 25.f, 0.f), 8.f, ForceMode::Impulse);
            }
            // The fight's own view turns the player to the passenger.
            if (move == Move::Fight) Aim(target->transform().position() + Vector3(0.f, 1.2f, 0.f));
            return;
        }
        Passengers::Passenger* p = target.get();
        auto* hud = Player::UIManager::instance.get();
        if (!p || !hud) return;
        if (!closedBanner) {
            hud->CloseStartShift();
            closedBanner = true;
        }
        // Keep the view on the target (the camera's own look would turn it away).
        if (move == Move::Kick) Aim(p->ragdollController->RagdollBones()[0]->transform().position() + Vector3(0.f, 0.3f, 0.f));
        // Taken before the switch, whose branches are chained with else, so a move advances at
        // most one phase per frame.
        const double t = Time::time - at;
        switch (move) {
            case Move::Kick:
                if (phase == 1 && t > 0.05) {
                    if (auto* leg = FindObjectOfType<Player::LegAttack>(true)) leg->Attack();
                    phase = 2;
                    at = Time::time;
                } else if (phase == 2 && p->ragdollController->RagdollEnabled()) {
                    // The clock restarts when the ragdoll comes on, not at the kick, so the 0.4
                    // seconds before quitting are all flight.
                    phase = 3;
                    at = Time::time;
                } else if (phase == 3 && t > 0.4) {
                    Application::Quit();
                }
                break;
            case Move::Grab:
                if (phase == 1 && t > 1.0) {
                    // The body may have moved since the hit, so the view turns to its first bone
                    // and gets a moment to settle before the grab.
                    Aim(p->ragdollController->RagdollBones()[0]->transform().position());
                    phase = 2;
                    at = Time::time;
                } else if (phase == 2 && t > 0.05) {
                    if (auto* grab = FindObjectOfType<Player::GrabManager>()) grab->ToggleGrab(p);
                    phase = 3;
                    at = Time::time;
                } else if (phase == 3) {
                    // Looks 3 ahead and 1.2 down, about 22 degrees below level. It uses the
                    // player's forward and not the view's own, which would tilt further down each
                    // frame.
                    Aim(scene.camera->transform().position() + PlayerT().forward() * 3.f + Vector3(0.f, -1.2f, 0.f));
                    if (t > 1.0) Application::Quit();
                }
                break;
            case Move::Fight: {
                Player::FightController* fight = Fight();
                Frame::StateController* states = States();
                if (phase == 1 && t > 0.05) {
                    p->Interact(scene.player.get());
                    phase = 2;
                    at = Time::time;
                } else if (phase == 2 && states->CurrentState() == Frame::States::DialogueState && t > 0.5) {
                    // The fight starts from the dialogue that Interact opens, so this waits for
                    // that state and for half a second to pass.
                    crowd->ActivateFightState(p);
                    phase = 3;
                    at = Time::time;
                } else if (phase == 3 && fight && fight->enabled()) {
                    Aim(p->transform().position() + Vector3(0.f, 1.3f, 0.f));
                    // Meet the markers for a while, so the bars and the combo show, then stop mid-fight.
                    if (held > 0 && ++held > 10) {
                        // Both triggers are released whichever was pressed, and a new press may
                        // follow in this same frame.
                        InputFeed::SetOnScreenControl("<Gamepad>/leftTrigger", 0.f);
                        InputFeed::SetOnScreenControl("<Gamepad>/rightTrigger", 0.f);
                        held = 0;
                    }
                    const auto* fists = fight->animationsController.get();
                    if (held == 0 && fists && fists->CurrentFightActionType() == Player::FightActionType::Default)
                        for (Player::FightActionUI* m : fight->Markers()) {
                            if (!m->IsActive()) continue;
                            // A left punch presses the left trigger alone, a right punch the right
                            // alone, and any other type presses both.
                            const bool l = m->ActionType() != Player::FightActionType::PunchRight;
                            const bool r = m->ActionType() != Player::FightActionType::PunchLeft;
                            InputFeed::SetOnScreenControl("<Gamepad>/leftTrigger", l ? 1.f : 0.f);
                            InputFeed::SetOnScreenControl("<Gamepad>/rightTrigger", r ? 1.f : 0.f);
                            held = 1;
                            // One marker is answered per press, the first active one in the list.
                            break;
                        }
                    // Past four seconds the run still goes on until two markers exist, so that the
                    // last picture has them.
                    if (t > 4.0 && fight->Markers().size() >= 2) Application::Quit();
                }
                break;
            }
        }
    }
};

// A new Director has no scene and defaults to the kick, so both fields are filled in here for its
// first Update.
void Build(Move move) {
    Scenes::RouteScene scene = Scenes::BuildRouteScene(Scenes::kSuburbsDayLayout);
    BuildScope scope;
    auto* d = Make("LookDirector").Add<Director>();
    d->move = move;
    d->scene = scene;
}

}  // namespace

int main(int argc, char** argv) {
    busfare::Options opt;
    std::string error;
    if (!busfare::ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "fight_look: %s\n", error.c_str());
        return 2;
    }
    // The scenes must be registered before Run, and each lambda binds the move that Build needs.
    SceneManager::Register(92, "FightLook", [] { Build(Move::Fight); });
    SceneManager::Register(93, "KickLook", [] { Build(Move::Kick); });
    SceneManager::Register(94, "GrabLook", [] { Build(Move::Grab); });
    return busfare::Run(opt);
}
