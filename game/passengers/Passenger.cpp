/*
 * Ties together one passenger's payment, ticket, discontent, body and status marks, and passes the
 * visible work to optional controllers for AI, fight, phrases, particles and material. Start
 * subscribes the handlers; entering the bus trigger then sets up the shadow agent and marks the
 * passenger aboard, which clicks, discontent and throw-out all require. Dialogue and inspection
 * each lock the body and undo their own locks when they end. Update turns the passenger, checks
 * for a throw-out and runs the discontent clocks. Walking out and being thrown out both end in a
 * delayed removal through the crowd service.
 */
#include "game/passengers/Passenger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/bus/BusDoor.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/RouteController.h"
#include "game/frame/GameManager.h"
#include "game/frame/IGrabManager.h"
#include "game/frame/IInteractableRaycast.h"
#include "game/frame/IUIManager.h"
#include "game/frame/SoundController.h"
#include "game/frame/StateController.h"
#include "game/frame/StaticUtils.h"
#include "game/passengers/CashUnit.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerAnimations.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/PassengerHand.h"
#include "game/passengers/PassengerIndicatorIcons.h"
#include "game/passengers/PassengerItem.h"
#include "game/passengers/PassengerItemsFactory.h"
#include "game/passengers/PassengerMaterial.h"
#include "game/passengers/PassengerParticles.h"
#include "game/passengers/PassengerPhrase.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/passengers/PassengersManager.h"
#include "game/passengers/RagdollBone.h"

