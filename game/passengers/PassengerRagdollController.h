#pragma once
// A passenger's ragdoll: bones the player can grab and drag, release after a time that depends
// on the passenger's status, a short protection of the inspector against a passenger just
// grabbed, and what standing up needs: the lying direction, aligning the character with the
// fallen hips, and blending every bone from the fallen pose to a stand-up clip's first frame.

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"
#include "game/passengers/RagdollController.h"

namespace Passengers {

class Passenger;
class PassengerAI;
class RagdollBone;

class PassengerRagdollController : public RagdollController {
public:
    /// A bone's local pose.
    struct BoneTransform {
        engine::Vector3 Position{0.f};
        engine::Quaternion Rotation{1.f, 0.f, 0.f, 0.f};
    };

    engine::Ref<Passenger> regularController;
    engine::Ref<PassengerAI> aiController;

private:
    std::vector<BoneTransform> _standUpFromBackBoneTransforms;
    std::vector<BoneTransform> _standUpFromFrontBoneTransforms;
    std::vector<BoneTransform> _ragdollBoneTransforms;
    std::vector<engine::Ref<engine::Transform>> _bonesTransforms;
    std::vector<engine::Ref<RagdollBone>> _ragdollBones;

public:
    engine::AnimationClip standUpFromBackClip;
    engine::AnimationClip standUpFromFrontClip;
    /// Seconds of the blend from the fallen pose to the stand-up pose.
    float timeToTransitionBones = 0.5f;

private:
    bool _isFacingUp = false;

public:
    engine::LayerMask obstaclesMask;
    engine::LayerMask bonesCollisionSoundMask;
    float slipperyReleaseTime = 0.f;
    float wetReleaseTime = 0.f;
    float mouthwashedReleaseTime = 0.f;
    float borschedReleaseTime = 0.f;

private:
    double _lastTakeTime = 0.0;
    bool _cantHitController = false;

public:
    float cantHitControllerTime = 0.f;

    /// Raised once per bone when a grab clears the pins.
    engine::Event<> OnLocationToCopyNullified;

    const std::vector<engine::Ref<RagdollBone>>& RagdollBones() const { return _ragdollBones; }
    bool IsFacingUp() const { return _isFacingUp; }
    bool CantHitController() const { return _cantHitController; }
    /// Every transform under the root bone (the root included), in hierarchy order.
    const std::vector<engine::Ref<engine::Transform>>& BonesTransforms() const { return _bonesTransforms; }
    /// The recorded first-frame pose of a stand-up clip.
    const std::vector<BoneTransform>& StandUpPose(bool fromBack) const {
        return fromBack ? _standUpFromBackBoneTransforms : _standUpFromFrontBoneTransforms;
    }

    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("animator", animator);
        r.Need("ragdollRoot", ragdollRoot);
        r.Need("mainRigidbody", mainRigidbody);
        r.Need("mainCollider", mainCollider);
        r.Need("regularController", regularController);
        r.Need("aiController", aiController);
    }
    void Awake() override;
    void Update() override;

    void EnableAnimator(bool switchCollidersAndRigidbodiesImmediately) override;
    /// Lets go of every bone being dragged.
    void TurnOffBoneInteraction();
    /// A ray straight down from the root bone meets the ground within `maxDistance`.
    bool HipsCloseToGround(float maxDistance, engine::LayerMask groundMask) const;
    /// Face up when the root bone's forward points upward.
    void DetermineDirection();
    /// Turns the character about the vertical so it faces the way the fallen hips point.
    void AlignRotationToHips();
    /// Puts the character on the ground under the hips.
    void AlignPositionToHips(engine::LayerMask groundMask);
    /// Records the present local pose of every bone transform.
    void PopulateRagdollBoneTransforms();
    /// Blends every bone from the recorded pose to the matching stand-up pose.
    engine::Routine TransitionBonesToStandUp();

private:
    void HandleBoneInteracted();
    engine::Routine ProtectController();
    void RecordPose(const engine::AnimationClip& clip, std::vector<BoneTransform>& into);
};

}  // namespace Passengers
