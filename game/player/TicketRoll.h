#pragma once
// The player's roll of paper tickets: it shows how many are left, blinks its count when few
// remain, and gives one ticket into the hand when the player takes from it. The stock is carried
// between scenes in the GameManager's numOfTickets, which the roll mirrors on every change.

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Routine.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionReference.h"
#include "game/frame/ITicketRoll.h"
#include "game/frame/TakeableItem.h"
#include "game/player/ISellableTicketsFactory.h"

namespace engine {
class Collider;
class Label;
}  // namespace engine

namespace Player {

class HandController;

class TicketRoll : public Frame::TakeableItem, public ITicketRoll {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("col", col);
        r.Need("amountTMP", amountTMP);
        r.Need("sellableTicketsFactory", sellableTicketsFactory);
        r.Need("handController", handController);
    }

    /// The stock used when the stored stock is 0.
    int initialAmount = 0;

private:
    int _amount = 0;

public:
    /// The count.
    engine::Ref<engine::Label> amountTMP;
    /// The seller's ticket-pack factory the roll registers with.
    std::shared_ptr<Handing::Shop::SellableItems::ISellableTicketsFactory> sellableTicketsFactory;
    /// The roll's click target.
    engine::Ref<engine::Collider> col;

private:
    bool _forbidInteraction = false;

public:
    /// Below this count (and above 0) the count blinks.
    int fewTicketsAnimationThreshold = 0;

private:
    engine::Coroutine _fewTicketsAnimation;

public:
    /// Seconds of one full blink.
    float fewTicketsAnimationTickDuration = 1.f;
    engine::Color defaultTicketsTMPColor = engine::Color::white();
    engine::Color fewTicketsTMPColor = engine::Color::red();

private:
    bool _initialized = false;

public:
    /// The roll's main input action (its performed phase takes a ticket).
    engine::InputActionReference mainInteraction;
    /// The hand cursor; a take needs it to point at the roll.
    engine::Ref<HandController> handController;
    /// The scene's takeables layers and the reach of the pointer test.
    int takeablesMask = ~0;
    float maxDistance = 100.f;

    /// Runs once: registers with the ticket-pack factory and takes the stored stock, or the
    /// initial stock when the stored one is 0.
    void Initialize() override;
    /// Adds `n` tickets (negative removes); a result below 0 is refused as a whole.
    void AddTickets(int n);
    /// Tickets left.
    int Amount() const { return _amount; }
    bool ForbidInteraction() const { return _forbidInteraction; }
    void SetForbidInteraction(bool value) { _forbidInteraction = value; }
    void TurnOnCollider();
    void TurnOffCollider();
    /// Sets the stock to the initial stock and redraws, without touching numOfTickets.
    void SetInitialTicketsAmounts();
    /// True while the count blinks.
    bool IsBlinking() const { return static_cast<bool>(_fewTicketsAnimation); }

    /// The main input action's handler.
    void HandleMainInteraction(const engine::InputAction::CallbackContext& context);

    void Start() override;
    void OnEnable() override;
    /// Key E takes a ticket too.
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void TryTakeTicket();
    void TakeTicket();
    void StartBlink();
    void StopBlink();
    void ShowColor(const engine::Color& c);
    void RenderAmount();
    engine::Routine FewTicketsAnimation();
};

}  // namespace Player