namespace Passengers {

using namespace engine;

bool Passenger::IsScammer() const {
    // Judged from the payment type alone, so BecomeLegal lifts the status at once by changing that
    // type.
    return _paymentType == PaymentTypes::None || _paymentType == PaymentTypes::TravelPassIncorrect ||
           _paymentType == PaymentTypes::CardInvalid;
}

bool Passenger::IsSuddenRuleViolator() const {
    SuddenRules::ISuddenRulesManager* rules = engine::LiveInstance(suddenRulesManagerSocket);
    // Without a live rules manager nobody counts as a violator.
    return rules && rules->IsPassengerRuleViolator(*this);
}

bool Passenger::WasServed() const {
    // Change and ticket are both required on top of a payment. Showing a pass counts as payment
    // only when the pass is correct. Where no change is owed, SetExpectedChange or HandItem sets
    // the change flag.
    return _gotChange && _gotTicket &&
           (_hasPaid || (_showedTravelPass && _paymentType == PaymentTypes::TravelPassCorrect));
}

Transform* Passenger::RagdollRoot() const {
    PassengerRagdollController* r = ragdollController.get();
    return r ? r->RagdollRoot() : nullptr;
}

bool Passenger::IsFlying() const {
    // A missing AI controller reads as not flying, and the other forwarded queries answer false in
    // the same way, so callers such as Interact need no null checks of their own.
    PassengerAI* ai = aiController.get();
    return ai && ai->IsFlying();
}

bool Passenger::StartedTransitionToSitting() const {
    PassengerAI* ai = aiController.get();
    return ai && ai->StartedTransitionToSitting();
}

bool Passenger::IsStandingUp() const {
    PassengerAI* ai = aiController.get();
    return ai && ai->IsStandingUp();
}

bool Passenger::IsKnockedOut() const {
    PassengerFight* f = fightController.get();
    return f && f->IsKnockedOut();
}

bool Passenger::HasLostFight() const {
    PassengerFight* f = fightController.get();
    return f && f->LostFight();
}

void Passenger::StandUp() {
    if (PassengerAI* ai = aiController.get()) ai->StandUp();
}

void Passenger::SetOwnAgentEnabled(bool enabled) {
    // The AI controller can exist without an own agent, so both are tested.
    if (PassengerAI* ai = aiController.get())
        if (engine::NavMeshAgent* agent = ai->OwnAgent()) agent->SetEnabled(enabled);
}

void Passenger::SyncOwnAgentPosition() {
    if (PassengerAI* ai = aiController.get()) ai->SyncOwnAgentPosition();
}

void Passenger::TurnOffTieToShadowAgent() {
    if (PassengerAI* ai = aiController.get()) ai->TurnOffTieToShadowAgent();
}

void Passenger::TurnOnTieToShadowAgent() {
    if (PassengerAI* ai = aiController.get()) ai->TurnOnTieToShadowAgent();
}

void Passenger::SetOwnAgentDestination(const engine::Vector3& destination) {
    if (PassengerAI* ai = aiController.get()) ai->SetOwnAgentDestination(destination);
}

bool Passenger::DroppedValuable() const {
    PassengerAI* ai = aiController.get();
    return ai && ai->DroppedItem();
}

PayingMethods Passenger::PayingMethod() const {
    PassengerAI* ai = aiController.get();
    return ai ? ai->PayingMethod() : PayingMethods::Unset;
}

// Served flags. The served step runs only for a new true value before the passenger was
// reported served; the passenger's own handlers of the two served events set
// _wasServedInvoked, so whatever order the flags come in, it is reported once.

void Passenger::ServedStep(void (PassengerAI::*reaction)(), bool scammerStep) {
    // The AI reacts before either event is raised. Both conditions are read afterwards, so they
    // see any flag the reaction has changed.
    if (PassengerAI* ai = aiController.get()) (ai->*reaction)();
    if (WasServed()) OnWasServed.Raise(this);
    // For a scammer the ticket is enough; neither payment nor change is asked for. SetHasPaid and
    // SetShowedTravelPass pass false and so leave this event out.
    if (scammerStep && _gotTicket && IsScammer()) OnScammerWasServed.Raise(this);
}

void Passenger::SetHasPaid(bool value) {
    _hasPaid = value;
    // The icon follows each call, including false and calls after the served report; only the
    // served step is guarded.
    if (PassengerIndicatorIcons* icons = indicatorIconsController.get()) icons->SetPaidIcon(value);
    if (value && !_wasServedInvoked) ServedStep(&PassengerAI::HandleHasPaid, false);
}

void Passenger::SetShowedTravelPass(bool value) {
    _showedTravelPass = value;
    if (value && !_wasServedInvoked) ServedStep(&PassengerAI::HandleShowedTravelPass, false);
}

void Passenger::SetGotChange(bool value) {
    _gotChange = value;
    if (value && !_wasServedInvoked) ServedStep(&PassengerAI::HandleGotChange, true);
}

void Passenger::SetGotTicket(bool value) {
    _gotTicket = value;
    if (PassengerIndicatorIcons* icons = indicatorIconsController.get()) icons->SetTicketIcon(value);
    if (value && !_wasServedInvoked) ServedStep(&PassengerAI::HandleGotTicket, true);
}

void Passenger::SetExpectedChange(std::int32_t value) {
    _expectedChange = value;
    // Nothing is owed at 0 or below, so the change counts as given at once. A positive amount
    // leaves the flag as it was.
    if (value <= 0 && !_wasServedInvoked) SetGotChange(true);
}

void Passenger::SetMoneyStolen(std::int32_t value) {
    _moneyStolen = value;
    if (GameObject* go = stolenMoneyObj.get()) go->SetActive(value != 0);
}

void Passenger::HandleWasServed(Passenger*) {
    _wasServedInvoked = true;
    if (PassengerPhrase* phrase = phraseController.get()) phrase->SetAlreadyGotEverythingPhrase();
    // Passed as not relaxing, so this drop may go below _minDiscontent, down to 0.
    DecreaseDiscontent(discontentWasServedDecrement, false);
}

void Passenger::HandleScammerWasServed(Passenger*) { _wasServedInvoked = true; }

void Passenger::HandleAIGettingHit() {
    // A hit on a knocked-out passenger adds no discontent, but dialogue and handing still end and
    // the event is still raised.
    if (!IsKnockedOut()) IncreaseDiscontent(discontentIncrement);
    if (_inInteraction)
        if (IPassengersManager* m = engine::LiveInstance(passengersManagerSocket)) m->ActivateRegularState(true);
    // Read after the state switch, so a handing stage that the switch has already ended is not
    // ended a second time.
    if (_inHandingStage) StopHandingStage();
    OnGettingHit.Raise();
}

void Passenger::RaiseStartFight() {
    if (PassengerPhrase* phrase = phraseController.get()) phrase->SetStartFightPhrase();
    OnStartFight.Raise(this);
}

void Passenger::HandleFightKnockedOut() {
    if (PassengerParticles* p = particlesController.get()) {
        p->PlayKnockoutParticles();
        // Only the particles stop. The stinky and sandy marks stay set until their Unset methods
        // are called.
        p->StopStinkyParticles();
        p->StopSandyParticles();
    }
    IncreaseDiscontent(discontentIncrement);
    FullyDeactivateItem();
}

void Passenger::HandleValuableTaken(float amount) {
    IncreaseDiscontent(amount);
    _valuableTaken = true;
    // Set after the discontent rise, which can choose a general complaint of its own; the phrase
    // about the valuable is the later one.
    if (PassengerPhrase* phrase = phraseController.get()) phrase->SetComplainValuableTakenPhrase();
    OnValuableTaken.Raise();
}

// Body locks.

void Passenger::FreezeRigidBody() {
    if (Rigidbody* body = rb.get()) body->SetConstraints(RigidbodyConstraints::FreezeAll);
}

void Passenger::UnfreezeRigidBody() {
    // A seated passenger stays frozen, so _isSitting has to be cleared before this call has an
    // effect.
    if (_isSitting) return;
    // Puts back the constraints recorded in Start, replacing whatever is set now, including locks
    // from AddBodyLocks.
    if (Rigidbody* body = rb.get()) body->SetConstraints(_defaultConstraints);
}

void Passenger::BecomeLegal() {
    // IsScammer turns false from here on. No served step runs: WasServed still needs the ticket,
    // the change and a shown pass or payment.
    _paymentType = PaymentTypes::TravelPassCorrect;
    OnBecomeLegal.Raise(this);
}

// Status marks: each shows as particles and, for some, a colour or shine of the body.

void Passenger::SetStinky() {
    // Like the other marks, a repeated call returns early, so the particles are not started again.
    if (_isStinky) return;
    _isStinky = true;
    if (PassengerParticles* p = particlesController.get()) p->PlayStinkyParticles();
}

void Passenger::UnsetStinky() {
    if (!_isStinky) return;
    _isStinky = false;
    if (PassengerParticles* p = particlesController.get()) p->StopStinkyParticles();
}

void Passenger::SetSandy() {
    if (_isSandy) return;
    _isSandy = true;
    if (PassengerParticles* p = particlesController.get()) p->PlaySandyParticles();
    if (PassengerMaterial* m = materialController.get()) m->SetSandyColor();
}

void Passenger::UnsetSandy() {
    if (!_isSandy) return;
    _isSandy = false;
    if (PassengerParticles* p = particlesController.get()) p->StopSandyParticles();
    if (PassengerMaterial* m = materialController.get()) m->SetDefaultColor();
}

void Passenger::SetSlippery() {
    if (_isSlippery) return;
    _isSlippery = true;
    if (PassengerParticles* p = particlesController.get()) p->PlaySlipperyParticles();
    if (PassengerMaterial* m = materialController.get()) m->SetSlipperySmoothness();
}

void Passenger::UnsetSlippery() {
    if (!_isSlippery) return;
    _isSlippery = false;
    if (PassengerParticles* p = particlesController.get()) p->StopSlipperyParticles();
    if (PassengerMaterial* m = materialController.get()) m->SetDefaultSmoothness();
}

void Passenger::SetWet() {
    if (_isWet) return;
    _isWet = true;
    if (PassengerParticles* p = particlesController.get()) p->PlayWetParticles();
    if (PassengerMaterial* m = materialController.get()) m->SetWetSmoothness();
}

void Passenger::UnsetWet() {
    if (!_isWet) return;
    _isWet = false;
    if (PassengerParticles* p = particlesController.get()) p->StopWetParticles();
    if (PassengerMaterial* m = materialController.get()) m->SetDefaultSmoothness();
}

void Passenger::SetMouthwashed() {
    if (_isMouthwashed) return;
    // Mouthwashed and borsched exclude each other. The other mark has to go first, because
    // removing it restores the default colour and would wipe out the new colour if done later.
    UnsetBorsched();
    _isMouthwashed = true;
    if (PassengerParticles* p = particlesController.get()) p->PlayMouthwashedParticles();
    if (PassengerMaterial* m = materialController.get()) m->SetMouthwashedColor();
}

void Passenger::UnsetMouthwashed() {
    if (!_isMouthwashed) return;
    _isMouthwashed = false;
    if (PassengerParticles* p = particlesController.get()) p->StopMouthwashedParticles();
    if (PassengerMaterial* m = materialController.get()) m->SetDefaultColor();
}

void Passenger::SetBorsched() {
    if (_isBorsched) return;
    // Same order as in SetMouthwashed: the old mark's return to the default colour must come
    // before the new colour.
    UnsetMouthwashed();
    _isBorsched = true;
    if (PassengerParticles* p = particlesController.get()) p->PlayBorschedParticles();
    if (PassengerMaterial* m = materialController.get()) m->SetBorschedColor();
}

void Passenger::UnsetBorsched() {
    if (!_isBorsched) return;
    _isBorsched = false;
    if (PassengerParticles* p = particlesController.get()) p->StopBorschedParticles();
    if (PassengerMaterial* m = materialController.get()) m->SetDefaultColor();
    // SetMouthwashed reaches this too when it replaces a borsched mark, so the speed is refreshed
    // on that path as well.
    if (PassengerAI* ai = aiController.get()) ai->RefreshCurrentShadowAgentSpeedToDefault();
}

// Interaction: the player's click, the dialogue with its handing stages, the inspector's check.

IPassengersManager* Passenger::Crowd() const {
    return engine::LiveInstance(passengersManagerSocket);
}

// Locks position and turning about the vertical axis, and reports through `added` which locks are
// new. If the body already froze rotation about Y, `added` holds just the position bits and
// RemoveBodyLocks later clears those alone. The dialogue and the inspection each keep a separate
// record.
void Passenger::AddBodyLocks(RigidbodyConstraints& added) {
    Rigidbody* body = rb.get();
    if (!body) return;
    const RigidbodyConstraints before = body->constraints();
    const RigidbodyConstraints locks = RigidbodyConstraints::FreezePosition | RigidbodyConstraints::FreezeRotationY;
    // Only what was not locked already, so removing them leaves the body's own locks.
    added = locks & ~before;
    body->SetConstraints(before | locks);
    body->SetVelocity(Vector3(0.f));
    // The added locks leave rotation about X and Z alone, so leftover spin is stopped by hand.
    body->SetAngularVelocity(Vector3(0.f));
}

void Passenger::RemoveBodyLocks(RigidbodyConstraints& added) {
    if (Rigidbody* body = rb.get()) body->SetConstraints(body->constraints() & ~added);
    // Emptied so that a second removal takes nothing away.
    added = RigidbodyConstraints::None;
}

void Passenger::Interact(GameObject* interactor) {
    // All refusals come before anything is stored, so an ignored click leaves the current
    // interactor in place.
    if (!_isInBus || IsFlying() || _isBeingChecked || !_canBeInteracted || StartedTransitionToSitting()) return;
    _interactor = interactor;
    InitializeDialogue(true);
}

void Passenger::InitializeDialogue(bool handingEnded) {
    // Stored before the state switch, so a handing stage opened by the switch already has it.
    // StopHandingStage reads it to decide whether to raise OnEndHanding.
    _handingEnded = handingEnded;
    if (IPassengersManager* m = Crowd()) {
        m->ActivateRegularState(false);
        m->ActivateDialogueState(this);
    }
}

void Passenger::ActivateInteraction(GameObject* interactor) {
    _interactor = interactor;
    _inInteraction = true;
    // A standing passenger is set to the floor height recorded on boarding before the position is
    // locked below. A seated one keeps the height of the seat.
    if (!_isSitting) {
        Vector3 p = transform().position();
        p.y = _floorYPos;
        transform().SetPosition(p);
    }
    AddBodyLocks(_interactionLocks);
    if (PassengerAI* ai = aiController.get()) {
        if (NavMeshAgent* own = ai->OwnAgent(); own && own->enabled()) ai->TurnOffOwnAgent();
        // The tie is cut for the length of the dialogue; DeactivateInteraction restores it under
        // stricter conditions.
        if (!_isSitting) ai->TurnOffTieToShadowAgent();
        ai->SetIsStandingUp(false);
    }
}

void Passenger::DeactivateInteraction(bool setBufferPhrase) {
    _interactor.reset();
    _inInteraction = false;
    RemoveBodyLocks(_interactionLocks);
    if (PassengerAI* ai = aiController.get()) {
        NavMeshAgent* own = ai->OwnAgent();
        if (own && own->enabled() && !IsKnockedOut()) ai->TurnOnOwnAgent();
        // Someone who sat down, was knocked out or went flying during the dialogue is not tied
        // back to the shadow agent.
        if (!_isSitting && !IsKnockedOut() && !ai->IsFlying()) ai->TurnOnTieToShadowAgent();
    }
    if (setBufferPhrase)
        if (PassengerPhrase* phrase = phraseController.get()) phrase->SetBufferPhrase();
    // Raised last, so listeners find the interaction flag cleared and the locks removed.
    OnInteractionEnd.Raise();
}

void Passenger::TryStopDialogue() {
    // Payment is not tested: ticket and change alone decide whether the dialogue may close.
    if (!_inInteraction || !_gotTicket || !_gotChange) return;
    // With this option set, an additional item still held keeps the dialogue open.
    if (_dontCancelInteractionIfAdditionalItemActive && _additionalItem) return;
    if (PassengerPhrase* phrase = phraseController.get()) phrase->SetAlreadyGotEverythingPhrase();
    if (IPassengersManager* m = Crowd()) m->ActivateRegularState(true);
}

// Chooses what the player can click. After a real or fake payment, or for a passenger with no
// means of payment, it is the hand's collider. Otherwise the hand's collider goes off and HandItem
// presents the cash, card or pass.
void Passenger::StartHandingStage() {
    _inHandingStage = true;
    PassengerHand* hand = passengerHand.get();
    if (_hasPaid || _hasPaidFake) {
        if (hand) hand->TurnOnCollider();
    } else {
        if (hand) hand->TurnOffCollider();
        if (_paymentType == PaymentTypes::None) {
            if (hand) hand->TurnOnCollider();
        } else {
            HandItem();
        }
    }
    // Read after HandItem, which can set the change flag. A card payer who already holds a ticket
    // becomes settled there, so the hand stays in and the dialogue closes.
    const bool settled = _gotTicket && _gotChange;
    if (!settled && !_isSitting)
        if (PassengerAnimations* a = animationsController.get()) a->ExtendHand();
    if (settled)
        if (IPassengersManager* m = Crowd()) m->ActivateRegularState(true);
}

void Passenger::HandItem() {
    // An item from an earlier stage is shown again, and the change flag and expected change keep
    // their values.
    if (PassengerItem* item = _item.get()) {
        item->HideItem();
        item->RenderItem();
        // Removing before adding keeps this handler subscribed once, however often the stage is
        // reopened.
        item->ItemTaken.Remove(this, &Passenger::InvokeOnItemTake);
        item->ItemTaken.Add(this, &Passenger::InvokeOnItemTake);
        if (Player::IUIManager* ui = Player::IUIManager::instance.get())
            if (Transform* pass = ui->TravelPass()) pass->gameObject().SetActive(true);
        // TurnOffHandingColliders may have disabled it, and the item could not be clicked without
        // it.
        if (Collider* c = item->UnitCollider()) c->SetEnabled(true);
        return;
    }
    // A payer without an item factory has nothing to show; the card path can still serve it.
    if (!_itemsFactory) {
        _gotChange = true;
        return;
    }
    _item = _itemsFactory->CreateItem(itemSpawnLocation.get(), this,
                                      [this](Frame::TakeableItem* sender, const Frame::EventArgs* e) {
                                          InvokeOnItemTake(sender, e);
                                      });
    if (_paymentType == PaymentTypes::Cash) {
        _gotChange = false;
        const auto* cash = dynamic_cast<const CashUnit*>(_item.get());
        // An item that is not cash counts as 0, and without a money manager the ticket costs 0. If
        // the notes total 20 and the ticket costs 6, the expected change is 14.
        const int value = cash ? cash->GetTotalValue() : 0;
        Player::IMoneyManager* money = engine::LiveInstance(moneyManagerSocket);
        _expectedChange = value - (money ? money->TicketCost() : 0);
    } else {
        // Nothing is given back on a card or pass, so the change counts as settled from the start.
        _gotChange = true;
    }
}

void Passenger::HideItem(std::function<void()> callback, bool immediately) {
    // Without an item the callback is dropped uncalled, so a caller must not depend on it to
    // continue.
    if (PassengerItem* item = _item.get()) item->HideItem(std::move(callback), immediately);
}

void Passenger::RenderItem() {
    if (PassengerItem* item = _item.get()) item->RenderItem();
}

void Passenger::TurnOffHandingColliders() {
    if (PassengerItem* item = _item.get())
        if (Collider* c = item->UnitCollider()) c->SetEnabled(false);
}

void Passenger::TurnOnHandingColliders() {
    if (PassengerItem* item = _item.get())
        if (Collider* c = item->UnitCollider()) c->SetEnabled(true);
}

void Passenger::InvokeOnItemTake(Frame::TakeableItem*, const Frame::EventArgs* e) {
    // Sends the passenger's current item and ignores the sender argument.
    if (IPassengersManager* m = Crowd()) m->RaiseItemTakeEvent(e, _item.get());
}

void Passenger::StopHandingStage() {
    _inHandingStage = false;
    // Hidden immediately and without a callback, so nothing waits for an animation.
    if (PassengerItem* item = _item.get()) item->HideItem({}, true);
    if (PassengerAnimations* a = animationsController.get()) a->RetractHand();
    // Complains only when something was paid or shown and the ticket or the change is still due. A
    // passenger who handed over nothing keeps the present phrase.
    if ((_hasPaid || _hasPaidFake || _showedTravelPass) && (!_gotTicket || !_gotChange))
        if (PassengerPhrase* phrase = phraseController.get()) phrase->SetComplainingPhrase(_gotTicket, _gotChange);
    // A dialogue opened with InitializeDialogue(false) skips this event for one stage; the flag
    // then goes back to true for the next.
    if (_handingEnded) OnEndHanding.Raise();
    _handingEnded = true;
}

Routine Passenger::StartGettingChecked(GameObject* inspector, std::function<void(bool)> callback) {
    // A Ref is carried across the wait instead of the raw pointer, since the inspector may be
    // destroyed meanwhile.
    Ref<GameObject> who(inspector);
    if (_inInteraction)
        if (IPassengersManager* m = Crowd()) m->ActivateRegularState(true);
    // The wait below lasts as long as the passenger is flying, so standing up is started here. One
    // already getting up is left to finish, and a knocked-out one is not forced.
    if (PassengerAI* ai = aiController.get(); ai && ai->IsFlying() && !IsKnockedOut() && !ai->IsStandingUp())
        ai->StartCoroutine(ai->TransitionToStanding(0.f));
    // Set before the wait, so Interact refuses clicks while the passenger is still getting up.
    _isBeingChecked = true;
    WaitUntil standing([this] { return !IsFlying() && !IsStandingUp(); });
    co_await standing;
    TurnOffTieToShadowAgent();
    // Locked only once upright, since a position lock would hold the body in the middle of
    // standing up.
    AddBodyLocks(_checkLocks);
    // Update turns the passenger toward this object, so the turning starts only after the wait.
    _controllerObj = who;
    if (callback) callback(IsScammerOrNoTicket());
}

void Passenger::StopGettingChecked() {
    // Must follow each check: until it runs, the body stays locked and Interact keeps refusing
    // clicks.
    RemoveBodyLocks(_checkLocks);
    _controllerObj.reset();
    _isBeingChecked = false;
    if (!_isSitting && !IsFlying()) TurnOnTieToShadowAgent();
}

void Passenger::SetReadyToFight() {
    // A passenger who has won a fight cannot be made ready for another through this call.
    if (_hasWonFight) return;
    if (PassengerFight* f = fightController.get()) f->SetReadyToFight();
}

void Passenger::UnsetReadyToFight() {
    if (PassengerFight* f = fightController.get()) f->UnsetReadyToFight();
}

void Passenger::SetWinFight() {
    // Set before the event, so a listener that calls SetReadyToFight is already refused.
    _hasWonFight = true;
    OnWonFight.Raise();
    UnsetReadyToFight();
    if (PassengerAI* ai = aiController.get()) ai->StopFollowing();
    if (PassengerPhrase* phrase = phraseController.get()) phrase->SetWonFightPhrase();
}

// Start-up, boarding and leaving.

void Passenger::Start() {
    // Taken before the dialogue or the inspection adds locks, because UnfreezeRigidBody treats it
    // as the body's normal state.
    if (Rigidbody* body = rb.get()) _defaultConstraints = body->constraints();
    if (PassengerPhrase* phrase = phraseController.get()) phrase->SetInitialPhrase(_paymentType);
    CreateAdditionalItem();
    if (PassengerAI* ai = aiController.get()) {
        ai->OnGettingHit.Add(this, &Passenger::HandleAIGettingHit);
    }
    if (PassengerFight* fight = fightController.get()) {
        // Added ahead of HandleFightKnockedOut, so the knockout is passed on before discontent
        // rises and the item is deactivated.
        fight->OnKnockedOut.Add(this, &Passenger::RaiseKnockedOut);
        fight->OnStartFight.Add(this, &Passenger::RaiseStartFight);
        fight->OnKnockedOut.Add(this, &Passenger::HandleFightKnockedOut);
    }
    if (PassengerAI* ai = aiController.get()) ai->OnValuablePickupableTake.Add(this, &Passenger::HandleValuableTaken);
    // After the crowd service's subscribers, so they hear a served passenger first.
    OnWasServed.Add(this, &Passenger::HandleWasServed);
    OnScammerWasServed.Add(this, &Passenger::HandleScammerWasServed);
}

void Passenger::OnTriggerEnter(Collider& other) {
    // OnTriggerExit leaves _busBehaviourSet set, so this boarding setup does not run again on a
    // later contact.
    if (_busBehaviourSet || !busMask.Contains(other.gameObject().layer())) return;
    Transform* bus = other.transform().parent();
    transform().SetParent(bus, true);
    PassengerAI* ai = aiController.get();
    if (ai) ai->SpawnShadowAgent();
    float standOn = 0.f;
    if (IPassengersManager* m = engine::LiveInstance(passengersManagerSocket)) standOn = m->BusStandOnYPos();
    // The standing height is local to the bus, so it is converted to a world height for
    // ActivateInteraction. Without a parent it is used as it is.
    _floorYPos = bus ? bus->TransformPoint(Vector3(0.f, standOn, 0.f)).y : standOn;
    if (ai) {
        if (NavMeshAgent* own = ai->OwnAgent()) own->SetEnabled(false);
        ai->SetBusBehaviour(true);
    }
    _isInBus = true;
    _busBehaviourSet = true;
    // Asked once the passenger counts as aboard, and remembered so that the event is not raised
    // again.
    if (_isInBus && !_wasSuddenRuleViolator && IsSuddenRuleViolator()) {
        OnBecomeSuddenRuleViolator.Raise(this);
        _wasSuddenRuleViolator = true;
    }
    OnEnteredBus.Raise(this);
}

void Passenger::OnTriggerExit(Collider& other) {
    if (!_isInBus || !busMask.Contains(other.gameObject().layer())) return;
    // Switching bodies aboard disables the main collider; only walking out is leaving.
    if (Physics::triggerExitCause() != TriggerExitCause::Separated) return;
    transform().SetParent(nullptr, true);
    if (PassengerAI* ai = aiController.get()) ai->SetEnabled(false);
    StartCoroutine(DestroyWithDelay(destroyDelay));
    // Ends clicks, discontent changes and the throw-out check at once, although the body remains
    // until the delay is over.
    _isInBus = false;
}

Routine Passenger::DestroyWithDelay(float delay) {
    co_await WaitForSeconds(delay);
    // The wait comes before the lookup, so the root is read when it is needed. Without a ragdoll
    // the shrinking is skipped and removal follows directly.
    if (Transform* root = RagdollRoot()) {
        Routine shrink = Utils::StaticUtils::ChangeScale(root, Vector3(0.f), 0.75f);
        co_await std::move(shrink);
    }
    if (PassengerAI* ai = aiController.get()) ai->DestroyShadowAgent();
    if (IPassengersManager* m = engine::LiveInstance(passengersManagerSocket)) m->RemovePassenger(this, false);
}

void Passenger::RemoveWithStop() {
    // The immediate counterpart of DestroyWithDelay, with no wait and no shrinking. If no crowd
    // service is live, the object destroys itself.
    if (PassengerAI* ai = aiController.get()) ai->DestroyShadowAgent();
    IPassengersManager* m = engine::LiveInstance(passengersManagerSocket);
    if (m)
        m->RemovePassenger(this, false);
    else
        Destroy(&gameObject());
}

// Per frame: facing, throw-out and the discontent clocks.

namespace {

Bus::BusUnit* SceneBus() {
    Frame::GameManager* gm = Frame::GameManager::instance.get();
    // Any missing link in the chain gives null, and the callers test for it.
    Bus::RouteController* route = gm ? gm->routeController.get() : nullptr;
    return route ? route->busController.get() : nullptr;
}

/// The player's interaction ray, through the crowd service's state controller.
Player::IInteractableRaycast* SceneRay(IPassengersManager* service) {
    // The state controller belongs to the concrete manager, so another implementation of the
    // service gives no ray.
    auto* crowd = dynamic_cast<PassengersManager*>(service);
    Frame::StateController* states = crowd ? crowd->stateController.get() : nullptr;
    return states ? states->interactableRaycast.get() : nullptr;
}

/// `from` turned toward `to` by at most `maxRadians`; lengths are those of `from`.
Vector3 RotateTowardsVector(const Vector3& from, const Vector3& to, float maxRadians) {
    const float lf = glm::length(from), lt = glm::length(to);
    // A vector this short has no usable direction, and dividing by its length would give huge or
    // invalid numbers.
    if (lf < 1e-5f || lt < 1e-5f) return from;
    const Vector3 a = from / lf, b = to / lt;
    // Rounding can push the dot product slightly past 1 or -1, where acos returns NaN.
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.f, 1.f));
    // Prevents overshooting: if 0.3 radians remain and 0.5 are allowed, the result is exactly the
    // target direction.
    if (angle <= maxRadians) return b * lf;
    Vector3 axis = glm::cross(a, b);
    // Opposite vectors have a cross product of zero, which cannot be normalized. Turning about the
    // up axis keeps the movement level.
    if (glm::length(axis) < 1e-6f) axis = Vec3::up;
    return glm::angleAxis(maxRadians, glm::normalize(axis)) * a * lf;
}

}  // namespace

