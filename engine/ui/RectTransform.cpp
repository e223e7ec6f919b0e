/*
 * Resolves anchors, pivot, position and size into a local rectangle and the Transform's local x
 * and y. Queries call `Sync`, which first brings the parent's rectangle up to date, so layout
 * settles from the top of the chain down. Setters run inside `Edit`: `MarkPending` syncs the old
 * state, then the fields change, and the layout follows at once or at the next query.
 * `referenceLocal_` lets `Sync` tell its own writes from moves made through the Transform.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
Vector2 Lerp2(const Vector2& a, const Vector2& b, const Vector2& t) { return a + (b - a) * t; }
}  // namespace

// Looks at the direct parent only; a parent without a RectTransform makes `Sync` treat this
// element as free.
RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void RectTransform::MarkPending() {
    Sync();  // adopt any move made through the Transform before this change
    // In `Sync`, the flag matters when there is no parent rectangle: it makes the new field value
    // win over the Transform's position.
    pending_ = true;
    referenceLocal_ = Vector2(transform().localPosition());
}

// Runs a change of the rectangle's fields; a change that alters one tells the UI's caches.
template <class F>
void RectTransform::Edit(F change) {
    // Taken before `change()` runs, so a Transform move that `MarkPending` adopts counts as a
    // change too, and setting equal values notifies nobody.
    const Vector2 before[5] = {anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_};
    change();
    const Vector2 after[5] = {anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_};
    for (int i = 0; i < 5; ++i)
        if (before[i] != after[i]) {
            Transform::NoteUIChange();
            return;
        }
}

// The anchor and pivot setters do not sync after the change, so the Transform keeps its old
// position until the next query; the position and size setters sync at once.
void RectTransform::SetAnchorMin(const Vector2& v) {
    Edit([&] {
        MarkPending();
        anchorMin_ = v;
    });
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    Edit([&] {
        MarkPending();
        anchorMax_ = v;
    });
}
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    Edit([&] {
        MarkPending();
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(const Vector2& v) {
    Edit([&] {
        MarkPending();
        pivot_ = v;
    });
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}
void RectTransform::SetAnchoredPosition(const Vector2& v) {
    Edit([&] {
        MarkPending();
        anchoredPosition_ = v;
        Sync();
    });
}
Vector2 RectTransform::sizeDelta() const {
    Sync();
    return sizeDelta_;
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    Edit([&] {
        MarkPending();
        sizeDelta_ = v;
        Sync();
    });
}

Vector2 RectTransform::offsetMin() const {
    Sync();
    return anchoredPosition_ - sizeDelta_ * pivot_;
}
void RectTransform::SetOffsetMin(const Vector2& v) {
    Edit([&] {
        // Moves the lower-left corner and keeps the upper-right one. From zero position and size
        // delta with a centred pivot, (10, 20) gives size delta (-10, -20) and position (5, 10),
        // so `offsetMax` stays zero.
        Vector2 offset = v - offsetMin();
        MarkPending();
        sizeDelta_ -= offset;
        anchoredPosition_ += offset * (Vector2(1.f) - pivot_);
        Sync();
    });
}
Vector2 RectTransform::offsetMax() const {
    Sync();
    return anchoredPosition_ + sizeDelta_ * (Vector2(1.f) - pivot_);
}
void RectTransform::SetOffsetMax(const Vector2& v) {
    Edit([&] {
        // The mirror case: the position shifts by the pivot's share of the growth, which leaves
        // the lower-left corner in place.
        Vector2 offset = v - offsetMax();
        MarkPending();
        sizeDelta_ += offset;
        anchoredPosition_ += offset * pivot_;
        Sync();
    });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Sync();
    int i = static_cast<int>(axis);
    float parentSize = 0.f;
    if (RectTransform* p = parentRect()) parentSize = p->rect().size()[i];
    Vector2 sd = sizeDelta_;
    // The anchors already contribute their share of the parent. Stretched over a parent 720 high,
    // a size of 100 needs a delta of 100 - 720 = -620.
    sd[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

Rect RectTransform::rect() const {
    Sync();
    return rect_;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0.f), Vector3(r.xMin(), r.yMax(), 0.f), Vector3(r.xMax(), r.yMax(), 0.f),
            Vector3(r.xMax(), r.yMin(), 0.f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    Matrix4x4 m = transform().localToWorldMatrix();
    // The w of 1 makes the matrix apply its translation as well as rotation and scale.
    for (auto& p : c) p = Vector3(m * Vector4(p, 1.f));
    return c;
}

Vector3 RectTransform::worldCenter() const { return transform().TransformPoint(Vector3(rect().center(), 0.f)); }

void RectTransform::Awake() { transform().MarkUI(); }

void RectTransform::Sync() const {
    Transform& t = transform();
    t.MarkUI();
    Canvas* own = gameObject().GetComponent<Canvas>();
    if (own && own->isRootCanvas() && own->renderMode != RenderMode::WorldSpace) {
        // The root of an overlay canvas covers the screen; its own fields only report that.
        Vector2 size = own->SyncOverlayRoot();
        // Values set on these fields by a caller are overwritten here at each sync.
        anchorMin_ = anchorMax_ = Vector2(0.f);
        pivot_ = Vector2(0.5f);
        sizeDelta_ = size;
        anchoredPosition_ = Vector2(t.position());
        rect_ = Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
        referenceLocal_ = Vector2(t.localPosition());
        pending_ = false;
        return;
    }
    RectTransform* p = parentRect();
    Vector2 local(t.localPosition());
    if (!p) {
        // No parent rectangle (a world-space canvas, a free element): the Transform places it.
        if (pending_) {
            // A pending edit pushes the field into the Transform and keeps its z; otherwise the
            // field is read back from the Transform.
            Vector3 lp = t.localPosition();
            if (lp.x != anchoredPosition_.x || lp.y != anchoredPosition_.y)
                t.SetLocalPosition(Vector3(anchoredPosition_, lp.z));
        } else {
            anchoredPosition_ = local;
        }
        rect_ = Rect(-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y);
        referenceLocal_ = Vector2(t.localPosition());
        pending_ = false;
        return;
    }
    // This call syncs the parent first, which recurses up to the root or the first element without
    // a parent rectangle.
    Rect pr = p->rect();
    // The anchors become points in the parent's local space. For a parent rectangle from (-200,
    // -100) to (200, 100), an anchor of (1, 1) gives (200, 100); an anchored position of (-10,
    // -10) then targets (190, 90).
    Vector2 amin = pr.position() + pr.size() * anchorMin_;
    Vector2 amax = pr.position() + pr.size() * anchorMax_;
    Vector2 size = (amax - amin) + sizeDelta_;
    // With split anchors the reference point lies between them at the pivot's fraction, so
    // changing the pivot shifts it.
    Vector2 anchorRef = Lerp2(amin, amax, pivot_);
    if (local != referenceLocal_) {
        // Moved through the Transform since we last looked: that move wins.
        anchoredPosition_ = local - anchorRef;
    }
    Vector2 target = anchorRef + anchoredPosition_;
    if (target != local) {
        Vector3 lp = t.localPosition();
        t.SetLocalPosition(Vector3(target, lp.z));
    }
    // Recording our own write keeps the next sync from taking it for an outside move. After a
    // parent resize the anchored position therefore holds and the element moves with its anchors.
    referenceLocal_ = target;
    pending_ = false;
    rect_ = Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

}  // namespace engine
