// The passengers' prefabs in a bus: the bodies of every look, a kick that flies the real ragdoll
// and its stand-up back into the animated body, and the payment items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/frame/Layers.h"
#include "game/passengers/CardFactory.h"
#include "game/passengers/CardUnit.h"
#include "game/passengers/PassengerTestScene.h"
#include "game/passengers/TravelPassFactory.h"
#include "game/passengers/TravelPassUnit.h"
#include "game/scenes/AvatarPhotos.h"
#include "game/scenes/PassengerPrefabs.h"
#include "game/scenes/TravelPassCard.h"

namespace {

using namespace engine;
using Passengers::testscene::BusScene;

class PassengerPrefabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scenes::RegisterPassengerPrefabs();
        scene.Build(Vector3(100, 0, 0));
        socket->Instance = static_cast<Passengers::IPassengersManager*>(scene.crowd);
    }
    void TearDown() override { socket->Instance = nullptr; }

    Scenes::PassengerHandle Spawn(const std::string& prefab, const Vector3& at) {
        const auto* p = Scenes::PassengerPrefab(prefab);
        EXPECT_NE(p, nullptr) << prefab;
        if (!p) return {};
        Scenes::PassengerHandle h = Instantiate(*p, at, Quaternion(1, 0, 0, 0));
        h.ai->SetShadowBus(&scene.shadowBus->gameObject());
        h.ai->SetPayingMethod(Passengers::PayingMethods::Wait);
        h.ai->SetDesireToSit(Passengers::DesireToSit::Stand);
        return h;
    }

    World world;
    BusScene scene;
    std::shared_ptr<Passengers::PassengersManagerSocket> socket = Assets::Shared<Passengers::PassengersManagerSocket>();
};

TEST_F(PassengerPrefabsTest, EveryLookHasANamedRagdollOnTheBoneLayerAndChildrenAreSmaller) {
    std::map<std::string, float> hipsHeight;
    for (const Scenes::PassengerLook& look : Scenes::PassengerLooks()) {
        Scenes::PassengerHandle h = Spawn(look.prefabName, Vector3(0, 0, 30));
        ASSERT_NE(h.root, nullptr) << look.prefabName;
        EXPECT_EQ(h.root->layer(), Layers::kPassenger);
        std::set<std::string> names;
        for (Passengers::RagdollBone* b : h.bones) {
            names.insert(b->name());
            EXPECT_EQ(b->gameObject().layer(), Layers::kRagdollBones) << b->name();
        }
        for (const char* n : {"Hips", "Spine", "Head", "UpperArmL", "LowerArmR", "UpperLegR", "LowerLegL"})
            EXPECT_TRUE(names.count(n)) << look.prefabName << " has no " << n;
        EXPECT_EQ(h.ragdoll->RagdollBones().size(), h.bones.size());
        EXPECT_EQ(h.ragdoll->Rigidbodies().size(), h.bones.size());
        EXPECT_EQ(h.ragdoll->RagdollRoot(), h.hips);
        // The stand-up poses were taken from the clips: the first frame lies the hips down.
        const auto& fromBack = h.ragdoll->StandUpPose(true);
        ASSERT_FALSE(fromBack.empty());
        EXPECT_LT(fromBack[0].Position.y, 0.3f * look.size) << look.prefabName;
        hipsHeight[look.prefabName] = h.hips->localPosition().y;
    }
    world.StepFrames(2);
    EXPECT_LT(hipsHeight["PassengerBoy"], 0.8f * hipsHeight["PassengerMan"]);
    EXPECT_LT(hipsHeight["PassengerGirl"], 0.8f * hipsHeight["PassengerWoman"]);
}

