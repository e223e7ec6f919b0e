/*
 * Translates the joint's settings into a Bullet six-degree spring constraint. The setters only
 * store values and ask the base class for a rebuild, and CreateConstraint reads them all when it
 * runs. In the limits it passes on, equal bounds lock an axis and a lower bound above the upper
 * one frees it.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

void ConfigurableJoint::SetSecondaryAxis(const Vector3& a) {
    // The axis is part of the joint's frame, so the rest pose is taken again, unlike for the
    // limits below.
    secondaryAxis_ = a;
    FramesChanged();
}
void ConfigurableJoint::SetMotion(int i, ConfigurableJointMotion m) {
    // Indices 0 to 2 are the linear axes, 3 to 5 the angular ones.
    motion_[i] = m;
    LimitsChanged();
}
void ConfigurableJoint::SetLinearLimit(float distance) {
    // The sign is dropped because the limit is applied both ways: -0.5 allows travel from -0.5 to
    // 0.5.
    linearLimit_ = std::fabs(distance);
    LimitsChanged();
}
void ConfigurableJoint::SetLowAngularXLimit(float degrees) {
    lowAngularX_ = Mathf::Clamp(degrees, -177.f, 177.f);
    LimitsChanged();
}
void ConfigurableJoint::SetHighAngularXLimit(float degrees) {
    highAngularX_ = Mathf::Clamp(degrees, -177.f, 177.f);
    LimitsChanged();
}
void ConfigurableJoint::SetAngularYLimit(float degrees) {
    angularY_ = Mathf::Clamp(std::fabs(degrees), 0.f, 177.f);
    LimitsChanged();
}
void ConfigurableJoint::SetAngularZLimit(float degrees) {
    angularZ_ = Mathf::Clamp(std::fabs(degrees), 0.f, 177.f);
    LimitsChanged();
}

std::unique_ptr<btTypedConstraint> ConfigurableJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                       const btTransform& frameA,
                                                                       const btTransform& frameB) const {
    // The middle axis of the Euler order cannot pass 90 degrees: give that role to the axis
    // with the smaller range.
    auto range = [&](int i, float limit) { return motion_[i] == ConfigurableJointMotion::Free ? 180.f : limit; };
    // With Y at 120 and Z at 45 degrees, Z becomes the middle axis and Y keeps its full range. A
    // tie goes to Y.
    bool yMiddle = range(4, angularY_) <= range(5, angularZ_);
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, frameA, frameB, yMiddle ? RO_XYZ : RO_XZY);
    btVector3 linLo, linHi;
    for (int i = 0; i < 3; ++i) {
        switch (motion_[i]) {
        case ConfigurableJointMotion::Locked: linLo[i] = linHi[i] = 0.f; break;
        case ConfigurableJointMotion::Limited: linLo[i] = -linearLimit_, linHi[i] = linearLimit_; break;
        case ConfigurableJointMotion::Free: linLo[i] = 1.f, linHi[i] = -1.f; break;  // lower above upper: free
        }
    }
    c->setLinearLowerLimit(linLo);
    c->setLinearUpperLimit(linHi);
    // Locked positions pull back hard, so a body pinned to a moving point keeps up with it.
    for (int i = 0; i < 3; ++i)
        if (motion_[i] == ConfigurableJointMotion::Locked) c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, i);
    const int middle = yMiddle ? 1 : 2;
    const float kMiddleMax = 89.f * Mathf::Deg2Rad;
    btVector3 angLo, angHi;
    for (int i = 0; i < 3; ++i) {
        float lo, hi;
        // Each end is set on its own, so they may arrive swapped; unsorted, they would read as a
        // free axis.
        if (i == 0) lo = std::min(lowAngularX_, highAngularX_), hi = std::max(lowAngularX_, highAngularX_);
        else lo = -(i == 1 ? angularY_ : angularZ_), hi = -lo;
        lo *= Mathf::Deg2Rad;
        hi *= Mathf::Deg2Rad;
        switch (motion_[3 + i]) {
        case ConfigurableJointMotion::Locked: lo = hi = 0.f; break;
        case ConfigurableJointMotion::Limited: break;
        case ConfigurableJointMotion::Free: lo = 1.f, hi = -1.f; break;
        }
        if (i == middle && lo <= hi) lo = std::max(lo, -kMiddleMax), hi = std::min(hi, kMiddleMax);
        // Only a free axis still has its bounds reversed here. As the middle one it gets ±89
        // degrees instead of full freedom.
        if (i == middle && lo > hi) lo = -kMiddleMax, hi = kMiddleMax;
        angLo[i] = lo;
        angHi[i] = hi;
    }
    c->setAngularLowerLimit(angLo);
    c->setAngularUpperLimit(angHi);
    return c;
}

}  // namespace engine
