#pragma once
// A ball joint for ragdoll limbs: twist about `axis` between the low and high twist limits and
// swing within a cone (swing 1 about `swingAxis`, swing 2 about the axis orthogonal to both).
// Angles in degrees.

#include "engine/physics/Joint.h"

namespace engine {

class CharacterJoint final : public Joint {
public:
    /// Axis the limb swings about for swing 1, in local space.
    const Vector3& swingAxis() const { return swingAxis_; }
    void SetSwingAxis(const Vector3& a);
    /// Twist range about `axis` (low below zero, high above).
    float lowTwistLimit() const { return lowTwist_; }
    void SetLowTwistLimit(float degrees);
    float highTwistLimit() const { return highTwist_; }
    void SetHighTwistLimit(float degrees);
    /// Swing half-angle about `swingAxis`.
    float swing1Limit() const { return swing1_; }
    void SetSwing1Limit(float degrees);
    /// Swing half-angle about the third axis.
    float swing2Limit() const { return swing2_; }
    void SetSwing2Limit(float degrees);

protected:
    Vector3 secondAxis() const override { return swingAxis_; }
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                        const btTransform& frameB) const override;

private:
    Vector3 swingAxis_{0.f, 1.f, 0.f};
    float lowTwist_ = -20.f;
    float highTwist_ = 70.f;
    float swing1_ = 40.f;
    float swing2_ = 40.f;
};

}  // namespace engine
