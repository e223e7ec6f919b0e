/*
 * Checks when a character's body turns see-through and when it turns opaque again, by stepping a
 * small world and reading the material its renderer shows. The fixture puts a tagged camera, a
 * fake crowd and a talker into the world; giving the crowd an active passenger starts a dialogue
 * and clearing it ends one. Make builds a character with the see-through component under test and
 * links it to the crowd through the shared socket. Each test then steps frames between a change
 * and its expectations, because the components react only as the world steps.
 */
#include "game/frame/SeeThroughMaterial.h"

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/geom/MeshRenderer.h"
#include "game/passengers/Passenger.h"
#include "game/shop/Shopkeeper.h"
#include "game/shop/ShopkeeperPresentation.h"
#include "game/visitors/Controller.h"
#include "game/visitors/ControllerMaterial.h"
#include "tests/support/FakePassengersManager.h"

namespace {

using namespace engine;

// Both colour properties are defined and start white. The transparent flag is what the tests read
// to tell which of the two materials a body is showing.
std::shared_ptr<Material> BodyMaterial(const char* name, bool transparent) {
    auto m = std::make_shared<Material>(name);
    m->DefineColor("_BaseColor", Color::white());
    m->DefineColor("_color", Color::white());
    m->transparent = transparent;
    return m;
}

// The world is declared first, so it exists before the constructor creates objects in it and is
// destroyed after the members below it.
struct SeeThroughMaterialTest : testing::Test {
    World world;
    testing_support::FakePassengersManager* crowd = nullptr;
    std::shared_ptr<Passengers::PassengersManagerSocket> socket = std::make_shared<Passengers::PassengersManagerSocket>();
    std::shared_ptr<Material> opaque = BodyMaterial("Body", false);
    std::shared_ptr<Material> translucent = BodyMaterial("BodyTranslucent", true);
    Passengers::Passenger* talker = nullptr;

    SeeThroughMaterialTest() {
        crowd = GameObject::Create("Crowd")->AddComponent<testing_support::FakePassengersManager>();
        // The component under test reaches the crowd through the socket, so the fake is stored
        // there as the interface type it implements.
        socket->Instance = static_cast<Passengers::IPassengersManager*>(crowd);
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        talker = GameObject::Create("Talker")->AddComponent<Passengers::Passenger>();
    }

    // Holds the component by its base type so that both kinds of character run through the same
    // checks; a test that needs the derived class casts back to the type it passed to Make.
    struct Npc {
        Frame::SeeThroughMaterial* look;
        MeshRenderer* body;
    };
    // An NPC with one body renderer, `distance` metres in front of the camera.
    template <class M>
    Npc Make(float distance) {
        // The component's fields are filled after it has been added, so the world must not be
        // stepped before Make returns. The body starts on the same opaque material that is set as
        // the default.
        GameObject* go = GameObject::Create("Npc");
        go->transform().SetPosition(Vector3(0.f, 0.f, distance));
        auto* body = GameObject::Create("Body", &go->transform())->AddComponent<MeshRenderer>();
        body->SetSharedMaterial(opaque);
        auto* look = go->AddComponent<M>();
        look->passengersManagerSocket = socket;
        look->meshRenderers = {body};
        look->defaultMat = opaque;
        look->translucentMat = translucent;
        return {look, body};
    }
};

// The seller and the inspector fade alike: white and see-through during the dialogue, and the
// default material comes back only once the fade back has ended.
TEST_F(SeeThroughMaterialTest, FadesDuringADialogueNearTheCameraAndRestoresAfterTheFadeBack) {
    const std::pair<const char*, Npc> npcs[] = {{"seller", Make<Shopkeepers::ShopkeeperMaterial>(1.2f)},
                                                {"inspector", Make<Controllers::ControllerMaterial>(1.2f)}};
    // One frame passes with no dialogue, so the change seen afterwards comes from the dialogue
    // starting.
    world.StepFrames(1);
    crowd->activePassenger = talker;
    world.StepFrames(1);
    for (const auto& [name, npc] : npcs) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(npc.look->ChangedMatToTranslucent());
        EXPECT_TRUE(npc.body->material()->transparent);
    }
    // The fade needs time: 0.4 seconds is enough for the alpha to come within 0.0001 of
    // maxTransparency.
    world.StepSeconds(0.4f);
    for (const auto& [name, npc] : npcs) {
        SCOPED_TRACE(name);
        const Color c = npc.body->material()->color();
        EXPECT_NEAR(c.a, npc.look->maxTransparency, 1e-4f);
        // Alpha is replaced by 1 in the copy, so this compares only red, green and blue with
        // white; the alpha was checked on its own just above.
        EXPECT_EQ(Color(c.r, c.g, c.b, 1.f), Color::white());
    }
    // The flag and the material part ways here. Two frames after the dialogue ends the flag is
    // already false, while the renderer keeps the transparent material until the fade back is
    // over.
    crowd->activePassenger = nullptr;
    world.StepFrames(2);
    for (const auto& [name, npc] : npcs) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(npc.look->ChangedMatToTranslucent());
        EXPECT_TRUE(npc.body->material()->transparent) << "still fading back";
    }
    world.StepSeconds(0.4f);
    for (const auto& [name, npc] : npcs) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(npc.body->material()->transparent);
        EXPECT_NEAR(npc.body->material()->color().a, 1.f, 1e-4f);
    }
}

TEST_F(SeeThroughMaterialTest, StaysOpaqueFarFromTheCameraOrWhileTheSellersOwnShopIsOpen) {
    // Each character has one reason to stay opaque. This one is 3 metres away, against 1.2 in the
    // fading test; the seller is nearer still at 0.5, so only its open shop can hold it back.
    const Npc far = Make<Controllers::ControllerMaterial>(3.f);
    const Npc shopping = Make<Shopkeepers::ShopkeeperMaterial>(0.5f);
    auto* seller = shopping.look->gameObject().AddComponent<Shopkeepers::Shopkeeper>();
    static_cast<Shopkeepers::ShopkeeperMaterial*>(shopping.look)->regularController = seller;
    // The shop is opened before the dialogue begins, so no fade has started that would have to be
    // undone.
    seller->ActivateInteraction(nullptr);
    world.StepFrames(1);
    crowd->activePassenger = talker;
    world.StepFrames(3);
    for (const Npc& npc : {far, shopping}) {
        EXPECT_FALSE(npc.look->ChangedMatToTranslucent());
        EXPECT_FALSE(npc.body->material()->transparent);
    }
}

TEST_F(SeeThroughMaterialTest, InspectorThatCaughtThePlayerShowsItsDefaultMaterialAtOnce) {
    const Npc npc = Make<Controllers::ControllerMaterial>(1.2f);
    auto* inspector = npc.look->gameObject().AddComponent<Controllers::Controller>();
    static_cast<Controllers::ControllerMaterial*>(npc.look)->regularController = inspector;
    world.StepFrames(1);
    crowd->activePassenger = talker;
    world.StepFrames(2);
    ASSERT_TRUE(npc.body->material()->transparent);
    // The catch takes the view away from the inspector: no fade back, its own material at once.
    inspector->SetCaughtPlayer(true);
    // The inspector is also moved out to 5 metres while the dialogue goes on. A single frame must
    // then be enough, where the ordinary fade back still shows the transparent material after two.
    npc.look->transform().SetPosition(Vector3(0.f, 0.f, 5.f));
    world.StepFrames(1);
    EXPECT_FALSE(npc.look->ChangedMatToTranslucent());
    EXPECT_FALSE(npc.body->material()->transparent);
}

}  // namespace