int Passenger::BonesOutsideBus() const {
    int n = 0;
    if (PassengerRagdollController* r = ragdollController.get())
        for (const Ref<RagdollBone>& b : r->RagdollBones())
            if (b && b->HasLeftBus()) ++n;
    return n;
}

bool Passenger::ShouldFlyOut() const {
    PassengerRagdollController* r = ragdollController.get();
    if (!r) return false;
    // The comparison is strict: with a share of 0.5 and 10 bones, 5 outside are not enough and 6
    // are. With no bones, 0 > 0 is false and nobody is thrown out.
    return static_cast<float>(BonesOutsideBus()) >
           bonesOutOfBusPercentToFlyOut * static_cast<float>(r->RagdollBones().size());
}

void Passenger::TurnTowards(const Vector3& target) {
    const Vector3 own = transform().position();
    // The height difference is left out, so a higher or lower target does not tilt the passenger.
    Vector3 to(target.x - own.x, 0.f, target.z - own.z);
    const float len = glm::length(to);
    // A target straight above or below gives a zero vector, for which RotateTowardsVector returns
    // the present facing.
    to = len < 1e-5f ? Vector3(0.f) : to / len;
    const Vector3 forward = RotateTowardsVector(transform().forward(), to, rotateSpeed * Time::deltaTime);
    if (glm::length(forward) > 1e-5f) transform().SetRotation(Quat::LookRotation(forward));
}

