/*
 * Gives the physics tests ready-made objects and a text trace of what the engine told them. Box
 * and Ball each build one object with a collider. A Recorder added to such an object appends one
 * line per notice to a vector of strings that the test supplies, in order of arrival, and Count
 * and IndexOf search that vector by whole line. Recorders can share one vector, which makes the
 * order between objects testable.
 */
#pragma once
// Helpers for the physics tests: objects with colliders in one line, and a recorder of notices.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::testkit {

inline const char* CauseName(TriggerExitCause c) {
    switch (c) {
    case TriggerExitCause::Separated: return "Separated";
    case TriggerExitCause::ColliderDisabled: return "ColliderDisabled";
    case TriggerExitCause::ObjectDeactivated: return "ObjectDeactivated";
    case TriggerExitCause::ObjectDestroyed: return "ObjectDestroyed";
    }
    return "?";
}

/// Records every physics notice its object receives as "<object> <Kind> <other object>[ <cause>]".
struct Recorder : Component {
    // Borrowed, so the vector has to live as long as notices can arrive. While null, no lines are
    // written, but collisions still fills up.
    std::vector<std::string>* log = nullptr;
    bool stays = false;                 // stays are noisy; off unless asked
    std::vector<Collision> collisions;  // copies of the collision notices
    void Add(const std::string& what, const Collider& other, const std::string& extra = {}) {
        // extra brings its own leading space, so a line without a cause ends at the other object's
        // name, as in "A TriggerEnter B".
        if (log) log->push_back(gameObject().name() + " " + what + " " + other.gameObject().name() + extra);
    }
    void OnTriggerEnter(Collider& o) override { Add("TriggerEnter", o); }
    void OnTriggerStay(Collider& o) override {
        if (stays) Add("TriggerStay", o);
    }
    void OnTriggerExit(Collider& o) override {
        // The notice carries no cause of its own, so it is asked of Physics while the callback is
        // still running.
        Add("TriggerExit", o, std::string(" ") + CauseName(Physics::triggerExitCause()));
    }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        Add("CollisionEnter", *c.collider);
    }
    void OnCollisionStay(const Collision& c) override {
        if (stays) Add("CollisionStay", *c.collider);
    }
    void OnCollisionExit(const Collision& c) override {
        Add("CollisionExit", *c.collider, std::string(" ") + CauseName(Physics::triggerExitCause()));
    }
};

inline GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetPosition(pos);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

inline GameObject* Ball(const std::string& name, const Vector3& pos, float radius, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetPosition(pos);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    return go;
}

inline int Count(const std::vector<std::string>& log, const std::string& line) {
    int n = 0;
    // The comparison adds 1 or 0. An exit line searched for without its cause counts 0.
    for (const auto& l : log) n += l == line;
    return n;
}

inline int IndexOf(const std::vector<std::string>& log, const std::string& line) {
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i] == line) return static_cast<int>(i);
    // As -1 is below every real index, an order check with < must first make sure that both lines
    // exist.
    return -1;
}

}  // namespace engine::testkit
