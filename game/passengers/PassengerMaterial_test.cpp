/*
 * Steps a small world and reads colour, smoothness and alpha back from the renderers' materials.
 * The fixture places a passenger with a body and an extra item near the camera, so that a test
 * needs just a status mark, an active passenger or a flash routine to see an effect. Direct
 * setters are checked at once, while effects that come from Update or a routine are checked after
 * frames or seconds have passed.
 */
#include "game/passengers/PassengerMaterial.h"

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/geom/MeshRenderer.h"
#include "game/passengers/Passenger.h"
#include "tests/support/FakePassengersManager.h"

namespace Passengers {
namespace {

using namespace engine;

// Defines the properties the component writes. White and zero smoothness match the look it starts
// with, so a fresh passenger shows no change.
std::shared_ptr<Material> BodyMaterial(const char* name, bool transparent) {
    auto m = std::make_shared<Material>(name);
    m->DefineColor("_BaseColor", Color(1.f, 1.f, 1.f, 1.f));
    m->DefineColor("_color", Color(1.f, 1.f, 1.f, 1.f));
    m->DefineFloat("_Smoothness", 0.f);
    m->transparent = transparent;
    return m;
}

class PassengerMaterialTest : public ::testing::Test {
protected:
    World world;
    testing_support::FakePassengersManager* crowd = nullptr;
    std::shared_ptr<PassengersManagerSocket> socket = std::make_shared<PassengersManagerSocket>();
    Passenger* passenger = nullptr;
    PassengerMaterial* look = nullptr;
    MeshRenderer* body = nullptr;
    MeshRenderer* item = nullptr;
    std::shared_ptr<Material> opaque = BodyMaterial("Body", false);
    std::shared_ptr<Material> translucent = BodyMaterial("BodyTranslucent", true);
    const Color positive{0.f, 1.f, 0.f, 1.f};
    const Color negative{1.f, 0.f, 0.f, 1.f};
    const Color sandy{0.9f, 0.8f, 0.5f, 1.f};