void Passenger::Update() {
    if (_inInteraction)
        if (GameObject* who = _interactor.get()) TurnTowards(who->transform().position());
    if (_isBeingChecked)
        if (GameObject* inspector = _controllerObj.get()) TurnTowards(inspector->transform().position());

    // Only while aboard, so the grab is let go once, in the frame of the throw-out.
    if (_isInBus && ShouldFlyOut()) {
        Bus::BusUnit* bus = SceneBus();
        // Only the first door is consulted. A missing bus or door does not block the throw-out.
        const bool doorBlocked = bus && !bus->Doors().empty() && bus->Doors()[0] && bus->Doors()[0]->CantBeOpened();
        if (!doorBlocked) {
            // The player's hold, its button and the ray's target are cleared before the passenger
            // is launched, so none of them still refers to someone leaving.
            if (Frame::IGrabManager* grab = Frame::IGrabManager::instance.get()) grab->ReleasePassenger();
            if (Player::IUIManager* ui = Player::IUIManager::instance.get()) ui->HideGrabButton();
            if (Player::IInteractableRaycast* ray = SceneRay(Crowd())) ray->ForgetGrabTarget();
            GetKickedOutOfBus();
        }
    }

    const float now = static_cast<float>(Time::time);
    if (now >= _nextDiscontentUpdateTime) {
        // Refreshed first, because the relaxing decreases below stop at this minimum.
        UpdateMinDiscontent();
        _nextDiscontentUpdateTime = now + discontentUpdateInterval;
        const bool paid = _hasPaid || (_showedTravelPass && _paymentType == PaymentTypes::TravelPassCorrect);
        // A payer relaxes once ticket and change are settled and grows impatient at the full rate
        // until then. A non-payer relaxes after receiving either of them and otherwise grows
        // impatient at a quarter of the rate: an increment of 0.04 becomes 0.01.
        if (paid) {
            if (_gotTicket && _gotChange)
                DecreaseDiscontent(discontentRelaxDecrement, true);
            else
                IncreaseDiscontent(discontentRelaxIncrement);
        } else if (_gotTicket || _gotChange) {
            DecreaseDiscontent(discontentRelaxDecrement, true);
        } else {
            IncreaseDiscontent(discontentRelaxIncrement * 0.25f);
        }
    }
    if (now >= _nextDiscontentIncreaseBufferRefreshTime) {
        // Only changes within one window add up to a particle burst; slow drift across windows is
        // forgotten.
        _discontentIncreaseBuffer = 0.f;
        _nextDiscontentIncreaseBufferRefreshTime = now + discontentIncreaseBufferRefreshTime;
    }
    if (now >= _nextDiscontentDecreaseBufferRefreshTime) {
        _discontentDecreaseBuffer = 0.f;
        _nextDiscontentDecreaseBufferRefreshTime = now + discontentDecreaseBufferRefreshTime;
    }
}

