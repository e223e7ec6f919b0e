#pragma once
// A joint with six degrees of freedom, each locked, limited or free. Linear axes are the joint's
// axes (`axis`, `secondaryAxis`, and their cross product); angular limits in degrees. The axis
// with the smaller of the Y and Z limits is solved as the middle one (it cannot pass ±90°).
// With every linear axis locked, no connected body and a connected anchor moved each frame, it
// pins the body to a moving point.

#include "engine/physics/Joint.h"

namespace engine {

/// Freedom of one axis of a ConfigurableJoint.
enum class ConfigurableJointMotion { Locked, Limited, Free };

class ConfigurableJoint final : public Joint {
public:
    /// Second joint axis in local space.
    const Vector3& secondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(const Vector3& a);

    ConfigurableJointMotion xMotion() const { return motion_[0]; }
    ConfigurableJointMotion yMotion() const { return motion_[1]; }
    ConfigurableJointMotion zMotion() const { return motion_[2]; }
    ConfigurableJointMotion angularXMotion() const { return motion_[3]; }
    ConfigurableJointMotion angularYMotion() const { return motion_[4]; }
    ConfigurableJointMotion angularZMotion() const { return motion_[5]; }
    void SetXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
    void SetYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
    void SetZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
    void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
    void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
    void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }

    /// Distance each limited linear axis may travel either way from the rest point.
    float linearLimit() const { return linearLimit_; }
    void SetLinearLimit(float distance);
    /// Twist range about the main axis.
    float lowAngularXLimit() const { return lowAngularX_; }
    void SetLowAngularXLimit(float degrees);
    float highAngularXLimit() const { return highAngularX_; }
    void SetHighAngularXLimit(float degrees);
    /// Symmetric limits about the secondary axis and the third axis (each at most 90).
    float angularYLimit() const { return angularY_; }
    void SetAngularYLimit(float degrees);
    float angularZLimit() const { return angularZ_; }
    void SetAngularZLimit(float degrees);

protected:
    Vector3 secondAxis() const override { return secondaryAxis_; }
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                        const btTransform& frameB) const override;

private:
    void SetMotion(int i, ConfigurableJointMotion m);

    Vector3 secondaryAxis_{0.f, 1.f, 0.f};
    ConfigurableJointMotion motion_[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
    float linearLimit_ = 0.f;
    float lowAngularX_ = 0.f;
    float highAngularX_ = 0.f;
    float angularY_ = 0.f;
    float angularZ_ = 0.f;
};

}  // namespace engine
