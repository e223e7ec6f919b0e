/*
 * Runs the UI's per-frame work and answers what is drawn and what is under a point. After the
 * update it compares trigger overlaps with the previous check; at render it settles layouts, then
 * tints. Drawing and hit testing share one walk over the canvases, which passes alpha, raycast
 * blocking and clipping down the tree, so both see the same order. The registries hold plain
 * pointers, so objects must unregister before they are destroyed. Layout and hit results are
 * reused while the Transform clocks and the other remembered inputs stay the same.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UITrigger.h"

namespace engine {

UISystem& UISystem::Get() { return World::Current().GetSystem<UISystem>(); }

UISystem* UISystem::Find() {
    World* w = World::TryCurrent();
    return w ? w->FindSystem<UISystem>() : nullptr;
}

Vector2 UISystem::screenSize() const { return UICamera::ScreenSize(); }

void UISystem::SetScreenSize(const Vector2& size) {
    // A size with a zero or negative side is ignored and the previous size stands.
    if (size.x > 0.f && size.y > 0.f) UICamera::SetScreenSize(size);
}

namespace {
template <class T>
void AddUnique(std::vector<T*>& v, T* p) {
    // Registering twice keeps the first position. Order matters to callers: eventSystem() returns
    // the front entry, and canvases with equal sorting order keep this order.
    if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
}  // namespace

void UISystem::Register(Canvas* c) { AddUnique(canvases_, c); }
void UISystem::Unregister(Canvas* c) { std::erase(canvases_, c); }
void UISystem::Register(Selectable* s) { AddUnique(selectables_, s); }
void UISystem::Unregister(Selectable* s) { std::erase(selectables_, s); }
void UISystem::Register(UITrigger* t) { AddUnique(triggers_, t); }
void UISystem::Register(EventSystem* e) { AddUnique(eventSystems_, e); }
void UISystem::Unregister(EventSystem* e) { std::erase(eventSystems_, e); }

namespace {
// Sends one enter or exit to every handler component on self's object. The handlers are gathered
// as Refs first, because a handler may add, remove or destroy components while the messages go
// out.
void SendTrigger(UITrigger* self, UITrigger& other, bool enter) {
    if (!self) return;
    GameObject& go = self->gameObject();
    std::vector<Ref<Component>> handlers;
    for (auto& c : go.components())
        if (c && dynamic_cast<IUITriggerHandler*>(c.get())) handlers.emplace_back(c.get());
    for (auto& h : handlers) {
        Component* c = h.get();
        // Checked just before each call, since an earlier handler may have destroyed or disabled
        // this one.
        if (!c || c->destroyRequested() || !c->isActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<IUITriggerHandler*>(c);
        if (enter) handler->OnUITriggerEnter(other);
        else handler->OnUITriggerExit(other);
    }
}
}  // namespace

void UISystem::Unregister(UITrigger* t) {
    std::erase(triggers_, t);
    // A trigger that goes away ends its contacts: both sides hear an exit.
    std::vector<Contact> ended;
    // Contacts are removed before any exit is sent, so a handler that asks AreTouching already
    // gets false.
    std::erase_if(contacts_, [&](const Contact& c) {
        bool mine = c.ida == t->GetInstanceID() || c.idb == t->GetInstanceID();
        if (mine) ended.push_back(c);
        return mine;
    });
    for (Contact& c : ended) {
        UITrigger* a = c.a.get();
        UITrigger* b = c.b.get();
        if (a && b) {
            SendTrigger(a, *b, false);
            SendTrigger(b, *a, false);
        }
    }
}

bool UISystem::AreTouching(const UITrigger& a, const UITrigger& b) const {
    auto x = a.GetInstanceID(), y = b.GetInstanceID();
    // Contacts are stored with the lower id first, so asking about ids 9 and 4 looks for the pair
    // (4, 9).
    if (x > y) std::swap(x, y);
    for (const Contact& c : contacts_)
        if (c.ida == x && c.idb == y) return true;
    return false;
}

void UISystem::UpdateTriggers() {
    std::vector<UITrigger*> live;
    for (UITrigger* t : triggers_)
        if (t->isActiveAndEnabled() && !t->destroyRequested()) live.push_back(t);
    std::vector<Contact> now;
    for (std::size_t i = 0; i < live.size(); ++i) {
        // Starting at i + 1 tests each pair once and never a trigger against itself: 4 live
        // triggers give 6 tests.
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            UITrigger* a = live[i];
            UITrigger* b = live[j];
            if (&a->gameObject() == &b->gameObject()) continue;
            if (!RectTransformUtility::Overlaps(a->rectTransform(), b->rectTransform())) continue;
            // Only the local pointers are swapped, giving the pair the id order that AreTouching
            // and the comparisons below rely on.
            if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
            // The ids are stored beside the Refs so that pairs can still be compared after a
            // trigger is gone.
            now.push_back({Ref<UITrigger>(a), Ref<UITrigger>(b), a->GetInstanceID(), b->GetInstanceID()});
        }
    }
    auto has = [](const std::vector<Contact>& v, const Contact& c) {
        return std::any_of(v.begin(), v.end(), [&](const Contact& o) { return o.ida == c.ida && o.idb == c.idb; });
    };
    std::vector<Contact> old = std::move(contacts_);
    // The new contacts are in place before any message, so handlers see the current state. The
    // loops below use the local lists, which stay intact if a handler unregisters a trigger. With
    // old pairs 1-2 and 2-3 and new pairs 2-3 and 2-5, 1-2 gets an exit, then 2-5 an enter, and
    // 2-3 nothing.
    contacts_ = now;
    for (const Contact& c : old) {
        if (has(now, c)) continue;
        UITrigger* a = c.a.get();
        UITrigger* b = c.b.get();
        if (a && b) {
            SendTrigger(a, *b, false);
            SendTrigger(b, *a, false);
        }
    }
    for (const Contact& c : now) {
        if (has(old, c)) continue;
        UITrigger* a = c.a.get();
        UITrigger* b = c.b.get();
        if (a && b) {
            SendTrigger(a, *b, true);
            SendTrigger(b, *a, true);
        }
    }
}

void UISystem::OnAfterUpdate() { UpdateTriggers(); }

void UISystem::OnRender() {
    RebuildLayouts();
    UpdateTransitions();
}

void UISystem::OnSceneUnloaded() {
    // Contacts that lost a side with the scene are dropped without an exit message.
    std::erase_if(contacts_, [](const Contact& c) { return !c.a || !c.b; });
}

void UISystem::CollectLayoutNodes() {
    layoutTrees_.clear();
    // Records both visiting orders in one pass: an object's index is taken before its children and
    // added to postorder after them. For a root with two children, all laying out, preorder is
    // root, A, B and postorder is 1, 2, 0.
    struct Walker {
        LayoutTree& tree;
        void Visit(Transform& t) {
            GameObject& g = t.gameObject();
            if (!g.activeInHierarchy()) return;
            auto* f = g.GetComponent<ContentSizeFitter>();
            auto* l = g.GetComponent<LayoutGroup>();
            const std::size_t index = tree.preorder.size();
            // Disabled components are collected too; RebuildLayouts tests enabled on every pass,
            // so switching one on needs no new collection.
            if (f || l) tree.preorder.push_back({f, l});
            for (Transform* c : t.children()) Visit(*c);
            if (f || l) tree.postorder.push_back(index);
        }
    };
    for (Canvas* c : SortingRoots()) {
        // A nested canvas that sorts on its own is already visited inside its root canvas's tree,
        // so starting from it as well would lay it out twice.
        if (!c->isRootCanvas()) continue;
        LayoutTree tree;
        Walker{tree}.Visit(c->transform());
        if (!tree.preorder.empty()) layoutTrees_.push_back(std::move(tree));
    }
    layoutNodesClock_ = Transform::hierarchyClock();
}

void UISystem::RebuildLayouts() {
    // Nothing in any UI changed since a layout that changed nothing: the same layout again.
    const Vector2 screen = screenSize();
    if (layoutSettled_ && layoutHierarchyClock_ == Transform::hierarchyClock() &&
        layoutUiClock_ == Transform::uiClock() && layoutScreen_ == screen)
        return;
    // The node lists depend on the hierarchy alone, so a change that moves only the UI clock lays
    // out again with the same lists.
    if (layoutNodesClock_ != Transform::hierarchyClock()) CollectLayoutNodes();
    const unsigned long hierarchyBefore = Transform::hierarchyClock(), uiBefore = Transform::uiClock();
    // As LayoutRebuilder::RebuildTree, over the objects that lay out only: sizes bottom-up,
    // then placements top-down.
    for (const LayoutTree& tree : layoutTrees_) {
        for (std::size_t i : tree.postorder) {
            const LayoutNode& n = tree.preorder[i];
            if (n.fitter && n.fitter->enabled()) n.fitter->SetLayout();
            if (n.group && n.group->enabled()) n.group->SetLayout();
        }
        for (const LayoutNode& n : tree.preorder)
            if (n.group && n.group->enabled()) n.group->SetLayout();
    }
    // Settled only if this pass moved neither clock. If it takes the UI clock from 40 to 43, the
    // next call lays out again; if that one leaves it at 43, later calls return early until
    // something changes.
    layoutSettled_ = Transform::hierarchyClock() == hierarchyBefore && Transform::uiClock() == uiBefore;
    layoutHierarchyClock_ = Transform::hierarchyClock();
    layoutUiClock_ = Transform::uiClock();
    layoutScreen_ = screen;
}

void UISystem::UpdateTransitions() {
    // A snapshot of Refs, so a control that unregisters or disappears during an update does not
    // disturb the loop.
    std::vector<Ref<Selectable>> all(selectables_.begin(), selectables_.end());
    for (auto& s : all)
        if (Selectable* p = s.get()) p->UpdateTransition();
}

Camera* UISystem::CameraFor(const Canvas& root) {
    if (Camera* c = root.worldCamera.get()) return c;
    return UICamera::Main();
}

std::vector<Canvas*> UISystem::SortingRoots() const {
    std::vector<Canvas*> world, overlay;
    for (Canvas* c : canvases_) {
        // The mode comes from the root canvas, so a nested canvas is grouped with the one it
        // belongs to.
        if (!c->isActiveAndEnabled() || !c->isSortingRoot()) continue;
        (c->rootCanvas()->renderMode == RenderMode::WorldSpace ? world : overlay).push_back(c);
    }
    auto byOrder = [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; };
    std::stable_sort(world.begin(), world.end(), byOrder);
    std::stable_sort(overlay.begin(), overlay.end(), byOrder);
    // Overlays follow all world-space canvases whatever their order: world 5 with overlays 2 and 0
    // gives world 5, overlay 0, overlay 2.
    world.insert(world.end(), overlay.begin(), overlay.end());
    return world;
}

// A nested canvas that sorts on its own starts its walk partway down the tree, so what its
// ancestors impose is gathered here. It begins at the parent because WalkFrom applies the canvas's
// own groups and mask.
UISystem::WalkState UISystem::InitialState(const Canvas& root, const Camera* cam) const {
    WalkState s;
    Transform* parent = root.transform().parent();
    if (!parent) return s;
    s.alpha = CanvasGroup::GroupAlpha(parent->gameObject());
    s.blocks = CanvasGroup::GroupsBlockRaycasts(parent->gameObject());
    for (Transform* t = parent; t; t = t->parent()) {
        auto* m = t->gameObject().GetComponent<RectMask2D>();
        auto* rt = t->gameObject().GetComponent<RectTransform>();
        if (!m || !m->enabled() || !rt) continue;
        Rect r = RectTransformUtility::ScreenRect(*rt, cam);
        // The first mask found supplies the box as it is; further ones can only narrow it.
        s.clip = s.clipped ? s.clip.Intersection(r) : r;
        s.clipped = true;
    }
    return s;
}

// Visits an object's graphics before its children's, so children are drawn on top. The state is
// passed by value, so what one branch changes never reaches its siblings.
void UISystem::WalkFrom(const Transform& t, const Canvas& root, WalkState state, const Camera* cam,
                        const std::function<void(const Visit&)>& fn) const {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    if (&t != &root.transform()) {
        // SortingRoots lists such a canvas separately, so descending here would visit its graphics
        // twice. The root is exempt, or its own walk would end at once.
        if (Canvas* c = go.GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) return;
    }
    for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Ignoring parents replaces the inherited values: under alpha 0.5, a group of 0.4 gives
        // 0.4 instead of 0.2. The clip is not affected.
        if (g->ignoreParentGroups) {
            state.alpha = g->alpha;
            state.blocks = g->blocksRaycasts;
        } else {
            state.alpha *= g->alpha;
            state.blocks = state.blocks && g->blocksRaycasts;
        }
    }
    // Applied before the graphics are visited, so a mask also clips those on its own object.
    if (auto* m = go.GetComponent<RectMask2D>(); m && m->enabled()) {
        if (auto* rt = go.GetComponent<RectTransform>()) {
            Rect r = RectTransformUtility::ScreenRect(*rt, cam);
            state.clip = state.clipped ? state.clip.Intersection(r) : r;
            state.clipped = true;
        }
    }
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->enabled()) fn({g, &root, state});
    // Children may change during a visit only through handlers, which never run here.
    for (Transform* c : t.children()) WalkFrom(*c, root, state, cam, fn);
}

void UISystem::Walk(const std::function<void(const Visit&)>& fn) const {
    for (Canvas* root : SortingRoots()) {
        const Canvas* top = root->rootCanvas();
        // Overlay canvases are walked with a null camera.
        const Camera* cam = top->renderMode == RenderMode::WorldSpace ? CameraFor(*top) : nullptr;
        WalkFrom(root->transform(), *root, InitialState(*root, cam), cam, fn);
    }
}

std::vector<UIDrawItem> UISystem::BuildDrawList() const {
    std::vector<UIDrawItem> out;
    Walk([&](const Visit& v) {
        UIDrawItem item;
        const Graphic& g = *v.graphic;
        const RectTransform& rt = g.rectTransform();
        item.graphic = &g;
        item.canvas = v.root;
        item.worldSpace = v.root->rootCanvas()->renderMode == RenderMode::WorldSpace;
        item.sortingOrder = v.root->sortingOrder;
        // The count of items so far, which matches the depth WalkHits counts over the same walk.
        item.depth = static_cast<int>(out.size());
        item.corners = rt.GetWorldCorners();
        item.size = rt.rect().size();
        item.scale = item.worldSpace ? 1.f : rt.transform().lossyScale().x;
        Color c = g.drawColor();
        c.a *= v.state.alpha;
        item.color = c;
        item.clipped = v.state.clipped;
        item.clipRect = v.state.clip;
        if (auto* img = dynamic_cast<const Image*>(&g)) {
            item.kind = UIDrawItem::Kind::Image;
            item.sprite = img->sprite;
            item.imageType = img->type;
            item.fillMethod = img->fillMethod;
            item.fillAmount = img->fillAmount();
            item.fillOrigin = img->fillOrigin;
            item.fillClockwise = img->fillClockwise;
            item.preserveAspect = img->preserveAspect;
            item.material = img->material;
        } else if (auto* label = dynamic_cast<const Label*>(&g)) {
            item.kind = UIDrawItem::Kind::Label;
            item.runs = label->runs();
            // Runs carry their own colours, so the groups' alpha must be applied to each one as
            // well as to the item's colour.
            for (TextRun& r : item.runs) r.color.a *= v.state.alpha;
            item.font = label->font;
            item.fontSize = label->fontSize;
            item.alignment = label->alignment;
            item.wordWrap = label->wordWrap;
        }
        out.push_back(std::move(item));
    });
    return out;
}

std::vector<RaycastResult> UISystem::RaycastAll(const Vector2& screenPoint) const {
    // One walk a frame for a point while no UI changed: the input module, the hand and the
    // game's own checks ask the same question. World-space canvases also move with the world.
    // The canvases' order and modes are fields set directly: they go into the key as they are.
    bool worldSpace = false;
    std::uint64_t canvases = 0xcbf29ce484222325ull;
    for (Canvas* c : canvases_) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->rootCanvas()->renderMode == RenderMode::WorldSpace) worldSpace = true;
        // Each value is folded into the running hash, so a change in the canvases' registration
        // order changes the key too.
        const auto mix = [&](std::uint64_t v) { canvases = (canvases ^ v) * 0x100000001b3ull; };
        mix(reinterpret_cast<std::uintptr_t>(c));
        // Going through 32 bits keeps a negative order from filling the upper half: -1 becomes
        // 4294967295.
        mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(c->sortingOrder)));
        // The mode is shifted up one bit to leave the lowest bit for overrideSorting.
        mix(static_cast<std::uint64_t>(c->renderMode) << 1 | (c->overrideSorting ? 1u : 0u));
        mix(reinterpret_cast<std::uintptr_t>(c->worldCamera.get()));
    }
    // The frame count limits reuse to one frame. The clock for all movement counts only with a
    // world-space canvas active; otherwise a constant 0 lets the hits survive movement elsewhere
    // in the world.
    const HitKey key{screenPoint,          Time::frameCount, Transform::hierarchyClock(), Transform::uiClock(),
                     worldSpace ? Transform::changeClock() : 0ul, screenSize(), canvases};
    if (hitsValid_ && key == hitKey_) {
        // A hit whose object went meanwhile is no hit.
        bool live = std::all_of(hits_.begin(), hits_.end(), [](const RaycastResult& r) { return r.gameObject && r.graphic; });
        if (live) return hits_;
    }
    hits_ = WalkHits(screenPoint);
    hitKey_ = key;
    hitsValid_ = true;
    return hits_;
}

std::vector<RaycastResult> UISystem::WalkHits(const Vector2& screenPoint) const {
    std::vector<RaycastResult> overlay, world;
    int depth = -1;
    Walk([&](const Visit& v) {
        // Counted before any test, so graphics that cannot be hit still take a number and depth
        // stays the position in draw order.
        ++depth;
        const Graphic& g = *v.graphic;
        if (!g.raycastTarget || !v.state.blocks) return;
        if (v.state.clipped && !v.state.clip.Contains(screenPoint)) return;
        const Canvas* top = v.root->rootCanvas();
        bool isWorld = top->renderMode == RenderMode::WorldSpace;
        Camera* cam = isWorld ? CameraFor(*top) : nullptr;
        // Without its own or a main camera, a world-space canvas cannot be hit.
        if (isWorld && !cam) return;
        if (!g.Raycast(screenPoint, cam)) return;
        RaycastResult r;
        r.gameObject = Ref<GameObject>(&g.gameObject());
        r.graphic = Ref<Graphic>(const_cast<Graphic*>(&g));
        r.sortingOrder = v.root->sortingOrder;
        r.depth = depth;
        r.screenPosition = screenPoint;
        Vector3 wp;
        if (RectTransformUtility::ScreenPointToWorldPointInRectangle(g.rectTransform(), screenPoint, cam, wp))
            r.worldPosition = wp;
        if (isWorld) {
            r.worldSpace = true;
            r.distance = UICamera::Distance(*cam, wp);
            world.push_back(r);
        } else {
            overlay.push_back(r);
        }
    });
    // Later drawn means on top, so depths 3 and 8 come out as 8, 3.
    std::stable_sort(overlay.begin(), overlay.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    std::stable_sort(world.begin(), world.end(), [](const RaycastResult& a, const RaycastResult& b) {
        // Nearest first; at equal distance the one drawn later wins.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.depth > b.depth;
    });
    // Overlay hits go ahead of every world-space hit, since overlays are drawn last.
    overlay.insert(overlay.end(), world.begin(), world.end());
    return overlay;
}

}  // namespace engine
