/*
 * Adds grabbing, timed release and standing up to the base ragdoll. Awake subscribes to the bones
 * and records the first frame of both stand-up clips; a bone's interaction event then starts the
 * fall, and Update ends the grip once a status time has run out. To stand up, the direction must
 * be determined before the rotation is aligned or the blend starts, and the fallen pose must be
 * recorded before the blend reads it. The pose lists share one index order, that of the collected
 * transforms.
 */
#include "game/passengers/PassengerRagdollController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/RagdollBone.h"

namespace Passengers {

using namespace engine;

namespace {
// Adds a parent before its children, so the root gets index 0 and a pose entry can be matched to
// its transform by index alone.
void CollectDepthFirst(Transform& t, std::vector<Ref<Transform>>& out) {
    out.emplace_back(&t);
    for (Transform* c : t.children()) CollectDepthFirst(*c, out);
}
}  // namespace

void PassengerRagdollController::Awake() {
    RagdollController::Awake();
    _ragdollBones.clear();
    _bonesTransforms.clear();
    Transform* root = ragdollRoot.get();
    if (!root) return;
    for (RagdollBone* bone : root->gameObject().GetComponentsInChildren<RagdollBone>(true)) {
        bone->SetObstaclesMask(obstaclesMask);
        bone->SetCollisionSoundMask(bonesCollisionSoundMask);
        bone->OnInteracted.Add(this, &PassengerRagdollController::HandleBoneInteracted);
        _ragdollBones.emplace_back(bone);
    }
    CollectDepthFirst(*root, _bonesTransforms);
    // The pose lists get their full size before RecordPose, which writes by index and does not
    // grow them.
    _standUpFromBackBoneTransforms.assign(_bonesTransforms.size(), BoneTransform{});
    _standUpFromFrontBoneTransforms.assign(_bonesTransforms.size(), BoneTransform{});
    _ragdollBoneTransforms.assign(_bonesTransforms.size(), BoneTransform{});
    RecordPose(standUpFromBackClip, _standUpFromBackBoneTransforms);
    RecordPose(standUpFromFrontClip, _standUpFromFrontBoneTransforms);
}

void PassengerRagdollController::RecordPose(const AnimationClip& clip, std::vector<BoneTransform>& into) {
    Animator* a = animator.get();
    GameObject& character = a ? a->gameObject() : gameObject();
    Transform& t = character.transform();
    const Vector3 pos = t.position();
    const Quaternion rot = t.rotation();
    // Sampling poses the live hierarchy and may move the character itself, so its position and
    // rotation are saved above and put back after the bones are read.
    clip.SampleAnimation(character, 0.f);
    for (std::size_t i = 0; i < _bonesTransforms.size(); ++i) {
        if (Transform* b = _bonesTransforms[i].get()) into[i] = BoneTransform{b->localPosition(), b->localRotation()};
    }
    t.SetPositionAndRotation(pos, rot);
}

// A grab: the passenger falls (the ragdoll takes over), every pin is dropped, and the
// inspector is kept from bumping into it for a moment.
void PassengerRagdollController::HandleBoneInteracted() {
    if (Passenger* p = regularController.get()) p->SetBoneHasBeenInteracted(true);
    if (PassengerAI* ai = aiController.get()) ai->ResetGettingHitValues(1.f);
    EnableRagdoll(true);
    // Starts the clock that Update compares with the release times; a new grab of any bone
    // restarts it.
    _lastTakeTime = Time::time;
    for (auto& ref : _ragdollBones) {
        RagdollBone* bone = ref.get();
        if (!bone) continue;
        if (bone->LocationToCopy()) bone->SetLocationToCopy(nullptr);
        // Raised for each live bone, pinned or not: with five bones and one pin, listeners are
        // called five times.
        OnLocationToCopyNullified.Raise();
    }
    StartCoroutine(ProtectController());
}

Routine PassengerRagdollController::ProtectController() {
    _cantHitController = true;
    co_await WaitForSeconds(cantHitControllerTime);
    _cantHitController = false;
}

void PassengerRagdollController::Update() {
    Passenger* p = regularController.get();
    if (!p) return;
    const double since = Time::time - _lastTakeTime;
    // Marks and times share an order, so index i pairs them. When several marks are set the
    // shortest time decides: wet at 0.5 s and slippery at 2 s lets go just after 0.5 s.
    const bool marks[] = {p->IsSlippery(), p->IsWet(), p->IsMouthwashed(), p->IsBorsched()};
    const float times[] = {slipperyReleaseTime, wetReleaseTime, mouthwashedReleaseTime, borschedReleaseTime};
    for (int i = 0; i < 4; ++i)
        if (marks[i] && since > times[i]) TurnOffBoneInteraction();
}

void PassengerRagdollController::EnableAnimator(bool switchCollidersAndRigidbodiesImmediately) {
    RagdollController::EnableAnimator(switchCollidersAndRigidbodiesImmediately);
    for (auto& bone : _ragdollBones)
        if (bone) bone->SetHasLeftBus(false);
}

void PassengerRagdollController::TurnOffBoneInteraction() {
    for (auto& bone : _ragdollBones)
        if (bone && bone->IsInteracted()) bone->StopInteraction();
}

bool PassengerRagdollController::HipsCloseToGround(float maxDistance, LayerMask groundMask) const {
    Transform* root = ragdollRoot.get();
    return root && Physics::Raycast(root->position(), Vec3::down, maxDistance, groundMask.value);
}

void PassengerRagdollController::DetermineDirection() {
    // Without a root this gives false, which selects the stand-up from the front.
    Transform* root = ragdollRoot.get();
    _isFacingUp = root && root->forward().y > 0.f;
}

void PassengerRagdollController::AlignRotationToHips() {
    Transform* root = ragdollRoot.get();
    if (!root) return;
    const Vector3 hipsPos = root->position();
    const Quaternion hipsRot = root->rotation();
    // The root's up axis gives the heading, reversed when the passenger lies face up. Dropping the
    // y part keeps the turn about the vertical.
    Vector3 dir = root->up();
    if (_isFacingUp) dir = -dir;
    dir.y = 0.f;
    dir = Vec3::Normalized(dir);
    Transform& t = transform();
    if (dir != Vector3(0.f)) t.SetRotation(Quat::FromToRotation(t.forward(), dir) * t.rotation());
    // Turning the character can carry the hips along, so their saved world pose is restored and
    // the fallen body stays where it lies.
    root->SetPositionAndRotation(hipsPos, hipsRot);
}

void PassengerRagdollController::AlignPositionToHips(LayerMask groundMask) {
    Transform* root = ragdollRoot.get();
    if (!root) return;
    const Vector3 hipsPos = root->position();
    Transform& t = transform();
    t.SetPosition(hipsPos);
    RaycastHit hit;
    // If the ray finds no ground, the character stays at the height of the hips.
    if (Physics::Raycast(hipsPos, Vec3::down, hit, Physics::Infinity, groundMask.value)) t.SetPosition(hit.point);
    root->SetPosition(hipsPos);
}

void PassengerRagdollController::PopulateRagdollBoneTransforms() {
    for (std::size_t i = 0; i < _bonesTransforms.size(); ++i)
        if (Transform* b = _bonesTransforms[i].get())
            _ragdollBoneTransforms[i] = BoneTransform{b->localPosition(), b->localRotation()};
}

// No final step: the animator takes over from wherever the last frame left the bones.
Routine PassengerRagdollController::TransitionBonesToStandUp() {
    for (auto& bone : _ragdollBones)
        if (bone) bone->SetForbidHitSounds(true);
    const double start = Time::time;
    // The target is chosen once, so a later change of direction does not switch clips in the
    // middle of a blend.
    const std::vector<BoneTransform>& target =
        _isFacingUp ? _standUpFromBackBoneTransforms : _standUpFromFrontBoneTransforms;
    // With a transition time of 0 the loop body is skipped, so the division below is not reached.
    while (Time::time < start + timeToTransitionBones) {
        // At 0.25 s of a 0.5 s blend t is 0.5, halfway between the fallen and the stand-up pose.
        const float t = Mathf::Clamp01(static_cast<float>((Time::time - start) / timeToTransitionBones));
        for (std::size_t i = 0; i < _bonesTransforms.size(); ++i) {
            Transform* b = _bonesTransforms[i].get();
            if (!b) continue;
            b->SetLocalPosition(Vec3::Lerp(_ragdollBoneTransforms[i].Position, target[i].Position, t));
            b->SetLocalRotation(Quat::Slerp(_ragdollBoneTransforms[i].Rotation, target[i].Rotation, t));
        }
        co_await NextFrame();
    }
    for (auto& bone : _ragdollBones)
        if (bone) bone->SetForbidHitSounds(false);
}

}  // namespace Passengers
