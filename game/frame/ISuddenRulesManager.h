#pragma once
// The sudden rules of a route scene, reached through its socket. The per-passenger test joins
// this interface with the passengers.

#include "engine/core/Event.h"
#include "engine/core/Socket.h"

namespace Passengers {
class Passenger;
}

namespace SuddenRules {

class ISuddenRulesManager {
public:
    virtual ~ISuddenRulesManager() = default;
    /// Every banning rule multiplies its fine by this.
    virtual float FinesMultiplier() const = 0;
    /// Raised when a sudden rule has been applied.
    virtual engine::Event<>& OnSuddenRuleApplied() = 0;
    /// Applies a random rule now in the regular state, else once the player is back in it.
    virtual void PrepareApplyRandomRule() = 0;
    /// Sum over the rules in force of each rule's violator count.
    virtual int GetTotalRuleViolatorsAmount() = 0;
    /// Sum over the rules in force of each rule's total fine.
    virtual int GetTotalFineForRuleViolators() = 0;
    /// Whether the passenger breaks one of the rules in force.
    virtual bool IsPassengerRuleViolator(const Passengers::Passenger& passenger) = 0;
};

using SuddenRulesManagerSocket = engine::Socket<ISuddenRulesManager>;

}  // namespace SuddenRules
