// The order of the engine's systems within each point of the frame. Every system is made in a
// world (in reverse of the order expected, so the sort is what puts them right) and the walk
// the world makes at each frame point is read back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/ParticleSystemUpdater.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UIInputModule.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

struct Listed {
    std::type_index type;
    std::string name;
    std::function<void(World&)> make;
};

template <class S>
Listed Sys(std::string name) {
    return {std::type_index(typeid(S)), std::move(name), [](World& w) { w.GetSystem<S>(); }};
}

struct FramePoint {
    const char* point;
    std::vector<Listed> order;
};

const std::vector<FramePoint>& Table() {
    static const std::vector<FramePoint> table = {
        {"input", {Sys<InputSystem>("input"), Sys<UIInputModule>("ui input"), Sys<AudioSystem>("audio"),
                   Sys<LocalizationSettings>("localization")}},
        {"after update", {Sys<TweenSystem>("tweens"), Sys<NavMeshSystem>("navigation"),
                          Sys<AnimatorSystem>("animators"), Sys<ParticleSystemUpdater>("particles"),
                          Sys<UISystem>("ui overlap tests")}},
        {"render", {Sys<DebugDraw>("debug shapes"), Sys<CameraSystem>("camera"), Sys<UISystem>("ui layout"),
                    Sys<NullRenderer>("renderer")}},
    };
    return table;
}

TEST(FrameOrder, SystemsRunInTheirOrderWithinEachFramePoint) {
    World world;
    // Made last-first, so creation order alone would give the reverse.
    for (auto p = Table().rbegin(); p != Table().rend(); ++p)
        for (auto s = p->order.rbegin(); s != p->order.rend(); ++s) s->make(world);

    std::vector<std::type_index> walk;
    for (System* s : world.SystemsInOrder()) walk.emplace_back(typeid(*s));

    for (const FramePoint& p : Table()) {
        SCOPED_TRACE(p.point);
        std::vector<std::string> want, got;
        for (const Listed& l : p.order) want.push_back(l.name);
        for (const std::type_index& t : walk)
            for (const Listed& l : p.order)
                if (l.type == t) got.push_back(l.name);
        EXPECT_EQ(got, want);
    }
}

}  // namespace
