/*
 * Keeps the lists of cameras, virtual cameras and brains, and steps the enabled brains in
 * OnRender. The Add and Remove overloads share two templates: one refuses duplicates, the other
 * also purges dead references and keeps the order of the rest. Brains choose from virtualCameras,
 * which returns only enabled entries, whereas users of cameras must filter for themselves.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {
template <class T>
void AddOnce(std::vector<Ref<T>>& v, T* p) {
    if (std::none_of(v.begin(), v.end(), [p](const Ref<T>& r) { return r == p; })) v.emplace_back(p);
}
template <class T>
void RemoveFrom(std::vector<Ref<T>>& v, T* p) {
    std::erase_if(v, [p](const Ref<T>& r) { return !r || r == p; });
}
}  // namespace

CameraSystem& CameraSystem::Of() { return World::Current().GetSystem<CameraSystem>(); }

void CameraSystem::Add(Camera* c) { AddOnce(cameras_, c); }
void CameraSystem::Remove(Camera* c) { RemoveFrom(cameras_, c); }
void CameraSystem::Add(VirtualCamera* v) { AddOnce(virtualCameras_, v); }
void CameraSystem::Remove(VirtualCamera* v) { RemoveFrom(virtualCameras_, v); }
void CameraSystem::Add(CameraBrain* b) { AddOnce(brains_, b); }
void CameraSystem::Remove(CameraBrain* b) { RemoveFrom(brains_, b); }

std::vector<VirtualCamera*> CameraSystem::virtualCameras() const {
    std::vector<VirtualCamera*> out;
    for (const Ref<VirtualCamera>& r : virtualCameras_)
        if (VirtualCamera* v = r.get(); v && v->isActiveAndEnabled()) out.push_back(v);
    return out;
}

void CameraSystem::OnRender() {
    std::erase_if(brains_, [](const Ref<CameraBrain>& r) { return !r; });
    // A copy, so a brain added or removed during ManualUpdate cannot invalidate the loop.
    std::vector<Ref<CameraBrain>> list = brains_;
    for (auto& r : list)
        if (CameraBrain* b = r.get(); b && b->isActiveAndEnabled())
            b->ManualUpdate(b->ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime);
}

}  // namespace engine
