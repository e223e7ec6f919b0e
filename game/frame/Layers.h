#pragma once
// Every physics layer, layer mask and navigation area the game's scenes and prefabs use.
// Scenes and components take their numbers from here; nothing else spells a layer number.

#include "engine/nav/NavTypes.h"

namespace Layers {

// Physics layers (0-31; 0-5 are the engine's built-in ones).
inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kUI = 5;
/// The player's body.
inline constexpr int kPlayer = 8;
/// What the interaction ray can aim at: bus devices, NPCs, pickups, hub objects.
inline constexpr int kInteractable = 9;
/// The bus's body and its trigger, which stops, passengers and inspectors react to.
inline constexpr int kBus = 10;
/// Passengers' bodies (not their ragdoll bones).
inline constexpr int kPassenger = 11;
/// Ground and floors that falling things land on.
inline constexpr int kGround = 12;
/// Walls, seats and poles that block where the player is placed next to an NPC.
inline constexpr int kObstacle = 13;
/// Seat backs and armrests, which block only when the NPC sits.
inline constexpr int kSittingObstacle = 14;
/// Loose things the player picks up.
inline constexpr int kPickupable = 15;
/// The mop, which floor spills recognise.
inline constexpr int kMop = 16;
/// Ticket inspectors.
inline constexpr int kInspector = 17;
/// Surfaces a placeable device can stand on.
inline constexpr int kPuttable = 18;
/// The ragdoll bones of passengers and inspectors, which the grab ray looks for.
inline constexpr int kRagdollBones = 24;

constexpr int MaskOf(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer)); }

inline constexpr int kInteractableMask = MaskOf(kInteractable);
inline constexpr int kRagdollBonesMask = MaskOf(kRagdollBones);
/// The interaction ray: interactables and ragdoll bones.
inline constexpr int kInteractionRayMask = kInteractableMask | kRagdollBonesMask;
inline constexpr int kPlayerMask = MaskOf(kPlayer);
inline constexpr int kBusMask = MaskOf(kBus);
inline constexpr int kPassengersMask = MaskOf(kPassenger);
inline constexpr int kGroundMask = MaskOf(kGround);
inline constexpr int kObstaclesMask = MaskOf(kObstacle);
inline constexpr int kSittingObstaclesMask = kObstaclesMask | MaskOf(kSittingObstacle);
inline constexpr int kPickupablesMask = MaskOf(kPickupable);
inline constexpr int kMopMask = MaskOf(kMop);
inline constexpr int kInspectorMask = MaskOf(kInspector);
inline constexpr int kPuttableMask = MaskOf(kPuttable);
/// What a placed device may not overlap.
inline constexpr int kPuttableBlockingMask = kObstaclesMask | kPassengersMask | kInteractableMask;
/// What a kick's foot and a thrown thing can hit.
inline constexpr int kAttackableMask = kPassengersMask | kRagdollBonesMask | kInspectorMask;

// Navigation areas (0-31; 0 walkable and 1 not walkable are the engine's).
inline constexpr int kWalkableArea = engine::NavAreas::Walkable;
inline constexpr int kNotWalkableArea = engine::NavAreas::NotWalkable;
/// The floor of the shadow bus, where passengers stand and walk on board.
inline constexpr int busFloorAreaType = 3;
/// The ground of a stop, where passengers wait and walk to when they leave the bus.
inline constexpr int busStopAreaType = 4;

static_assert(busFloorAreaType < engine::NavAreas::Count && busStopAreaType < engine::NavAreas::Count);
static_assert(kRagdollBones == 24, "the game's texts name layer 24 for the ragdoll bones");

}  // namespace Layers