void Passenger::UpdateMinDiscontent() {
    int neighbours = 0;
    int stinky = 0;
    const Vector3 centre = lookAtLevel ? lookAtLevel->position() : transform().position();
    for (Collider* c : Physics::OverlapSphere(centre, discontentRadius, passengersMask)) {
        Passenger* other = c ? c->gameObject().GetComponent<Passenger>() : nullptr;
        // The sphere is centred on this passenger, whose own collider would otherwise count as a
        // neighbour.
        if (!other || other == this) continue;
        ++neighbours;
        if (other->IsStinky()) ++stinky;
    }
    // A stinky neighbour counts in both sums. Six neighbours, three of them stinky, with no bonus
    // give 3/9 + 6/18, about 0.67. A negative bonus lowers the result, but not below 0.
    _minDiscontent = std::clamp(static_cast<float>(stinky) / 9.f + _minDiscontentBonus +
                                    static_cast<float>(neighbours) / 18.f,
                                0.f, 1.f);
}

void Passenger::IncreaseDiscontent(float value) {
    // Scammers and rule violators never gain discontent here, nor does anyone off the bus.
    if (!_isInBus || IsScammer() || IsSuddenRuleViolator()) return;
    _discontent = std::clamp(_discontent + value, 0.f, 1.f);
    if (_discontent >= discontentPhraseThreshold)
        if (PassengerPhrase* phrase = phraseController.get()) phrase->SetComplainDiscontentPhrase();
    // Adds the full value even when discontent is already capped at 1, so the particles keep
    // appearing.
    _discontentIncreaseBuffer += value;
    if (_discontentIncreaseBuffer >= discontentIncreaseBufferParticlesThreshold) {
        if (PassengerParticles* p = particlesController.get()) p->PlayIncreaseDiscontentParticles();
        _discontentIncreaseBuffer = 0.f;
    }
}

