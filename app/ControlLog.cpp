/*
 * Each call to Frame takes a fresh picture of what a player could press, aim at or serve, and
 * compares it with the picture the previous call left in the members. Only the differences go to
 * stdout, one per line, and the new picture then replaces the old. ClickPoint and RiderInSight
 * work in drawable pixels, counted from the bottom left, and convert to window units from the top
 * left as their last step. The members start at values no real reading is expected to have, so the
 * first call reports the state it finds.
 */
#include "app/ControlLog.h"

#include <cstdio>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/frame/StateController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/player/InteractableRaycast.h"
#include "game/scenes/ShiftLog.h"

namespace busfare {

namespace {

// Takes an int because Frame keeps -1 for "no mode known". A value outside the listed states
// leaves the switch and gives "Unknown".
const char* ModeName(int state) {
    switch (static_cast<Frame::States>(state)) {
        case Frame::States::RegularState: return "Regular";
        case Frame::States::DialogueState: return "Dialogue";
        case Frame::States::FightState: return "Fight";
        case Frame::States::ShopState: return "Shop";
        case Frame::States::HubObjectState: return "HubObject";
        case Frame::States::DecoratingState: return "Decorating";
        case Frame::States::StunnedState: return "Stunned";
    }
    return "Unknown";
}

// The middle of a control in window units from the top left, when it is on the screen and the
// top-most thing there (what a click at its middle would press).
bool ClickPoint(const engine::Button& b, engine::Vector2Int window, engine::Vector2Int drawable, int& x, int& y) {
    const auto* rt = b.gameObject().GetComponent<engine::RectTransform>();
    engine::EventSystem* events = engine::EventSystem::current();
    if (!rt || !events || drawable.x <= 0 || drawable.y <= 0) return false;
    // The camera stays null unless the root canvas is drawn in the world. The root decides,
    // because a nested canvas may hold the button.
    const engine::Camera* cam = nullptr;
    if (const auto* canvas = b.gameObject().GetComponentInParent<engine::Canvas>())
        if (canvas->rootCanvas()->renderMode == engine::RenderMode::WorldSpace) cam = canvas->eventCamera();
    const engine::Rect r = engine::RectTransformUtility::ScreenRect(*rt, cam);
    const engine::Vector2 c(r.x + r.width / 2.f, r.y + r.height / 2.f);
    // Pixels run from 0 to size - 1, so a middle exactly at the drawable's width or height is
    // already outside.
    if (c.x < 0.f || c.y < 0.f || c.x >= static_cast<float>(drawable.x) || c.y >= static_cast<float>(drawable.y))
        return false;
    const auto hits = events->RaycastAll(c);
    if (hits.empty() || hits.front().isPhysics) return false;
    const engine::GameObject* top = hits.front().gameObject.get();
    // The topmost hit is often a child such as the button's label, so the button's descendants
    // count as the button itself.
    if (!top || (top != &b.gameObject() && !top->transform().IsChildOf(b.gameObject().transform()))) return false;
    x = static_cast<int>(c.x * static_cast<float>(window.x) / static_cast<float>(drawable.x));
    // The y axis is turned over before scaling. With a drawable height of 1440, a window height of
    // 720 and c.y = 1000, this is (1440 - 1 - 1000) * 720 / 1440 = 219.5, cut to 219.
    y = static_cast<int>((static_cast<float>(drawable.y) - 1.f - c.y) * static_cast<float>(window.y) /
                         static_cast<float>(drawable.y));
    return true;
}

// A control's name with its parent's, which tells apart the many "BillButton"s and "Button"s.
std::string ControlName(const engine::GameObject& go) {
    std::string name = go.name();
    if (const engine::Transform* parent = go.transform().parent()) name = parent->gameObject().name() + "/" + name;
    // The log separates its fields with spaces and quotes the label, so a name must hold neither:
    // "Main Menu/Play" becomes "Main_Menu/Play".
    for (char& c : name)
        if (c == ' ' || c == '"') c = '_';
    return name;
}

// Where the rider without a ticket nearest the crosshair shows, in window units, when one is in
// sight within the use button's reach: its face, or its chest, whichever a line from the eye meets first.
bool RiderInSight(const Player::InteractableRaycast& ray, engine::Vector2Int window, engine::Vector2Int drawable,
                  int& x, int& y) {
    engine::Camera* cam = ray.mainCamera.get();
    if (!cam || drawable.x <= 0 || drawable.y <= 0) return false;
    const engine::Vector3 eye = cam->transform().position();
    const float reach = static_cast<float>(ray.maxDistance);
    const engine::Vector2 middle(static_cast<float>(drawable.x) / 2.f, static_cast<float>(drawable.y) / 2.f);
    // Doubles as the mark for "none found", which the return value tests. x and y are written only
    // when a rider is found, so a caller must not rely on them after false.
    float best = 1e9f;
    for (Passengers::Passenger* p : engine::FindObjectsOfType<Passengers::Passenger>()) {
        if (!p->IsInBus() || p->GotTicket()) continue;
        if (const auto* r = p->ragdollController.get(); r && r->RagdollEnabled()) continue;
        const bool sitting = p->aiController && p->aiController->IsSitting();
        // Heights above the rider's position, face first and chest second, both lower for a
        // sitting rider. A rider without an AI controller is taken as standing.
        for (float height : {sitting ? 1.05f : 1.45f, sitting ? 0.85f : 1.2f}) {
            const engine::Vector3 point = p->transform().position() + engine::Vector3(0.f, height, 0.f);
            const engine::Vector3 to = point - eye;
            const float distance = glm::length(to);
            // The lower limit also keeps the division by distance below away from zero.
            if (distance > reach || distance < 0.3f) continue;
            engine::RaycastHit hit;
            // The ray asks for the first collider on the interactable layers, and that collider
            // must belong to this very rider. If another rider or object is met first, this height
            // fails and the chest is tried next.
            if (!engine::Physics::Raycast(eye, to / distance, hit, reach, ray.interactableLayer) || !hit.collider ||
                hit.collider->GetComponentInParent<Passengers::Passenger>() != p)
                continue;
            const engine::Vector3 s = cam->WorldToScreenPoint(point);
            // A point behind the camera has no usable screen position, so the rider is given up
            // without trying the other height.
            if (s.z <= 0.f) break;
            // Nearness to the crosshair is measured on the screen, not in the world: a far rider
            // close to the middle wins over a near one at the edge.
            const float off = glm::length(engine::Vector2(s.x, s.y) - middle);
            if (off < best) {
                best = off;
                x = static_cast<int>(s.x * static_cast<float>(window.x) / static_cast<float>(drawable.x));
                y = static_cast<int>((static_cast<float>(drawable.y) - 1.f - s.y) * static_cast<float>(window.y) /
                                     static_cast<float>(drawable.y));
            }
            break;
        }
    }
    return best < 1e9f;
}

}  // namespace

void ControlLog::Frame(engine::Vector2Int window, engine::Vector2Int drawable, const Scenes::ShiftLog* shift) {
    std::map<std::string, std::string> now;
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
        // A button that is hidden, disabled or covered is left out of the new map, which is what
        // makes it "gone" further down.
        if (!b->gameObject().activeInHierarchy() || !b->IsInteractable()) continue;
        int x = 0, y = 0;
        if (!ClickPoint(*b, window, drawable, x, y)) continue;
        const engine::Label* label = b->gameObject().GetComponentInChildren<engine::Label>();
        // Controls of one name under one parent (the bag's pockets) are told apart by their place.
        std::string key = ControlName(b->gameObject());
        // The first one found keeps the plain name and later ones get their sibling index: a
        // second "Bag/Pocket" at index 3 becomes "Bag/Pocket@3".
        if (now.count(key)) key += "@" + std::to_string(b->gameObject().transform().GetSiblingIndex());
        // Text and position are compared as one string, so a button that moves or changes its
        // label is printed again.
        now[key] = "\"" + (label ? label->text() : std::string()) + "\" at " + std::to_string(x) + " " +
                   std::to_string(y);
    }
    // Lost controls are told before new and changed ones. Both loops need the old map, so it is
    // replaced only after them.
    for (const auto& [name, was] : controls_)
        if (!now.count(name)) std::printf("control %s gone\n", name.c_str());
    for (const auto& [name, what] : now)
        if (auto it = controls_.find(name); it == controls_.end() || it->second != what)
            std::printf("control %s %s\n", name.c_str(), what.c_str());
    controls_ = std::move(now);

