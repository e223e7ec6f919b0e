/*
 * Finds the canvas that governs a tree and works out its scale, its event camera and, for an
 * overlay, its place over the screen. Nested canvases take scale and camera from the root, so
 * those queries go through rootCanvas() first. Enabling and disabling keep the canvas registered
 * with the UI system.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Canvas::Awake() { gameObject().GetOrAddComponent<RectTransform>(); }
void Canvas::OnEnable() { UISystem::Get().Register(this); }
void Canvas::OnDisable() {
    if (auto* s = UISystem::Find()) s->Unregister(this);
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

Canvas* Canvas::rootCanvas() const {
    // Kept until the shape of some hierarchy changes: it was a walk up the tree on every look.
    const unsigned long clock = Transform::hierarchyClock();
    // The walk is reused while the hierarchy clock stands still; root_ starts null, so the first
    // call does walk.
    if (rootClock_ == clock && root_) return root_;
    Canvas* root = const_cast<Canvas*>(this);
    // The loop runs to the top rather than stopping at the first match, so the highest enabled
    // canvas wins.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) root = c;
    root_ = root;
    rootClock_ = clock;
    return root;
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) return rootCanvas()->scaleFactor();
    if (auto* scaler = gameObject().GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        return scaler->ComputeScaleFactor(screenSize());
    return scaleFactor_;
}

void Canvas::SetScaleFactor(float s) {
    // Zero or less becomes 1, because SyncOverlayRoot divides the screen size by the scale.
    const float next = s > 0.f ? s : 1.f;
    if (next != scaleFactor_) Transform::NoteUIChange();
    scaleFactor_ = next;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode != RenderMode::WorldSpace) return nullptr;
    return UISystem::CameraFor(*root);
}

Vector2 Canvas::screenSize() { return UISystem::Get().screenSize(); }

RectTransform& Canvas::rectTransform() const { return *gameObject().GetOrAddComponent<RectTransform>(); }

Vector2 Canvas::SyncOverlayRoot() const {
    Vector2 screen = screenSize();
    float s = scaleFactor();
    Transform& t = transform();
    Vector3 pos(screen * 0.5f, 0.f);
    if (t.position() != pos) t.SetPosition(pos);
    if (t.rotation() != Quat::identity) t.SetRotation(Quat::identity);
    // The parent's scale is divided out so the world scale comes to s: with s = 2 under a parent
    // scaled by 4, the local scale is 0.5. A zero parent axis skips the division.
    Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3(1.f);
    auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
    Vector3 scale(div(s, parentScale.x), div(s, parentScale.y), div(1.f, parentScale.z));
    if (t.localScale() != scale) t.SetLocalScale(scale);
    return screen / s;
}

}  // namespace engine
