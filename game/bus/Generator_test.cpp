/*
 * Builds a generator with two levers of 10 energy a second and four icons, then checks the icons
 * and colours by charge, the drain over time, the shutdown with its restart, and the lookup of lit
 * objects. Tests that touch the charge first step the world one frame so that Start has filled the
 * store.
 */
#include "game/bus/Generator.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/geom/Renderer.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/bus/LightLever.h"

using namespace engine;
using Bus::Night::Generator;
using Bus::Night::LightLever;

namespace {

struct GeneratorTest : testing::Test {
    World world;
    Generator* generator = nullptr;
    LightLever* levers[2] = {nullptr, nullptr};
    std::vector<Renderer*> icons;
    std::shared_ptr<Material> green = std::make_shared<Material>(), yellow = std::make_shared<Material>(),
                              orange = std::make_shared<Material>(), red = std::make_shared<Material>();

    GeneratorTest() {
        BuildScope scope;
        for (auto*& lever : levers) {
            lever = Make("Lever").Add<LightLever>();
            lever->energyCostPerSecond = 10.f;
        }
        generator = Make("Generator").Add<Generator>();
        generator->maxEnergy = 100.f;
        generator->greenMaterial = green, generator->yellowMaterial = yellow;
        generator->orangeMaterial = orange, generator->redMaterial = red;
        for (auto* lever : levers) generator->lightLevers.emplace_back(lever);
        for (int i = 0; i < 4; ++i) {
            auto* icon = Make("Icon").Mesh(PrimitiveType::Cube).Paint(Color::white()).go()->GetComponent<Renderer>();
            EXPECT_NE(icon, nullptr);
            icons.push_back(icon);
            generator->energyIcons.emplace_back(icon);
        }
    }
    int Shown() const {
        int n = 0;
        for (auto* i : icons) n += i->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(GeneratorTest, IconsShowTheCharge) {
    // Before Start the share per icon is 0, and any charge above zero would show all four icons.
    world.Step(1.f / 60.f);
    struct Case {
        float energy;
        int shown;
        std::shared_ptr<Material> material;
    };
    // 25 is the edge case: it equals one share and a quarter of the store, so icon 0 shows (25 >
    // 0), icon 1 does not (25 > 25 fails) and the colour is already red.
    for (const Case& c : {Case{100.f, 4, green}, Case{60.f, 3, yellow}, Case{40.f, 2, orange}, Case{25.f, 1, red},
                          Case{0.f, 0, red}}) {
        generator->UpdateEnergy(c.energy);
        EXPECT_EQ(Shown(), c.shown) << c.energy;
        EXPECT_EQ(icons[0]->sharedMaterial(), c.material) << c.energy;
    }
}

TEST_F(GeneratorTest, LeversThatAreOnDrainItEverySecond) {
    world.Step(1.f / 60.f);
    levers[0]->TurnOn();
    // Each deadline counts from the frame that drained, so the drains fall slightly after 1, 2 and
    // 3 s. These 210 steps reach about 3.5 s, clear of the third and short of the fourth: 100 - 3
    // * 10 = 70.
    for (int i = 0; i < 60 * 3 + 30; ++i) world.Step(1.f / 60.f);
    EXPECT_FLOAT_EQ(generator->CurrentEnergy(), 70.f) << "one lever of 10 a second, past seconds 1, 2 and 3";
}

// Empty, every lever goes dark and locks; the restart brings back only those that were on.
TEST_F(GeneratorTest, RestartTurnsBackOnOnlyTheLeversThatWereOn) {
    world.Step(1.f / 60.f);
    levers[0]->TurnOn();
    // Setting zero directly runs the shutdown at once, with lever 0 noted as the one to restore.
    generator->UpdateEnergy(0.f);
    EXPECT_FALSE(levers[0]->IsTurnedOn());
    EXPECT_FALSE(levers[0]->IsInteractable());
    EXPECT_FALSE(levers[1]->IsInteractable());
    levers[1]->Interact(nullptr);
    EXPECT_FALSE(levers[1]->IsTurnedOn()) << "a locked lever does not switch";
    generator->Interact(nullptr);
    EXPECT_FLOAT_EQ(generator->CurrentEnergy(), 100.f);
    EXPECT_TRUE(levers[0]->IsTurnedOn());
    EXPECT_FALSE(levers[1]->IsTurnedOn());
    EXPECT_TRUE(levers[1]->IsInteractable());
}

// An object in two lit areas is lit by the first lever that lists it.
TEST_F(GeneratorTest, FirstLeverListingAnObjectDecidesWhetherItIsLit) {
    GameObject* passenger = GameObject::Create("Passenger");
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    levers[0]->ObjectsInArea().emplace_back(passenger);
    levers[1]->ObjectsInArea().emplace_back(passenger);
    levers[1]->TurnOn();
    // Lever 0 is asked first and is off, so lever 1 being on does not count.
    EXPECT_FALSE(generator->IsObjectLit(passenger));
    levers[0]->TurnOn();
    EXPECT_TRUE(generator->IsObjectLit(passenger));
    EXPECT_FALSE(generator->IsObjectLit(elsewhere));
}

}  // namespace