    void SetUp() override {
        crowd = GameObject::Create("Crowd")->AddComponent<testing_support::FakePassengersManager>();
        socket->Instance = static_cast<IPassengersManager*>(crowd);
        GameObject* cam = GameObject::Create("Camera");
        // The tag makes this the main camera, which the component looks up in Start, so it has to
        // exist before the first frame.
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        GameObject* go = GameObject::Create("Passenger");
        // One unit from the camera and within the hideDistance of 2, so in these tests the
        // dialogue decides whether the passenger fades.
        go->transform().SetPosition(Vector3(0.f, 0.f, 1.f));
        passenger = go->AddComponent<Passenger>();
        passenger->SetPaymentType(PaymentTypes::Cash);
        body = GameObject::Create("Body", &go->transform())->AddComponent<MeshRenderer>();
        body->SetSharedMaterial(opaque);
        GameObject* extra = GameObject::Create("Extra", &go->transform());
        item = extra->AddComponent<MeshRenderer>();
        // Body and item start from the same material. The x-ray test still expects different
        // colours on them, so it relies on material() giving each renderer a copy of its own.
        item->SetSharedMaterial(opaque);
        look = go->AddComponent<PassengerMaterial>();
        look->passengersManagerSocket = socket;
        look->regularController = passenger;
        // Through this link the passenger's status setters reach the look.
        passenger->materialController = look;
        look->meshRenderers = {body};
        look->defaultMat = opaque;
        look->translucentMat = translucent;
        look->SetAdditionalRenderer(extra, opaque, translucent);
        look->xrayPositiveColor = positive;
        look->xrayNegativeColor = negative;
        look->sandyColor = sandy;
        look->wetSmoothness = 0.8f;
        look->getHitSmoothness = 0.5f;
        look->getHitColor = Color(1.f, 0.f, 0.f, 1.f);
        // A flash peaks after 0.1 seconds and is over after 0.2, so the tests look at 0.1 and
        // again at 0.3.
        look->getHitDurationToTarget = 0.1f;
        look->getHitDurationToOriginal = 0.1f;
        look->hideDistance = 2.f;
        look->maxTransparency = 0.3f;
        look->timeToTransparent = 0.2f;
        look->timeToOpaque = 0.2f;
        world.StepFrames(1);
    }
};

// Tint and shine are cleared separately: removing the wet mark takes smoothness from 0.8 to 0
// while the sandy mark is still set.
TEST_F(PassengerMaterialTest, StatusMarksTintBodyAndItem) {
    passenger->SetSandy();
    EXPECT_EQ(body->material()->color(), sandy);
    EXPECT_EQ(item->material()->color(), sandy);
    passenger->SetWet();
    EXPECT_FLOAT_EQ(body->material()->GetFloat("_Smoothness"), 0.8f);
    EXPECT_FLOAT_EQ(item->material()->GetFloat("_Smoothness"), 0.8f);
    passenger->UnsetWet();
    EXPECT_FLOAT_EQ(body->material()->GetFloat("_Smoothness"), 0.f);
    passenger->UnsetSandy();
    EXPECT_EQ(body->material()->color(), Color(1.f, 1.f, 1.f, 1.f));
}

// The x-ray tint follows the ticket on the next frame without a dialogue, never covers the
// extra item, and taking it off leaves the body white even when sandy.
TEST_F(PassengerMaterialTest, XrayTintFollowsTheTicket) {
    passenger->SetSandy();
    look->SetXrayMaterial();
    EXPECT_EQ(body->material()->color(), negative);
    EXPECT_EQ(item->material()->color(), sandy);
    // SetXrayMaterial coloured the body at once, but the change of ticket needs a frame, because
    // it is Update that renews the tint.
    passenger->SetGotTicket(true);
    world.StepFrames(1);
    EXPECT_EQ(body->material()->color(), positive);
    look->UnsetXrayMaterial(true);
    EXPECT_EQ(body->material()->color(), Color(1.f, 1.f, 1.f, 1.f));
    EXPECT_FALSE(look->XrayMaterialSet());
    // One more frame shows that Update doesn't bring the tint back once the flag is cleared.
    world.StepFrames(1);
    EXPECT_EQ(body->material()->color(), Color(1.f, 1.f, 1.f, 1.f));
}

TEST_F(PassengerMaterialTest, BlockFlashesOnlyWhenNotShiny) {
    look->StartCoroutine(look->ChangeSmoothnessOnBlock());
    world.StepSeconds(0.1f);
    // The tolerance allows for frames that don't land exactly on the peak.
    EXPECT_NEAR(body->material()->GetFloat("_Smoothness"), 0.5f, 0.05f);
    world.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(body->material()->GetFloat("_Smoothness"), 0.f);
    passenger->SetWet();
    // The smoothness is now 0.8, so the routine returns at once and the shine stays exact.
    look->StartCoroutine(look->ChangeSmoothnessOnBlock());
    world.StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(body->material()->GetFloat("_Smoothness"), 0.8f);
}

// Sandy has a green of 0.8 and the hit colour has 0, so the green channel shows how far the flash
// has gone. The end value must equal the sandy tint exactly, not white.
TEST_F(PassengerMaterialTest, HitFlashReturnsToTheStatusColour) {
    passenger->SetSandy();
    look->StartCoroutine(look->ChangeColorOnGetHit());
    world.StepSeconds(0.1f);
    EXPECT_NEAR(body->material()->color().g, 0.f, 0.05f);
    world.StepSeconds(0.2f);
    EXPECT_EQ(body->material()->color(), sandy);
}

// Near the camera while the player talks to somebody else: translucent, back when it ends.
// The dialogue partner itself never fades.
TEST_F(PassengerMaterialTest, FadesNearTheCameraDuringAnotherDialogue) {
    Passenger* other = GameObject::Create("Other")->AddComponent<Passenger>();
    crowd->activePassenger = other;
    world.StepFrames(1);
    EXPECT_TRUE(look->ChangedMatToTranslucent());
    EXPECT_TRUE(body->material()->transparent);
    // The fade takes 0.2 seconds, so after 0.3 the alpha has settled at maxTransparency.
    world.StepSeconds(0.3f);
    EXPECT_NEAR(body->material()->color().a, 0.3f, 1e-4f);
    crowd->activePassenger = nullptr;
    // Long enough for the 0.2 second fade and for the swap to the opaque material that follows it.
    world.StepSeconds(0.3f);
    EXPECT_FALSE(look->ChangedMatToTranslucent());
    EXPECT_FALSE(body->material()->transparent);
    EXPECT_NEAR(body->material()->color().a, 1.f, 1e-4f);

    crowd->activePassenger = passenger;
    // The passenger is near and a dialogue is active, so it would fade if the interaction didn't
    // make Update return early.
    passenger->ActivateInteraction(GameObject::Create("Player"));
    world.StepFrames(3);
    EXPECT_FALSE(look->ChangedMatToTranslucent());
}

}  // namespace
}  // namespace Passengers
