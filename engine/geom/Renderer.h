#pragma once
// Base of everything drawn in the world (mesh renderers here; particle renderers elsewhere).
// Holds the material slots with per-renderer copies: sharedMaterial is the assigned material as
// it is, material() makes this renderer's own copy on first access and keeps using it.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/geom/Bounds.h"
#include "engine/geom/Material.h"

namespace engine {

class Renderer : public Component {
public:
    /// The first slot's material as assigned (or this renderer's copy once one was made).
    std::shared_ptr<const Material> sharedMaterial() const;
    /// Puts `m` into the first slot (making it one slot long if empty); drops a copy made earlier.
    void SetSharedMaterial(std::shared_ptr<const Material> m);
    /// This renderer's own copy of the first slot's material, made on first access (nullptr when
    /// the slot is empty). Changing it changes nothing else.
    std::shared_ptr<Material> material();
    /// Same as SetSharedMaterial: the next material() call copies `m` again.
    void SetMaterial(std::shared_ptr<const Material> m) { SetSharedMaterial(std::move(m)); }

    /// All slots as assigned (copies where made). Empty slots are nullptr.
    std::vector<std::shared_ptr<const Material>> sharedMaterials() const;
    /// Replaces all slots; drops every copy.
    void SetSharedMaterials(std::vector<std::shared_ptr<const Material>> ms);
    /// This renderer's own copies of every slot (made where missing); empty slots stay nullptr.
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<const Material>> ms) { SetSharedMaterials(std::move(ms)); }
    int materialCount() const { return static_cast<int>(slots_.size()); }

    /// True while this renderer uses its own copy in slot `i`.
    bool HasInstance(int i = 0) const;

    /// World-space box around what is drawn.
    virtual Bounds bounds() const;

    /// Renderers draw while enabled and active; the renderer reads them from RendererSet.
    /// Subclasses that override these call the base.
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Slot {
        std::shared_ptr<const Material> shared;
        std::shared_ptr<Material> instance;
    };
    std::vector<Slot> slots_;
};

/// The world's enabled renderers in the order they were enabled.
class RendererSet final : public System {
public:
    SystemSlot slot() const override { return SystemSlot::Registry; }
    const std::vector<Ref<Renderer>>& renderers() const { return renderers_; }
    void Add(Renderer* r);
    void Remove(Renderer* r);

private:
    std::vector<Ref<Renderer>> renderers_;
};

}  // namespace engine
