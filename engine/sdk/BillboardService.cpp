/*
 * Counts start-up calls and passes simulated events through the worker, which runs them on the
 * main thread.
 */
#include "engine/sdk/BillboardService.h"

#include "engine/core/World.h"

namespace engine::sdk {

BillboardService::BillboardService() : worker_(World::Current()) {}
BillboardService::~BillboardService() = default;

BillboardService& BillboardService::Get() { return World::Current().GetSystem<BillboardService>(); }

void BillboardService::Init() { ++initCalls_; }

void BillboardService::Simulate(std::function<void(BillboardService&)> raise) {
    // The function is moved into the answer because Simulate returns before it runs.
    worker_.Answer(0.0, [this, raise = std::move(raise)] { raise(*this); });
}

}  // namespace engine::sdk
