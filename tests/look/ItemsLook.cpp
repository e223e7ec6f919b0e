// A look at the bus floor in a window (scene 94): spills, dropped items and pickups on the floor
// of the bus, and passengers holding their extra items. Run it like the game:
//   items_look --scene 94 --frames 90 --screenshot floor.png
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/frame/Layers.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAdditionalItemsFactory.h"
#include "game/passengers/pickups/PickupableMoney.h"
#include "game/passengers/pickups/ValuablePickupableItem.h"
#include "game/scenes/prefabs/BusPrefab.h"
#include "game/scenes/prefabs/ItemPrefabs.h"
#include "game/scenes/prefabs/PassengerPrefabs.h"

namespace {

using namespace engine;
using Passengers::AdditionalItems::AdditionalItem;

// `local` is a point in the bus's own frame and is turned into world space before the prefab is
// created, while `yaw` goes to Instantiate unchanged. The two agree because BuildFloor sets the
// bus down with no rotation; under a turned bus the yaw would still be a world angle. Returns null
// when nothing was created, so callers that use the result test it first.
GameObject* OnFloor(Transform& bus, const char* prefab, const Vector3& local, float yaw = 0.f) {
    GameObject* go = Instantiate(Prefab::Named(prefab), bus.TransformPoint(local), Quat::Euler(0.f, yaw, 0.f));
    if (!go) return nullptr;
    go->transform().SetParent(&bus, true);
    return go;
}

// Like OnFloor, but the quarter turn about x tips the prefab over so that it lies flat, and `turn`
// is given as the z angle instead of a yaw.
GameObject* Spill(Transform& bus, const char* prefab, const Vector3& local, float turn) {
    GameObject* go = Instantiate(Prefab::Named(prefab), bus.TransformPoint(local), Quat::Euler(90.f, 0.f, turn));
    if (go) go->transform().SetParent(&bus, true);
    return go;
}

// `at` is a world point here, so callers convert it from the bus's frame themselves, and the
// passenger is not parented to the bus as the floor items are. `look` must name a registered
// passenger prefab, because the result is dereferenced.
void Holding(AdditionalItem kind, const char* look, const Vector3& at, float yaw) {
    Scenes::PassengerHandle h = Instantiate(*Scenes::PassengerPrefab(look), at, Quat::Euler(0.f, yaw, 0.f));
    // The loop does not stop at a match: two factories of the same kind would each create an item,
    // and with no match the passenger stands empty-handed.
    for (const auto& f : Scenes::AdditionalItemFactoryAssets())
        if (f->AdditionalItemType() == kind && h.passenger) f->CreateItem(h.passenger->additionalItemSpawnLocation.get(), h.passenger);
}

void BuildFloor() {
    BuildScope scope;
    // Both registrations come before the first lookup by name further down.
    Scenes::RegisterPassengerPrefabs();
    Scenes::RegisterItemPrefabs();
    Make("Main Camera").Tag("MainCamera").At({0.3f, 1.9f, -2.6f}).LookAt({-0.1f, 0.1f, 0.4f}).With<Camera>([](Camera& c) {
        c.fieldOfView = 62.f;
        c.backgroundColor = Color(0.47f, 0.62f, 0.80f, 1.f);
    });
    Make("Sun").Euler({55.f, -30.f, 0.f}).With<Light>([](Light& l) {
        l.type = LightType::Directional;
        l.intensity = 1.1f;
    });
    // The centre at -0.7 and half the height of 0.5 put the top of the ground at -0.45, below the
    // bus's origin.
    Make("Ground").At({0, -0.7f, 0}).Scale({40.f, 0.5f, 40.f}).Layer(Layers::kGround).Mesh(PrimitiveType::Cube)
        .Paint({0.4f, 0.45f, 0.4f, 1}).Box();
    // With the bus at the origin and unrotated, the bus-space coordinates below can also be read
    // as world coordinates.
    Scenes::BusParts bus = Instantiate(Scenes::BusPrefab(), Vector3(0.f), Quat::identity);
    Transform& b = bus.root->transform();
    Spill(b, "SunscreenSpill", {-0.5f, 0.005f, 0.6f}, 20.f);
    Spill(b, "PicklesSpill", {0.5f, 0.005f, 1.4f}, 70.f);
    Spill(b, "FeedSpill", {-0.3f, 0.005f, 2.3f}, 0.f);
    // The heights place each prefab's origin, so they differ with its shape: 0.03 for the watch,
    // 0.25 for the ball.
    OnFloor(b, "PicklesJarDrop", {0.45f, 0.11f, 1.2f}, 30.f);
    OnFloor(b, "BeachBallDrop", {0.7f, 0.25f, 0.3f});
    OnFloor(b, "ChickenDrop", {0.15f, 0.2f, 1.9f}, 200.f);
    OnFloor(b, "CornBucketDrop", {0.05f, 0.13f, 0.5f});
    if (GameObject* v = OnFloor(b, "ValuableWatch", {-0.15f, 0.03f, 0.05f}))
        v->GetComponent<Pickupables::ValuablePickupableItem>()->SetCost(15);
    if (GameObject* m = OnFloor(b, "MoneyDrop", {0.3f, 0.03f, -0.1f}))
        m->GetComponent<Pickupables::PickupableMoney>()->SetMoneyAmount(12);
    // A yaw of 180 turns the passenger towards negative z, where the camera stands; the second one
    // is left 20 degrees short of that.
    Holding(AdditionalItem::Guitar, "PassengerMan", b.TransformPoint({-0.2f, 0.02f, 3.4f}), 180.f);
    Holding(AdditionalItem::Speaker, "PassengerWoman", b.TransformPoint({0.55f, 0.02f, 3.6f}), 160.f);
}

}  // namespace

int main(int argc, char** argv) {
    busfare::Options opt;
    std::string error;
    if (!busfare::ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "items_look: %s\n", error.c_str());
        return 2;
    }
    SceneManager::Register(94, "BusFloorItems", BuildFloor);
    return busfare::Run(opt);
}
