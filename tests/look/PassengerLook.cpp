// A look at the passengers in a window: every look standing in a row (scene 97), the same row
// with the man kicked into the air half a second in (scene 96), and a stinky, a wet and an
// x-rayed passenger side by side with their effects and icons (scene 95). Run it like the game:
//   passenger_look --scene 97 --frames 60 --screenshot standing.png
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/frame/Layers.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerIndicatorIcons.h"
#include "game/passengers/PassengerMaterial.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/prefabs/PassengerPrefabs.h"

namespace {

using namespace engine;

struct Kick : Component {
    Passengers::PassengerRagdollController* ragdoll = nullptr;
    float at = 0.5f;
    bool done = false;
    void Update() override {
        if (done || Time::time < at || !ragdoll) return;
        done = true;
        ragdoll->EnableRagdoll(true);
        ragdoll->ApplyForceToRagdoll(Vector3(60, 330, 60), ForceMode::Impulse);
    }
};

void BuildRow(bool kick) {
    BuildScope scope;
    Scenes::RegisterPassengerPrefabs();
    Make("Main Camera").Tag("MainCamera").At({0.f, 1.5f, -4.2f}).LookAt({0.f, 0.9f, 0.f}).With<Camera>([](Camera& c) {
        c.fieldOfView = 55.f;
        c.backgroundColor = Color(0.47f, 0.62f, 0.80f, 1.f);
    });
    Make("Sun").Euler({40.f, -30.f, 0.f}).With<Light>([](Light& l) {
        l.type = LightType::Directional;
        l.intensity = 1.f;
    });
    Make("Floor").At({0, -0.25f, 0}).Scale({12.f, 0.5f, 8.f}).Layer(Layers::kGround).Mesh(PrimitiveType::Cube)
        .Paint({0.55f, 0.55f, 0.5f, 1}).Box();
    float x = -2.5f;
    for (const Scenes::PassengerLook& look : Scenes::PassengerLooks()) {
        Scenes::PassengerHandle h = Instantiate(*Scenes::PassengerPrefab(look.prefabName), Vector3(x, 0.02f, 0),
                                                Quat::Euler(0, 180, 0));
        if (kick && look.prefabName == "PassengerMan")
            Make("Kick").Add<Kick>()->ragdoll = h.ragdoll;
        x += 1.f;
    }
}

// The marks are set once everything has started, as the crowd and the goods would set them.
struct Marks : Component {
    std::vector<Scenes::PassengerHandle> row;
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        row[0].passenger->SetStinky();
        row[1].passenger->SetWet();
        // Paid, and x-rayed without a ticket: the negative tint.
        row[2].passenger->SetHasPaid(true);
        row[2].material->SetXrayMaterial();
        row[0].passenger->SetGotTicket(true);
    }
};

void BuildMarks() {
    BuildScope scope;
    Scenes::RegisterPassengerPrefabs();
    Make("Main Camera").Tag("MainCamera").At({0.f, 1.55f, -3.4f}).LookAt({0.f, 1.2f, 0.f}).With<Camera>([](Camera& c) {
        c.fieldOfView = 55.f;
        c.backgroundColor = Color(0.47f, 0.62f, 0.80f, 1.f);
    });
    Make("Sun").Euler({40.f, -30.f, 0.f}).With<Light>([](Light& l) {
        l.type = LightType::Directional;
        l.intensity = 1.f;
    });
    Make("Floor").At({0, -0.25f, 0}).Scale({12.f, 0.5f, 8.f}).Layer(Layers::kGround).Mesh(PrimitiveType::Cube)
        .Paint({0.55f, 0.55f, 0.5f, 1}).Box();
    auto* marks = Make("Marks").Add<Marks>();
    float x = -1.2f;
    for (int i = 0; i < 3; ++i) {
        marks->row.push_back(Instantiate(*Scenes::PassengerPrefab("PassengerMan"), Vector3(x, 0.02f, 0),
                                         Quat::Euler(0, 180, 0)));
        x += 1.2f;
    }
}

}  // namespace

int main(int argc, char** argv) {
    busfare::Options opt;
    std::string error;
    if (!busfare::ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "passenger_look: %s\n", error.c_str());
        return 2;
    }
    SceneManager::Register(97, "PassengersStanding", [] { BuildRow(false); });
    SceneManager::Register(96, "PassengerKicked", [] { BuildRow(true); });
    SceneManager::Register(95, "PassengerMarks", [] { BuildMarks(); });
    return busfare::Run(opt);
}
