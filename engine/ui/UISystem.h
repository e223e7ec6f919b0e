#pragma once
// The UI's per-world system: it knows the canvases, controls and 2D triggers, lays out
// layout groups before drawing, reports overlaps between UI triggers, and gives the renderer
// and the event system a walk over the tree in draw order.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIDrawItem.h"

namespace engine {

class Camera;
class Canvas;
class ContentSizeFitter;
class EventSystem;
class LayoutGroup;
class Graphic;
class Selectable;
class UITrigger;

class UISystem final : public System {
public:
    /// The current world's UI system (made on first use).
    static UISystem& Get();
    /// The current world's UI system, if one was made.
    static UISystem* Find();

    SystemSlot slot() const override { return SystemSlot::UI; }
    void OnAfterUpdate() override;
    void OnRender() override;
    void OnSceneUnloaded() override;

    /// Size of the screen in pixels: the platform Screen, which the cameras read too.
    Vector2 screenSize() const;
    void SetScreenSize(const Vector2& size);

    void Register(Canvas* c);
    void Unregister(Canvas* c);
    void Register(Selectable* s);
    void Unregister(Selectable* s);
    void Register(UITrigger* t);
    void Unregister(UITrigger* t);
    void Register(EventSystem* e);
    void Unregister(EventSystem* e);
    /// The first enabled event system, or none.
    EventSystem* eventSystem() const { return eventSystems_.empty() ? nullptr : eventSystems_.front(); }

    /// Every enabled control, in the order they were enabled.
    const std::vector<Selectable*>& selectables() const { return selectables_; }
    /// Canvases that draw on their own, in draw order (world-space first, then overlays by order).
    std::vector<Canvas*> SortingRoots() const;

    /// Every visible graphic in draw order, resolved for drawing.
    std::vector<UIDrawItem> BuildDrawList() const;
    /// The graphics under a screen point that take pointer hits, top-most first: overlay
    /// canvases by order, then world-space canvases by distance.
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint) const;

    /// Lays out every layout group and content size fitter now (unless nothing in any UI
    /// changed since a layout that itself changed nothing).
    void RebuildLayouts();
    /// Brings every control's tint up to date with its state.
    void UpdateTransitions();
    /// Checks UI trigger overlaps now and sends enters and exits.
    void UpdateTriggers();
    /// True while the two triggers are in contact (as of the last check).
    bool AreTouching(const UITrigger& a, const UITrigger& b) const;

    /// The camera a world-space root canvas is seen through (its own, else the main camera).
    static Camera* CameraFor(const Canvas& root);

private:
    struct WalkState {
        float alpha = 1.f;
        bool blocks = true;
        bool clipped = false;
        Rect clip{};
    };
    struct Visit {
        const Graphic* graphic;
        const Canvas* root;
        WalkState state;
    };
    void Walk(const std::function<void(const Visit&)>& fn) const;
    void WalkFrom(const Transform& t, const Canvas& root, WalkState state, const Camera* cam,
                  const std::function<void(const Visit&)>& fn) const;
    WalkState InitialState(const Canvas& root, const Camera* cam) const;

    std::vector<Canvas*> canvases_;
    std::vector<Selectable*> selectables_;
    std::vector<UITrigger*> triggers_;
    std::vector<EventSystem*> eventSystems_;
    struct Contact {
        Ref<UITrigger> a, b;
        std::uint64_t ida = 0, idb = 0;
    };
    std::vector<Contact> contacts_;

    // The objects of each root canvas's tree that lay out, kept while no hierarchy changes.
    struct LayoutNode {
        ContentSizeFitter* fitter;
        LayoutGroup* group;
    };
    struct LayoutTree {
        std::vector<LayoutNode> preorder;
        std::vector<std::size_t> postorder;  // indices into preorder, children first
    };
    void CollectLayoutNodes();

    std::vector<RaycastResult> WalkHits(const Vector2& screenPoint) const;
    struct HitKey {
        Vector2 point;
        long frame;
        unsigned long hierarchy, ui, moves;
        Vector2 screen;
        std::uint64_t canvases;
        bool operator==(const HitKey&) const = default;
    };
    mutable HitKey hitKey_{};
    mutable bool hitsValid_ = false;
    mutable std::vector<RaycastResult> hits_;
    std::vector<LayoutTree> layoutTrees_;
    unsigned long layoutNodesClock_ = ~0ul;
    bool layoutSettled_ = false;
    unsigned long layoutHierarchyClock_ = 0, layoutUiClock_ = 0;
    Vector2 layoutScreen_{0.f};
};

}  // namespace engine
