/*
 * Keeps a content rectangle positioned relative to a viewport, with nearly all the arithmetic done
 * in the viewport's local space. Dragging, the wheel, the scrollbars and the position setters each
 * work out a shift and pass it to MoveContent, which limits it if required, converts it to the
 * units of the content's parent and calls Refresh. Refresh corrects the resting place, updates the
 * scrollbars and raises the change event, in that order. It also runs on enable and in every
 * LateUpdate, so layout changes made elsewhere are picked up.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

void ScrollRect::Awake() { gameObject().GetOrAddComponent<RectTransform>(); }

void ScrollRect::HookScrollbars() {
    // Follows the fields, so a scrollbar assigned at run time is listened to as well.
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    for (int i = 0; i < 2; ++i) {
        auto& token = i == 0 ? hToken_ : vToken_;
        // Nothing to do while the same bar is still hooked, which makes this cheap enough to call
        // on each refresh.
        if (hooked_[i].get() == bars[i]) continue;
        // The old bar is released before its token is overwritten, since the token is needed to
        // remove the listener.
        if (Scrollbar* old = hooked_[i].get()) old->onValueChanged.Remove(token);
        hooked_[i] = Ref<Scrollbar>(bars[i]);
        token = 0;
        if (!bars[i]) continue;
        token = bars[i]->onValueChanged.AddFor(this, [this, i](float v) {
            if (i == 0) OnHorizontalBar(v);
            else OnVerticalBar(v);
        });
    }
}

void ScrollRect::OnEnable() { Refresh(); }

void ScrollRect::OnDisable() {
    if (Scrollbar* h = hooked_[0].get()) h->onValueChanged.Remove(hToken_);
    if (Scrollbar* v = hooked_[1].get()) v->onValueChanged.Remove(vToken_);
    hooked_[0].reset();
    hooked_[1].reset();
    hToken_ = vToken_ = 0;
    // Ends a drag in progress, so it does not carry on when the component is enabled again.
    dragging_ = false;
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return {};
    auto corners = c->GetWorldCorners();
    Vector2 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
    for (auto& w : corners) {
        // Taking the minimum and maximum over all four corners gives an upright box even when the
        // content is rotated or scaled relative to the viewport.
        Vector2 p(v->transform().InverseTransformPoint(w));
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return Rect::MinMax(mn, mx);
}

float ScrollRect::GetNormalized(int a) const {
    RectTransform* v = viewRect();
    if (!content || !v) return 0.f;
    Rect view = v->rect();
    Rect bounds = ContentBounds();
    float hidden = bounds.size()[a] - view.size()[a];
    // Content that fits has no range to divide by, so the answer is just 0 or 1, depending on
    // whether it starts before the viewport does.
    if (hidden <= 0.f) return view.min()[a] > bounds.min()[a] ? 1.f : 0.f;
    // With a viewport from 0 to 100 and content from -150 to 100, 150 units are hidden and the
    // result is 150 / 150 = 1, the right or top end.
    return (view.min()[a] - bounds.min()[a]) / hidden;
}

void ScrollRect::SetNormalized(int a, float value) {
    RectTransform* v = viewRect();
    // NaN is refused here because it would pass the small-distance test below and end up in the
    // content's position.
    if (!content || !v || std::isnan(value)) return;
    Rect view = v->rect();
    Rect bounds = ContentBounds();
    float hidden = bounds.size()[a] - view.size()[a];
    // The reverse of GetNormalized: 0 puts the content's lower edge on the viewport's, and 1 puts
    // it a full hidden length before it.
    float newMin = view.min()[a] - value * hidden;
    float d = newMin - bounds.min()[a];
    if (std::fabs(d) <= 0.0001f) return;
    Vector2 delta(0.f);
    delta[a] = d;
    MoveContent(delta);
}

Vector2 ScrollRect::normalizedPosition() const { return {GetNormalized(0), GetNormalized(1)}; }
void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}
float ScrollRect::horizontalNormalizedPosition() const { return GetNormalized(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
float ScrollRect::verticalNormalizedPosition() const { return GetNormalized(1); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

// Changes a wanted shift so that the content ends up in an allowed place. A zero shift therefore
// yields just the correction that the present position needs.
Vector2 ScrollRect::ClampDelta(Vector2 delta) const {
    RectTransform* v = viewRect();
    if (!v) return delta;
    Rect view = v->rect();
    Rect b = ContentBounds();
    for (int a = 0; a < 2; ++a) {
        float mn = b.min()[a] + delta[a], mx = b.max()[a] + delta[a];
        if (b.size()[a] <= view.size()[a]) {
            // Short content rests where its pivot puts it (a top pivot: at the top).
            float excess = view.size()[a] - b.size()[a];
            float target = view.min()[a] + excess * content->pivot()[a];
            // The requested shift is replaced, not adjusted. With a viewport from 0 to 100,
            // content 40 high and pivot 1, the lower edge goes to 60 and the top meets 100.
            delta[a] = target - b.min()[a];
            continue;
        }
        // Longer content may leave no gap at either end. If the shift would put its lower edge at
        // 10 in a viewport starting at 0, the shift is cut by 10.
        if (mn > view.min()[a]) delta[a] -= mn - view.min()[a];
        else if (mx < view.max()[a]) delta[a] += view.max()[a] - mx;
    }
    return delta;
}

void ScrollRect::MoveContent(Vector2 delta) {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return;
    if (movementType != ScrollMovementType::Unrestricted) delta = ClampDelta(delta);
    // A shift that was clamped away entirely stops here, without a refresh or an event.
    if (delta == Vector2(0.f)) return;
    // Viewport units to the units of the content's parent.
    Vector3 world = v->transform().TransformVector(Vector3(delta, 0.f));
    Transform* parent = c->transform().parent();
    Vector2 local = parent ? Vector2(parent->InverseTransformVector(world)) : Vector2(world);
    c->SetAnchoredPosition(c->anchoredPosition() + local);
    Refresh();
}

void ScrollRect::UpdateScrollbars() {
    RectTransform* v = viewRect();
    if (!content || !v) return;
    Rect view = v->rect();
    Rect b = ContentBounds();
    // Setting a bar's value can call back into OnHorizontalBar or OnVerticalBar. The flag makes
    // them ignore it, so showing the position does not move the content again.
    updatingBars_ = true;
    if (Scrollbar* h = horizontalScrollbar.get()) {
        // The handle's share is the visible part of the content: a view of 100 over content of 250
        // gives 0.4. Content without width gives a full handle.
        h->SetSize(b.width > 0.f ? Mathf::Clamp01(view.width / b.width) : 1.f);
        h->SetValue(GetNormalized(0));
    }
    if (Scrollbar* s = verticalScrollbar.get()) {
        s->SetSize(b.height > 0.f ? Mathf::Clamp01(view.height / b.height) : 1.f);
        s->SetValue(GetNormalized(1));
    }
    updatingBars_ = false;
}

void ScrollRect::Refresh() {
    if (isActiveAndEnabled()) HookScrollbars();
    if (!content) return;
    if (movementType != ScrollMovementType::Unrestricted) {
        Vector2 d = ClampDelta(Vector2(0.f));
        // Tiny differences are left alone so that rounding does not shift the content on every
        // frame.
        if (std::fabs(d.x) > 0.0001f || std::fabs(d.y) > 0.0001f) {
            RectTransform* c = content.get();
            Vector3 world = viewRect()->transform().TransformVector(Vector3(d, 0.f));
            Transform* parent = c->transform().parent();
            Vector2 local = parent ? Vector2(parent->InverseTransformVector(world)) : Vector2(world);
            // Moves the content directly, because MoveContent would call Refresh again.
            c->SetAnchoredPosition(c->anchoredPosition() + local);
        }
    }
    UpdateScrollbars();
    Vector2 p = normalizedPosition();
    if (p != lastPosition_) {
        // Stored before raising, so a listener that causes another refresh at the same position
        // does not set off the event again.
        lastPosition_ = p;
        onValueChanged.Raise(p);
    }
}

void ScrollRect::LateUpdate() { Refresh(); }

void ScrollRect::OnHorizontalBar(float v) {
    if (!updatingBars_) SetNormalized(0, v);
}
void ScrollRect::OnVerticalBar(float v) {
    if (!updatingBars_) SetNormalized(1, v);
}

bool ScrollRect::PointerInView(const PointerEventData& e, Vector2& local) const {
    RectTransform* v = viewRect();
    if (!v) return false;
    Camera* cam = nullptr;
    // The pointer is converted with the canvas's event camera, or with none when there is no
    // canvas.
    if (Canvas* c = v->canvas()) cam = c->eventCamera();
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position, cam, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!PointerInView(e, local)) return;
    pointerStart_ = local;
    // Remembers where the content's lower corner was when the drag began, in the same space as the
    // pointer position.
    contentStart_ = Vector2(ContentBounds().min());
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerButton::Left || !isActiveAndEnabled()) return;
    Vector2 local;
    if (!PointerInView(e, local)) return;
    // Measured from the start of the drag, not from the last event, so errors do not add up and
    // content held at an edge lines up with the pointer again when it returns. A pointer 30 higher
    // than at the start asks for a corner 30 higher.
    Vector2 wanted = contentStart_ + (local - pointerStart_);
    Vector2 delta = wanted - ContentBounds().min();
    // A locked axis gets no shift from the drag, though clamping may still correct it.
    if (!horizontal) delta.x = 0.f;
    if (!vertical) delta.y = 0.f;
    MoveContent(delta);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    Vector2 d = e.scrollDelta;
    d.y = -d.y;  // the wheel turned up shows what is above
    if (vertical && !horizontal) {
        // With one free axis the stronger wheel direction drives it, so a sideways wheel also
        // scrolls a vertical list: (3, 1) moves it by 3.
        if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
        d.x = 0.f;
    }
    if (horizontal && !vertical) {
        if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
        d.y = 0.f;
    }
    MoveContent(d * scrollSensitivity);
}

}  // namespace engine
