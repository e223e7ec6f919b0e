/*
 * Keeps an object's components, its active state and its place in the hierarchy consistent with
 * the world it belongs to. Components enter through Attach, which sets the back pointer and type
 * key before the world sees them. Changes of activity or parent go through RefreshActive, which
 * pushes the combined flag down the transform tree, and the world is told afterwards only if this
 * object's own combined flag flipped. Descendants walks the same tree for the component searches.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, Scene& scene, std::string name)
    : world_(&world), scene_(&scene), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    // The transform is wired by hand instead of through Attach, so nothing here registers it with
    // the world, and it counts as awoken from the start.
    t->gameObject_ = this;
    t->typeKey_ = detail::TypeKey<Transform>();
    t->awoken_ = true;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order, so the transform outlives the others.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::Attach(std::unique_ptr<Component> c, std::uint8_t frameHooks, const void* typeKey) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->typeKey_ = typeKey;
    components_.push_back(std::move(c));
    Transform::AdvanceHierarchyClock();
    world_->Register(raw, frameHooks);
}

bool GameObject::IsDestroyedComponent(const Component* c) { return c->destroyed_ || c->destroyRequested(); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform::AdvanceHierarchyClock();
    Transform* p = transform_->parent();
    // A root counts as having an active parent. Under an inactive parent, toggling changes
    // activeSelf_ alone, so the world hears nothing.
    bool parentActive = !p || p->gameObject().activeInHierarchy_;
    bool before = activeInHierarchy_;
    RefreshActive(parentActive);
    if (before != activeInHierarchy_) world_->OnActiveChanged(*this);
}

void GameObject::RefreshActive(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (Transform* t : transform_->children()) t->gameObject().RefreshActive(activeInHierarchy_);
}

void GameObject::OnParentChanged() {
    Transform* p = transform_->parent();
    // An object moved to the root has no parent to take a scene from, so it keeps the one it had.
    if (p) scene_ = p->gameObject().scene_;
    bool before = activeInHierarchy_;
    RefreshActive(!p || p->gameObject().activeInHierarchy_);
    if (before != activeInHierarchy_) world_->OnActiveChanged(*this);
}

std::vector<const GameObject*> GameObject::Descendants(bool includeInactive) const {
    std::vector<const GameObject*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    // Pre-order, depth first.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        out.push_back(g);
        auto& ch = g->transform_->children();
        // Pushed last to first, so the first child is popped next: with children A and B, A's
        // whole subtree comes out before B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) {
            const GameObject& c = (*it)->gameObject();
            if (includeInactive || c.activeInHierarchy_) stack.push_back(&c);
        }
    }
    return out;
}

}  // namespace engine
