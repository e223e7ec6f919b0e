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
#include "game/passengers/Passenger.h"
#include "game/player/InteractableRaycast.h"

namespace busfare {

namespace {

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
    const engine::Camera* cam = nullptr;
    if (const auto* canvas = b.gameObject().GetComponentInParent<engine::Canvas>())
        if (canvas->rootCanvas()->renderMode == engine::RenderMode::WorldSpace) cam = canvas->eventCamera();
    const engine::Rect r = engine::RectTransformUtility::ScreenRect(*rt, cam);
    const engine::Vector2 c(r.x + r.width / 2.f, r.y + r.height / 2.f);
    if (c.x < 0.f || c.y < 0.f || c.x >= static_cast<float>(drawable.x) || c.y >= static_cast<float>(drawable.y))
        return false;
    const auto hits = events->RaycastAll(c);
    if (hits.empty() || hits.front().isPhysics) return false;
    const engine::GameObject* top = hits.front().gameObject.get();
    if (!top || (top != &b.gameObject() && !top->transform().IsChildOf(b.gameObject().transform()))) return false;
    x = static_cast<int>(c.x * static_cast<float>(window.x) / static_cast<float>(drawable.x));
    y = static_cast<int>((static_cast<float>(drawable.y) - 1.f - c.y) * static_cast<float>(window.y) /
                         static_cast<float>(drawable.y));
    return true;
}

// A control's name with its parent's, which tells apart the many "BillButton"s and "Button"s.
std::string ControlName(const engine::GameObject& go) {
    std::string name = go.name();
    if (const engine::Transform* parent = go.transform().parent()) name = parent->gameObject().name() + "/" + name;
    for (char& c : name)
        if (c == ' ' || c == '"') c = '_';
    return name;
}

}  // namespace

void ControlLog::Frame(engine::Vector2Int window, engine::Vector2Int drawable) {
    std::map<std::string, std::string> now;
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
        if (!b->gameObject().activeInHierarchy() || !b->IsInteractable()) continue;
        int x = 0, y = 0;
        if (!ClickPoint(*b, window, drawable, x, y)) continue;
        const engine::Label* label = b->gameObject().GetComponentInChildren<engine::Label>();
        std::string key = ControlName(b->gameObject());
        for (int n = 2; now.count(key); ++n) key = ControlName(b->gameObject()) + "#" + std::to_string(n);
        now[key] = "\"" + (label ? label->text() : std::string()) + "\" at " + std::to_string(x) + " " +
                   std::to_string(y);
    }
    for (const auto& [name, was] : controls_)
        if (!now.count(name)) std::printf("control %s gone\n", name.c_str());
    for (const auto& [name, what] : now)
        if (auto it = controls_.find(name); it == controls_.end() || it->second != what)
            std::printf("control %s %s\n", name.c_str(), what.c_str());
    controls_ = std::move(now);

    std::string aim = "nothing";
    int mode = -1;
    if (auto* ray = engine::FindObjectOfType<Player::InteractableRaycast>()) {
        if (Frame::IInteractable* on = ray->InteractableObject()) {
            if (dynamic_cast<Passengers::Passenger*>(on)) aim = "passenger";
            else if (auto* c = dynamic_cast<engine::Component*>(on)) aim = ControlName(c->gameObject());
            else aim = "something";
        }
        if (const auto* states = ray->GetComponent<Frame::StateController>())
            mode = static_cast<int>(states->CurrentState());
    }
    if (aim != aim_) std::printf("aim %s\n", aim.c_str());
    aim_ = aim;
    if (mode != mode_ && mode >= 0) std::printf("mode %s\n", ModeName(mode));
    mode_ = mode;

    // A rider counts from when it is first seen aboard: one that came with a ticket is not told.
    for (Passengers::Passenger* p : engine::FindObjectsOfType<Passengers::Passenger>()) {
        if (!p->IsInBus()) continue;
        auto [it, first] = tickets_.try_emplace(p, p->GotTicket());
        if (!first && !it->second && p->GotTicket())
            std::printf("served %s\n", ControlName(p->gameObject()).c_str());
        it->second = p->GotTicket();
    }
    std::fflush(stdout);
}

}  // namespace busfare
