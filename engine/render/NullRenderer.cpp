/*
 * Answers a screenshot request with a logged warning that names the path.
 */
#include "engine/render/NullRenderer.h"

#include "engine/core/Log.h"

namespace engine {

void NullRenderer::RequestScreenshot(const std::string& path) {
    Debug::LogWarning("No screenshot " + path + ": nothing is drawn without a window");
}

}  // namespace engine