void Passenger::DecreaseDiscontent(float value, bool isRelax) {
    // Applies to scammers too, unlike the increase, but does nothing once the game has ended.
    if (!_isInBus || GameEnd::GameEndManager::IsGameEnd) return;
    const float floor = isRelax ? _minDiscontent : 0.f;
    const float d = _discontent - value;
    // A relaxing decrease can also raise the value: 0.2 less 0.05 is under a minimum of 0.3, so
    // the result is 0.3.
    _discontent = d < floor ? floor : std::min(d, 1.f);
    _discontentDecreaseBuffer += value;
    if (_discontentDecreaseBuffer >= discontentDecreaseBufferParticlesThreshold) {
        if (PassengerParticles* p = particlesController.get()) p->PlayDecreaseDiscontentParticles();
        _discontentDecreaseBuffer = 0.f;
    }
}

void Passenger::ResetDiscontent() {
    _discontent = 0.f;
    _discontentIncreaseBuffer = 0.f;
    _discontentDecreaseBuffer = 0.f;
    // The stored minimum itself stays until UpdateMinDiscontent next recomputes it without the
    // bonus.
    _minDiscontentBonus = 0.f;
    if (PassengerParticles* p = particlesController.get()) p->PlayDecreaseDiscontentParticles();
}

void Passenger::IncreaseMinDiscontentBonus(float value) {
    // The lower bound is 0, so an increase from a negative bonus ends at 0 or above: -0.5 plus 0.2
    // gives 0.
    _minDiscontentBonus = std::clamp(_minDiscontentBonus + value, 0.f, 1.f);
}