    std::string aim = "nothing";
    int mode = -1;
    // In a scene without this component the aim falls back to "nothing" and the mode to -1, while
    // the last rider told stays as it was.
    if (auto* ray = engine::FindObjectOfType<Player::InteractableRaycast>()) {
        if (Frame::IInteractable* on = ray->InteractableObject()) {
            // The passenger test comes first, so that a rider is told by its ticket and not by its
            // object name.
            if (auto* p = dynamic_cast<Passengers::Passenger*>(on)) aim = p->GotTicket() ? "passenger-with-ticket" : "passenger";
            else if (auto* c = dynamic_cast<engine::Component*>(on)) aim = ControlName(c->gameObject());
            else aim = "something";
        }
        int x = 0, y = 0;
        const std::string rider = RiderInSight(*ray, window, drawable, x, y)
                                      ? std::to_string(x) + " " + std::to_string(y)
                                      : std::string("none");
        if (rider != rider_) std::printf("rider %s\n", rider.c_str());
        rider_ = rider;
        if (const auto* states = ray->GetComponent<Frame::StateController>())
            mode = static_cast<int>(states->CurrentState());
    }
    if (aim != aim_) std::printf("aim %s\n", aim.c_str());
    aim_ = aim;
    // Losing the mode prints nothing but is remembered, so going from Regular to no mode and back
    // prints "mode Regular" a second time.
    if (mode != mode_ && mode >= 0) std::printf("mode %s\n", ModeName(mode));
    mode_ = mode;

    // A rider counts from when it is first seen aboard: one that came with a ticket is not told.
    for (Passengers::Passenger* p : engine::FindObjectsOfType<Passengers::Passenger>()) {
        if (!p->IsInBus()) continue;
        // try_emplace stores the ticket state only when the rider is new. For a known rider the
        // entry still holds the previous call's state, so "served" is printed on the one call
        // where it turns from false to true. The pointer serves only as a key.
        auto [it, first] = tickets_.try_emplace(p, p->GotTicket());
        if (!first && !it->second && p->GotTicket())
            std::printf("served %s\n", ControlName(p->gameObject()).c_str());
        it->second = p->GotTicket();
    }
    if (shift && shift->StopsReached() != stops_) std::printf("stop %d\n", shift->StopsReached());
    if (shift) stops_ = shift->StopsReached();
    // Output to a pipe is buffered in blocks, so without the flush a script reading it would learn
    // of changes late.
    std::fflush(stdout);
}

}  // namespace busfare
