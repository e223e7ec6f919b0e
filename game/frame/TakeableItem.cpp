#include "game/frame/TakeableItem.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/geom/Renderer.h"
#include "game/frame/StaticUtils.h"

namespace Frame {

namespace {
bool IsZero(const engine::Vector3& v) { return glm::dot(v, v) < 1e-10f; }
}  // namespace

TakeableItem::TakeableItem() : _initialScale(0.f) {}

// An item hidden before its scene start sits at zero scale then; it keeps the resting scale the
// hide found, or it could never be shown again.
void TakeableItem::Start() {
    const engine::Vector3 scale = transform().localScale();
    if (IsZero(scale) && !IsZero(_initialScale)) return;
    _initialScale = scale;
}

// Items hidden or shown before their start step take their present scale as the resting one.
void TakeableItem::GuardInitialScale() {
    if (IsZero(_initialScale)) _initialScale = transform().localScale();
}

void TakeableItem::SetRendererEnabled(bool on) {
    if (engine::Renderer* r = itemRenderer.get()) r->SetEnabled(on);
}

void TakeableItem::HideItem(std::function<void()> callback, bool immediately) {
    GuardInitialScale();
    if (immediately) {
        // A hide or show in progress goes on: only the end state is written here.
        transform().SetLocalScale(engine::Vector3(0.f));
        SetRendererEnabled(false);
        if (callback) callback();
        return;
    }
    StopCoroutine(_animationRoutine);
    if (!gameObject().activeInHierarchy()) {
        // An inactive object cannot play the shrink. It is out of sight as it is and stays whole
        // for when it is shown again, as a disable leaves it; what was to follow still happens.
        _animationRoutine = {};
        if (callback) callback();
        return;
    }
    _animationRoutine = StartCoroutine(PlayTakenAnimation([this, cb = std::move(callback)] {
        SetRendererEnabled(false);
        if (cb) cb();
    }));
}

void TakeableItem::RenderItem(std::function<void()> callback) {
    GuardInitialScale();
    StopCoroutine(_animationRoutine);
    if (!gameObject().activeInHierarchy()) {
        // Nothing can grow on an inactive object: it takes the shown state at once, and what was
        // to follow still happens.
        _animationRoutine = {};
        SetRendererEnabled(true);
        transform().SetLocalScale(_initialScale);
        if (callback) callback();
        return;
    }
    _animationRoutine = StartCoroutine(PlayReleaseAnimation(std::move(callback)));
}

void TakeableItem::OnTaken(const EventArgs* e) {
    if (ItemTaken.HasSubscribers()) ItemTaken.Raise(this, e);
}

engine::Routine TakeableItem::PlayTakenAnimation(std::function<void()> callback) {
    co_await Utils::StaticUtils::ChangeScale(&transform(), engine::Vector3(0.f), animationTime);
    if (callback) callback();
}

engine::Routine TakeableItem::PlayReleaseAnimation(std::function<void()> callback) {
    SetRendererEnabled(true);
    co_await Utils::StaticUtils::ChangeScale(&transform(), _initialScale, animationTime);
    if (callback) callback();
}

void TakeableItem::SetInitialScale(const engine::Vector3& scale) {
    _initialScale = scale;
    transform().SetLocalScale(scale);
}

void TakeableItem::OnDisable() {
    StopAllCoroutines();
    _animationRoutine = {};
    SetRendererEnabled(true);
    if (!IsZero(_initialScale)) transform().SetLocalScale(_initialScale);
}

}  // namespace Frame