void Passenger::DecreaseMinDiscontentBonus(float value) {
    // May go down to -1, which lets a bonus outweigh the effect of crowded or stinky neighbours.
    _minDiscontentBonus = std::clamp(_minDiscontentBonus - value, -1.f, 1.f);
}

void Passenger::GetKickedOutOfBus() {
    // Keeps the payment, sounds and events below from happening twice for one passenger.
    if (!_isInBus) return;
    // Fixed before any event is raised, so a listener that changes the payment type cannot switch
    // the later guilty checks.
    const bool guilty = IsScammer() || IsSuddenRuleViolator();
    Player::IMoneyManager* money = engine::LiveInstance(moneyManagerSocket);
    Utils::soundController* sounds = Utils::soundController::Instance.get();
    if (guilty) {
        OnScammerKickedOut.Raise(this);
        if (IsSuddenRuleViolator()) OnSuddenRuleViolatorKickedOut.Raise(this);
        if (money) money->EarnBillsToBag(money->GetBillsFromAmount(10, false));
        if (sounds) sounds->PlayAddMoney();
    } else {
        OnNonScammerKickedOut.Raise(this);
        if (money) money->DeductAmountFromBag(6);
        if (sounds) sounds->PlaySpendMoney();
    }
    if (sounds) {
        if (_sex == Passengers::Sex::Female)
            sounds->PlayWomanFalling();
        else
            sounds->PlayManFallingNPC();
    }
    OnKickedOut.Raise(this);
    FullyDeactivateItem();
    PassengerAI* ai = aiController.get();
    PassengerRagdollController* ragdoll = ragdollController.get();
    // A passenger caught getting up is returned to the ragdoll first, so that the push below acts
    // on its bones.
    if (ai && ai->IsStandingUp()) {
        ai->ResetGettingHitValues(10.f);
        if (ragdoll) ragdoll->EnableRagdoll(true);
    }
    // The push goes along the parent's right axis, so it has to come before the passenger is
    // detached.
    if (Transform* parent = transform().parent(); parent && ragdoll) {
        ragdoll->TurnOffBoneInteraction();
        ragdoll->ApplyForceToRagdoll(parent->right() * flyOutPower, ForceMode::Impulse);
    }
    // Throwing out an innocent passenger upsets the rest of the crowd, unless that passenger was
    // already knocked out.
    if (!guilty && !IsKnockedOut())
        if (IPassengersManager* m = engine::LiveInstance(passengersManagerSocket)) m->IncreaseAvgDiscontent();
    transform().SetParent(nullptr, true);
    if (ai) {
        ai->SetEnabled(false);
        ai->DestroyShadowAgent();
    }
    StartCoroutine(DestroyWithDelay(destroyDelay));
    _isInBus = false;
    _kickedOut = true;
    Bus::BusUnit* bus = SceneBus();
    if (bus && !bus->IsStopped()) bus->CloseDoors(false, false);
    if (bus)
        if (IPassengersManager* m = engine::LiveInstance(passengersManagerSocket)) {
            // The bus speeds up only if everyone else aboard has a ticket and is no scammer. This
            // passenger is skipped, because removal from the crowd comes after the delay and the
            // list may still hold it. With nobody else aboard the value stays true.
            bool allTicketed = true;
            for (GameObject* go : m->PassengersInBus()) {
                Passenger* other = go ? go->GetComponent<Passenger>() : nullptr;
                if (other && other != this && (other->IsScammer() || !other->GotTicket())) allTicketed = false;
            }
            if (allTicketed) bus->IncreaseSpeed();
        }
}

void Passenger::OnDestroy() {
    // Covers destruction by any route, so the shadow agent does not outlive its passenger.
    if (PassengerAI* ai = aiController.get()) ai->DestroyShadowAgent();
}

}  // namespace Passengers
