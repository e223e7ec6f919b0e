#pragma once
// The passengers' prefabs: one body per look (man, woman, boy, girl, old man, old woman), the
// shadow agent they ride the bus on, and their payment items with the factories that make them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace engine {
class Animator;
class AnimatorController;
class Material;
class CapsuleCollider;
class GameObject;
class Image;
class Label;
class NavMeshAgent;
class ParticleSystemRenderer;
class Renderer;
class Rigidbody;
class Transform;
}  // namespace engine
namespace Frame {
class ShadowAgentTieToObject;
}
namespace Passengers {
class CardFactory;
class CardUnit;
class CashFactory;
class CashUnit;
class Passenger;
class PassengerAI;
class PassengerAnimations;
class PassengerFight;
class PassengerHand;
class PassengerIndicatorIcons;
class PassengerMaterial;
class PassengerParticles;
class PassengerSounds;
class PassengerStealTrigger;
class PassengerPhrase;
class PassengerRagdollController;
class RagdollBone;
class TravelPassFactory;
class TravelPassUnit;
}  // namespace Passengers

namespace Scenes {

/// The parts of a new passenger. After Instantiate a spawner gives the passenger its data
/// (SetPassengerData, name, date of birth, photo, payment, items factory, route, destination)
/// and the AI its shadow bus (SetShadowBus), paying method and wish to sit.
struct PassengerHandle {
    engine::GameObject* root = nullptr;
    Passengers::Passenger* passenger = nullptr;
    Passengers::PassengerAI* ai = nullptr;
    Passengers::PassengerAnimations* animations = nullptr;
    Passengers::PassengerRagdollController* ragdoll = nullptr;
    engine::Animator* animator = nullptr;
    engine::Rigidbody* mainBody = nullptr;
    engine::CapsuleCollider* mainCollider = nullptr;
    Frame::ShadowAgentTieToObject* shadowAgentTie = nullptr;
    /// Walks the passenger outside the bus; off until a stop's surface is there to walk on.
    engine::NavMeshAgent* ownAgent = nullptr;
    engine::Transform* hips = nullptr;
    /// Every ragdoll bone, hips first, in hierarchy order.
    std::vector<Passengers::RagdollBone*> bones;
    engine::Transform* itemSpawnLocation = nullptr;
    engine::Transform* additionalItemSpawnLocation = nullptr;
    Passengers::PassengerFight* fight = nullptr;
    Passengers::PassengerMaterial* material = nullptr;
    Passengers::PassengerSounds* sounds = nullptr;
    Passengers::PassengerParticles* particles = nullptr;
    Passengers::PassengerIndicatorIcons* indicatorIcons = nullptr;
    Passengers::PassengerHand* hand = nullptr;
    Passengers::PassengerStealTrigger* stealTrigger = nullptr;
    Passengers::PassengerPhrase* phrase = nullptr;
    /// The body's drawn parts, which fade and take the status tints, and its effects' renderers.
    std::vector<engine::Renderer*> bodyRenderers;
    std::vector<engine::ParticleSystemRenderer*> particleRenderers;
};

/// How one kind of passenger looks: its size against a grown man and its colours.
struct PassengerLook {
    std::string prefabName;
    float size = 1.f;
    float build = 1.f;
    engine::Color skin;
    engine::Color hair;
    engine::Color top;
    engine::Color legs;
    bool skirt = false;
};

/// How a person's body is made: the root's layer, the one material of its drawn parts, its
/// animator's controller, and what each ragdoll bone gets beyond its body, collider and joint.
struct PersonBodyOptions {
    int rootLayer = 0;
    std::shared_ptr<const engine::Material> material;
    std::shared_ptr<const engine::AnimatorController> animatorController;
    std::function<void(engine::GameObject&)> onBone;
};

/// A person's body as a passenger or an inspector has it: the root with its rigid body, capsule
/// and own navigation agent (off), the jointed bones on the bone layer with their drawn limbs
/// (kinematic and off until a ragdoll takes over), the hair and nose, the animator and the tie to
/// a shadow agent.
struct PersonBody {
    engine::GameObject* root = nullptr;
    engine::Rigidbody* mainBody = nullptr;
    engine::CapsuleCollider* mainCollider = nullptr;
    engine::NavMeshAgent* ownAgent = nullptr;
    engine::Transform* hips = nullptr;
    /// Hips, spine, head, upper and lower left arm, upper and lower right arm, then the legs.
    std::vector<engine::GameObject*> bones;
    std::vector<engine::Renderer*> bodyRenderers;
    engine::Animator* animator = nullptr;
    Frame::ShadowAgentTieToObject* shadowAgentTie = nullptr;
};
PersonBody BuildPersonBody(const PassengerLook& look, const PersonBodyOptions& options);

/// Every look, in the order man, woman, boy, girl, old man, old woman.
const std::vector<PassengerLook>& PassengerLooks();
/// The prefab of a look, by its prefab name ("PassengerMan", ...); empty when there is none.
const engine::PrefabOf<PassengerHandle>* PassengerPrefab(const std::string& prefabName);

/// What a passenger's tie to the bus instantiates: an object with a navigation agent.
const engine::PrefabOf<engine::NavMeshAgent*>& ShadowAgentPrefab();

/// The payment items.
const engine::PrefabOf<Passengers::CashUnit*>& CashBundlePrefab();
const engine::PrefabOf<Passengers::CardUnit*>& BankCardPrefab();
const engine::PrefabOf<Passengers::TravelPassUnit*>& TravelPassCardPrefab();

/// The factories generation hands the passengers, each making its item from the prefab above.
std::shared_ptr<const Passengers::CashFactory> CashFactoryAsset();
std::shared_ptr<const Passengers::CardFactory> CardFactoryAsset();
std::shared_ptr<const Passengers::TravelPassFactory> TravelPassFactoryAsset();

/// Registers every prefab of this file.
void RegisterPassengerPrefabs();

}  // namespace Scenes