// The real body kicked aboard: every bone flies, it lands, stands up through the blend and the
// clip, and ends upright on its animated body, still in the bus.
TEST_F(PassengerPrefabsTest, AKickFliesTheRagdollAndTheStandUpEndsUprightOnTheAnimatedBody) {
    Scenes::PassengerHandle h = Spawn("PassengerMan", Vector3(100, 0.02f, 5));
    world.StepFrames(2);
    h.passenger->transform().SetPosition(scene.bus->transform().TransformPoint(Vector3(0, 0.02f, 0)));
    world.StepFrames(2);
    ASSERT_TRUE(h.passenger->IsInBus());
    const float restHips = h.hips->localPosition().y;
    EXPECT_NEAR(restHips, 0.95f, 0.05f);

    h.ai->HandleGettingHit(Vector3(150, 350, 0), 1.f, ForceMode::Impulse);
    ASSERT_TRUE(h.ragdoll->RagdollEnabled());
    EXPECT_FALSE(h.animator->enabled());
    EXPECT_FALSE(h.mainCollider->enabled());
    world.StepFrames(2);
    for (Passengers::RagdollBone* b : h.bones) {
        EXPECT_FALSE(b->Body()->isKinematic()) << b->name();
        EXPECT_GT(b->Body()->velocity().y, 2.f) << b->name() << " does not fly";
    }

    bool stoodUp = false;
    for (int f = 0; f < 60 * 10 && !(stoodUp && !h.ai->IsStandingUp() && !h.ai->IsFlying()); ++f) {
        world.Step(1 / 60.f);
        stoodUp = stoodUp || h.ai->IsStandingUp();
        ASSERT_TRUE(h.passenger->IsInBus()) << "frame " << f;
    }
    ASSERT_TRUE(stoodUp);
    EXPECT_FALSE(h.ai->IsFlying());
    EXPECT_FALSE(h.ragdoll->RagdollEnabled());
    EXPECT_TRUE(h.animator->enabled());
    EXPECT_TRUE(h.mainCollider->enabled());
    EXPECT_FALSE(h.mainBody->isKinematic());
    for (Passengers::RagdollBone* b : h.bones) EXPECT_TRUE(b->Body()->isKinematic()) << b->name();
    // Upright again: hips at standing height over the feet, the head above them.
    world.StepFrames(5);
    EXPECT_NEAR(h.hips->localPosition().y, restHips, 0.06f);
    const Vector3 head = h.root->transform().InverseTransformPoint(h.hips->Find("Spine/Head")->position());
    EXPECT_GT(head.y, 1.4f);
    EXPECT_LT(std::hypot(head.x, head.z), 0.2f);
    EXPECT_TRUE(scene.InsideBus(scene.Local(h.passenger->transform())));
}

TEST_F(PassengerPrefabsTest, TheTravelPassCardShowsItsPassAndTheCardFactoryPutsItsCardInTheHand) {
    auto* pass = Instantiate(Scenes::TravelPassCardPrefab());
    ASSERT_NE(pass, nullptr);
    pass->SetFullName("Ivan Petrov");
    pass->SetDateOfBirth("29.02.1988");
    pass->SetExpireDate("01.03.2027");
    pass->SetAvatarPhoto("avatar_old_woman");
    world.StepFrames(1);
    auto* view = pass->gameObject().GetComponent<Scenes::TravelPassCard>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->fullName->text(), "Ivan Petrov");
    EXPECT_EQ(view->dateOfBirth->text(), "29.02.1988");
    EXPECT_EQ(view->expireDate->text(), "01.03.2027");
    EXPECT_EQ(view->photo->sprite, "avatar_old_woman");
    EXPECT_EQ(view->photo->color, Scenes::AvatarColor("avatar_old_woman"));
    EXPECT_NE(Scenes::AvatarColor("avatar_old_woman"), Scenes::AvatarColor("avatar_man"));
    // A forged photo is drawn from every photo the passengers use.
    for (const Scenes::AvatarPhoto& a : Scenes::AvatarPhotos())
        EXPECT_NE(std::find(Scenes::TravelPassFactoryAsset()->avatars.begin(),
                            Scenes::TravelPassFactoryAsset()->avatars.end(), a.name),
                  Scenes::TravelPassFactoryAsset()->avatars.end());

    Scenes::PassengerHandle h = Spawn("PassengerGirl", Vector3(0, 0, 30));
    world.StepFrames(1);
    Passengers::PassengerItem* card =
        Scenes::CardFactoryAsset()->CreateItem(h.itemSpawnLocation, h.passenger, {});
    ASSERT_NE(dynamic_cast<Passengers::CardUnit*>(card), nullptr);
    EXPECT_EQ(card->transform().parent(), h.itemSpawnLocation);
    EXPECT_NEAR(glm::length(card->transform().position() - h.itemSpawnLocation->position()), 0.f, 1e-4f);
}

}  // namespace
