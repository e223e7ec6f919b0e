#pragma once
// What a bus stop asks of the NPCs it creates and lets on and off: the passengers, the
// inspector and the seller. Their main components implement these, so the stop finds them on
// the object the spawning service returns.

#include "engine/core/Math.h"

namespace Frame {

/// A passenger as the stop sees it while it waits, boards, rides and alights.
class IStopPassenger {
public:
    virtual ~IStopPassenger() = default;
    /// Locks the body on every axis.
    virtual void FreezeRigidBody() = 0;
    virtual void UnfreezeRigidBody() = 0;
    virtual int DestinationBusStopIndex() const = 0;
    virtual bool InInteraction() const = 0;
    virtual bool IsStandingUp() const = 0;
    virtual bool IsFlying() const = 0;
    virtual bool IsKnockedOut() const = 0;
    virtual bool IsSitting() const = 0;
    /// Gets up from its seat.
    virtual void StandUp() = 0;
    /// Switches the passenger's own navigation agent on or off.
    virtual void SetOwnAgentEnabled(bool enabled) = 0;
    virtual void SyncOwnAgentPosition() = 0;
    virtual void TurnOffTieToShadowAgent() = 0;
    virtual void TurnOnTieToShadowAgent() = 0;
    virtual void SetOwnAgentDestination(const engine::Vector3& destination) = 0;
    /// True from the moment it first entered the bus: from then on its own leaving removes it.
    virtual bool HasEnteredBus() const = 0;
    /// Leaves the scene at once, with the stop it waited at.
    virtual void RemoveWithStop() = 0;
};

/// The inspector or the seller as the stop sees it: held at the kerb, then sent to the bus.
class IStopVisitor {
public:
    virtual ~IStopVisitor() = default;
    /// Locks the three position axes of the body.
    virtual void FreezeRbPosition() = 0;
    virtual void UnfreezeRbPosition() = 0;
    /// True from the moment it has entered the bus.
    virtual bool IsInBus() const = 0;
    virtual void SetOwnAgentDestination(const engine::Vector3& destination) = 0;
};

/// The seller: a visitor whose stay aboard ends on its own.
class IStopSeller : public IStopVisitor {
public:
    /// Starts the wait-and-leave routine.
    virtual void StartWaitAndDisappear() = 0;
};

}  // namespace Frame
