#pragma once
// The consumables the player owns and uses, reached through its socket.

#include "engine/core/Socket.h"

namespace Shop::Consumables {

class IConsumablesManager {
public:
    virtual ~IConsumablesManager() = default;
    virtual void ObtainXrayGlasses() = 0;
    virtual void UnobtainXrayGlasses() = 0;
    virtual void ObtainInspectorHammer() = 0;
    virtual void UnobtainInspectorHammer() = 0;
    virtual void UseInspectorHammer() = 0;
    virtual void ObtainTicketsGrenade() = 0;
    virtual void UnobtainTicketsGrenade() = 0;
    virtual void UseTicketsGrenade() = 0;
    virtual void ObtainPerfume() = 0;
    virtual void UnobtainPerfume() = 0;
    virtual void ObtainMop() = 0;
    virtual void UnobtainMop() = 0;
    virtual void ObtainWipe() = 0;
    virtual void UnobtainWipe() = 0;
    virtual void ObtainQuantumTape() = 0;
    virtual void UnobtainQuantumTape() = 0;
    /// The quantum tape is owned (a broken window then mends with one press).
    virtual bool HasQuantumTape() const = 0;
};

using ConsumablesManagerSocket = engine::Socket<IConsumablesManager>;

}  // namespace Shop::Consumables
