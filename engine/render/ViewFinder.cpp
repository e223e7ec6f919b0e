/*
 * Picks the camera for a frame and copies its state into a RenderView. The size is reported before
 * any matrix is read, so a projection that depends on the screen sees the new one.
 */
#include "engine/render/ViewFinder.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace engine {

RenderView FindView(Vector2Int size) {
    // A 0 by 0 target becomes 1 by 1, which keeps the aspect ratio below from dividing by zero.
    size = glm::max(size, Vector2Int(1));
    Screen::ReportSize(size.x, size.y);
    Camera* cam = Camera::main();
    if (!cam) {
        auto all = Camera::allCameras();
        if (!all.empty()) cam = all.front();
    }
    if (!cam) return RenderView::Default(static_cast<float>(size.x) / static_cast<float>(size.y));
    RenderView v;
    v.view = cam->worldToCameraMatrix();
    v.projection = cam->projectionMatrix();
    v.position = cam->transform().position();
    v.forward = cam->transform().forward();
    v.clearColor = cam->backgroundColor;
    v.cullingMask = cam->cullingMask;
    return v;
}

}  // namespace engine
