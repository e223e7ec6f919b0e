/*
 * Keeps a renderer's material slots and its membership in the world's RendererSet. Each slot pairs
 * the assigned material with an optional private copy, which is made on first mutable access and
 * from then on wins over the assigned one in every getter. Assigning a slot drops its copy.
 * Enabling and disabling the component adds it to and removes it from the set.
 */
#include "engine/geom/Renderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::shared_ptr<Material> CopyOf(const std::shared_ptr<const Material>& m) {
    if (!m) return nullptr;
    auto copy = std::make_shared<Material>(*m);
    copy->name = m->name + " (Instance)";
    return copy;
}
}  // namespace

std::shared_ptr<const Material> Renderer::sharedMaterial() const {
    if (slots_.empty()) return nullptr;
    const Slot& s = slots_.front();
    return s.instance ? s.instance : s.shared;
}

void Renderer::SetSharedMaterial(std::shared_ptr<const Material> m) {
    if (slots_.empty()) slots_.emplace_back();
    // Replacing the whole slot drops the copy even when the same material is assigned again.
    slots_.front() = Slot{std::move(m), nullptr};
}

std::shared_ptr<Material> Renderer::material() {
    if (slots_.empty()) return nullptr;
    Slot& s = slots_.front();
    // An empty slot stays null, so a material assigned later is still copied on the next call.
    if (!s.instance) s.instance = CopyOf(s.shared);
    return s.instance;
}

std::vector<std::shared_ptr<const Material>> Renderer::sharedMaterials() const {
    std::vector<std::shared_ptr<const Material>> out;
    out.reserve(slots_.size());
    for (const Slot& s : slots_) out.push_back(s.instance ? s.instance : s.shared);
    return out;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<const Material>> ms) {
    slots_.clear();
    for (auto& m : ms) slots_.push_back(Slot{std::move(m), nullptr});
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(slots_.size());
    for (Slot& s : slots_) {
        if (!s.instance) s.instance = CopyOf(s.shared);
        out.push_back(s.instance);
    }
    return out;
}

bool Renderer::HasInstance(int i) const {
    // The range check comes first, so a negative index is never cast to a huge unsigned one.
    return i >= 0 && i < materialCount() && slots_[static_cast<std::size_t>(i)].instance != nullptr;
}

Bounds Renderer::bounds() const {
    Bounds b;
    b.center = transform().position();
    return b;
}

void Renderer::OnEnable() { World::Current().GetSystem<RendererSet>().Add(this); }
// Does nothing when there is no current world or it has no RendererSet.
void Renderer::OnDisable() {
    if (World* w = World::TryCurrent())
        if (auto* set = w->FindSystem<RendererSet>()) set->Remove(this);
}

void RendererSet::Add(Renderer* r) {
    // Dropping any earlier entry first keeps each renderer listed once and moves a re-enabled one
    // to the back. Dead references go in the same pass. This changes the vector, so do not enable
    // or disable renderers while looping over renderers().
    std::erase_if(renderers_, [r](const Ref<Renderer>& x) { return !x || x.get() == r; });
    renderers_.emplace_back(r);
}

void RendererSet::Remove(Renderer* r) {
    std::erase_if(renderers_, [r](const Ref<Renderer>& x) { return !x || x.get() == r; });
}

}  // namespace engine
