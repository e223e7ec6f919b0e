#include "engine/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

void CharacterJoint::SetSwingAxis(const Vector3& a) {
    swingAxis_ = a;
    FramesChanged();
}
void CharacterJoint::SetLowTwistLimit(float degrees) {
    lowTwist_ = Mathf::Clamp(degrees, -177.f, 177.f);
    LimitsChanged();
}
void CharacterJoint::SetHighTwistLimit(float degrees) {
    highTwist_ = Mathf::Clamp(degrees, -177.f, 177.f);
    LimitsChanged();
}
void CharacterJoint::SetSwing1Limit(float degrees) {
    swing1_ = Mathf::Clamp(degrees, 0.f, 177.f);
    LimitsChanged();
}
void CharacterJoint::SetSwing2Limit(float degrees) {
    swing2_ = Mathf::Clamp(degrees, 0.f, 177.f);
    LimitsChanged();
}

std::unique_ptr<btTypedConstraint> CharacterJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                    const btTransform& frameA,
                                                                    const btTransform& frameB) const {
    // Bullet's twist range is symmetric: centre it by turning the connected frame about the axis.
    float lo = std::min(lowTwist_, highTwist_), hi = std::max(lowTwist_, highTwist_);
    float mid = (lo + hi) * 0.5f * Mathf::Deg2Rad;
    float span = (hi - lo) * 0.5f * Mathf::Deg2Rad;
    btTransform turned = frameA * btTransform(btQuaternion(btVector3(1, 0, 0), mid));
    auto c = std::make_unique<btConeTwistConstraint>(a, b, turned, frameB);
    // Tiny spans make the cone solver unstable; a fraction of a degree is as good as locked.
    constexpr float kMin = 0.5f * Mathf::Deg2Rad;
    // Swing span 1 turns about the frame's Z axis and span 2 about its Y (the swing axis).
    c->setLimit(std::max(swing2_ * Mathf::Deg2Rad, kMin), std::max(swing1_ * Mathf::Deg2Rad, kMin),
                std::max(span, kMin), 1.f, 0.6f, 1.f);
    return c;
}

}  // namespace engine
