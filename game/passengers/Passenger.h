/*
 * Keeps what is known about one passenger in a single object that its sibling components read and
 * change. PassengerAI reads the boarding, interaction, check and served flags here while it
 * updates, and writes back whether the passenger sits or has been hit. Many properties are bare
 * assignments, but the served flags, the change owed and the stolen money have setters that do
 * more than store a value, so they must not be bypassed. Events carry the news outward, which
 * spares listeners from polling the flags.
 */
#pragma once
// One passenger: its identity, destination, how it pays and how far it has been served, its
// discontent and status marks, its payment and extra items, and the events through which the
// rest of the game hears what happens to it. The player talks to it as an interactable NPC;
// its body, movement, ragdoll and animations are sibling components.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/RequiredReferences.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/DateTime.h"
#include "game/frame/IMoneyManager.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/ISuddenRulesManager.h"
#include "game/frame/IStopRiders.h"
#include "game/frame/InteractableNPC.h"
#include "game/frame/TakeableItem.h"
#include "game/passengers/PassengerData.h"
#include "game/passengers/PaymentTypes.h"

namespace engine {
class GameObject;
class Outline;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Bus {
class Route;
}

namespace Passengers {

class PassengerAI;
class PassengerAnimations;
class PassengerRagdollController;
class PassengerPhrase;
class PassengerIndicatorIcons;
class PassengerMaterial;
class PassengerFight;
class PassengerParticles;
class PassengerHand;
class PassengerItemsFactory;
class PassengerItem;
class PassengerAdditionalItemsFactory;
class PassengerAdditionalItem;

// Both interfaces are served from one set of fields, so the dialogue side and the bus-stop side
// cannot disagree about sitting, interaction or destination. Events hand out the passenger as a
// raw pointer, which gives a listener no ownership of it.
class Passenger : public Frame::InteractableNPC, public Frame::IStopPassenger {
public:
    // These are shared handles to services, not the services themselves. PassengerAI has a socket
    // of the same name and looks up the live manager on each use, testing the result for null.
    std::shared_ptr<PassengersManagerSocket> passengersManagerSocket;
    std::shared_ptr<Player::MoneyManagerSocket> moneyManagerSocket;
    std::shared_ptr<SuddenRules::SuddenRulesManagerSocket> suddenRulesManagerSocket;
    /// Layers of the bus trigger.
    engine::LayerMask busMask;
    /// Layers of passenger colliders, for the crowding count.
    engine::LayerMask passengersMask;
    /// Seconds before a passenger that left the bus shrinks away.
    float destroyDelay = 0.f;
    float flyOutPower = 0.f;
    engine::Ref<PassengerAnimations> animationsController;
    engine::Ref<PassengerAI> aiController;
    engine::Ref<PassengerPhrase> phraseController;
    engine::Ref<PassengerIndicatorIcons> indicatorIconsController;
    engine::Ref<PassengerMaterial> materialController;
    engine::Ref<PassengerFight> fightController;
    engine::Ref<PassengerParticles> particlesController;

private:
    bool _kickedOut = false;
    bool _canBeInteracted = true;
    // PassengerAI::HandleGettingHit returns at once while this is set. The periodic pass-outs go
    // through that same method, so the flag stops them too, not just blows.
    bool _cantBeHit = false;
    bool _cantBeAggressive = false;
    bool _cantBeFought = false;
    bool _cantSkipFight = false;
    bool _cantCancelInteraction = false;
    bool _dontCancelInteractionIfAdditionalItemActive = false;
    // Set by PassengerAI::HandleGettingHit once a hit has got past its guards; a refused hit
    // leaves it as it was. Standing up again does not clear it there.
    bool _hasBeenHit = false;
    bool _itemFullyDeactivated = false;
    bool _valuableTaken = false;
    bool _boneHasBeenInteracted = false;
    std::int32_t _destinationBusStopIndex = 0;
    std::string _fullName;
    engine::DateTime _dateOfBirth;
    /// Sprite name of the photo.
    std::string _avatarPhoto;
    // Shared and const: other holders may use the same data object, and it cannot be changed
    // through this pointer. Changes that belong to one passenger go in the fields of this class.
    std::shared_ptr<const PassengerData> _passengerData;
    std::shared_ptr<const Routes::Route> _route;

public:
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<PassengerRagdollController> ragdollController;
    /// Share of bones outside the bus above which a ragdolled passenger counts as thrown out.
    float bonesOutOfBusPercentToFlyOut = 0.f;

private:
    engine::RigidbodyConstraints _defaultConstraints = engine::RigidbodyConstraints::None;

public:
    float rotateSpeed = 0.f;
    engine::Ref<engine::Transform> lookAtLevel;
    engine::Ref<PassengerHand> passengerHand;

private:
    engine::Ref<engine::GameObject> _interactor;
    // While this is true, PassengerAI::Update only keeps a seated body on its seat and holds back
    // its reset timer, then returns. There is no public setter; other classes can only read it
    // through InInteraction().
    bool _inInteraction = false;

public:
    float standInteractionDistance = 0.f;
    float sitInteractionDistance = 0.f;

private:
    float _floorYPos = 0.f;
    bool _inHandingStage = false;
    // Blocks hits, changes of bus behaviour and steering in PassengerAI. A seated passenger is
    // still held on its seat during a check, because that step comes earlier in the AI's update.
    bool _isBeingChecked = false;
    engine::Ref<engine::GameObject> _controllerObj;
    PaymentTypes _paymentType = PaymentTypes::Unset;
    bool _alwaysWithChange = false;
    // Has no unset state, unlike the age group and type below. The cry after a hit is picked by
    // it, so a passenger whose sex was not assigned cries as a male.
    Passengers::Sex _sex = Passengers::Sex::Male;
    AgeGroups _ageGroup = AgeGroups::Unset;
    Passengers::PassengerTypes _passengerType = Passengers::PassengerTypes::Unset;
    std::shared_ptr<const PassengerItemsFactory> _itemsFactory;
    engine::Ref<PassengerItem> _item;
    bool _isStinky = false;
    bool _isSandy = false;
    bool _isSlippery = false;
    bool _isWet = false;
    // This mark and _isBorsched make PassengerAI knock the passenger down at intervals. Both use
    // one timer there, so a fall caused by one mark also postpones the fall due from the other.
    bool _isMouthwashed = false;
    bool _isBorsched = false;
    bool _wasSuddenRuleViolator = false;
    std::shared_ptr<const PassengerAdditionalItemsFactory> _additionalItemsFactory;
    engine::Ref<PassengerAdditionalItem> _additionalItem;

public:
    engine::Ref<engine::Transform> itemSpawnLocation;
    engine::Ref<engine::Transform> additionalItemSpawnLocation;
    float discontentUpdateInterval = 0.f;

private:
    float _nextDiscontentUpdateTime = 0.f;

public:
    float discontentRadius = 0.f;

private:
    float _minDiscontent = 0.f;
    float _discontent = 0.f;

public:
    float discontentIncrement = 0.f;
    float discontentRelaxDecrement = 0.f;
    float discontentRelaxIncrement = 0.f;
    float discontentWasServedDecrement = 0.f;

private:
    float _minDiscontentBonus = 0.f;

public:
    float discontentPhraseThreshold = 0.f;

private:
    float _discontentIncreaseBuffer = 0.f;

public:
    float discontentIncreaseBufferRefreshTime = 0.f;

private:
    float _nextDiscontentIncreaseBufferRefreshTime = 0.f;

public:
    float discontentIncreaseBufferParticlesThreshold = 0.f;

private:
    float _discontentDecreaseBuffer = 0.f;

public:
    float discontentDecreaseBufferRefreshTime = 0.f;

private:
    float _nextDiscontentDecreaseBufferRefreshTime = 0.f;

public:
    float discontentDecreaseBufferParticlesThreshold = 0.f;

private:
    std::int32_t _expectedChange = 0;
    // If any one of _hasPaid, _showedTravelPass and _gotTicket is true, PassengerAI no longer
    // makes the passenger avoid or approach the player on its own account. Following already begun
    // is ended separately, by the reactions to change and ticket.
    bool _hasPaid = false;
    bool _hasPaidFake = false;
    bool _showedTravelPass = false;
    bool _gotChange = false;
    bool _gotTicket = false;
    bool _wasServedInvoked = false;
    bool _handingEnded = true;
    // Mirrors a flag of the same name in PassengerAI, whose SitDown and StandUp write both.
    // Changing only this copy alters the interaction distance but neither frees the seat nor moves
    // the body.
    bool _isSitting = false;
    // PassengerAI needs this to be true before it steers the passenger, stands it up after a fall
    // or accepts a hit.
    bool _isInBus = false;
    bool _busBehaviourSet = false;
    bool _hasWonFight = false;

public:
    /// The stolen-money prop, shown while MoneyStolen is not 0.
    engine::Ref<engine::GameObject> stolenMoneyObj;

private:
    std::int32_t _moneyStolen = 0;
    bool _wholeTravelPassFalsified = false;

public:
    // Events typed with Passenger* tell the listener who it was, so one handler can serve many
    // passengers. Those typed with empty brackets carry no sender, and their listener must already
    // know which passenger it subscribed to.
    engine::Event<Passenger*> OnEnteredBus;
    engine::Event<Passenger*> OnWasServed;
    engine::Event<Passenger*> OnScammerWasServed;
    engine::Event<Passenger*> OnScammerKickedOut;
    engine::Event<Passenger*> OnSuddenRuleViolatorKickedOut;
    engine::Event<Passenger*> OnNonScammerKickedOut;
    engine::Event<Passenger*> OnKickedOut;
    engine::Event<Passenger*> OnBecomeSuddenRuleViolator;
    engine::Event<Passenger*> OnBecomeLegal;
    engine::Event<> OnValuableTaken;
    engine::Event<> OnEndHanding;
    engine::Event<> OnInteractionEnd;
    // Not the same object as PassengerAI's event of this name, which is raised as the last step of
    // an accepted hit. Subscribing to one does not subscribe to the other.
    engine::Event<> OnGettingHit;
    engine::Event<Passenger*> OnStartFight;
    engine::Event<Passenger*> OnKnockedOut;
    engine::Event<> OnWonFight;

    /// Tutorial highlight and marker.
    engine::Ref<engine::Outline> quickOutline;
    engine::Ref<engine::Transform> pointer;

    // Interactable NPC.
    engine::Transform* LookAtLevel() const override { return lookAtLevel.get(); }
    // Chosen at each call from the current posture, so the reach changes as soon as _isSitting
    // does. With 2 for standing and 3 for sitting, a passenger 2.5 away is in reach only while it
    // sits.
    float InteractionDistance() const override {
        return _isSitting ? sitInteractionDistance : standInteractionDistance;
    }
    bool IsSitting() const override { return _isSitting; }
    void SetIsSitting(bool value) override { _isSitting = value; }
    void Interact(engine::GameObject* interactor) override;
    void ActivateInteraction(engine::GameObject* interactor) override;
    // The interface has no room for the flag, so a call through it acts as if true had been
    // passed. Code that wants false must call the overload on Passenger itself.
    void DeactivateInteraction() override { DeactivateInteraction(true); }
    void DeactivateInteraction(bool setBufferPhrase);
    void InitializeDialogue(bool handingEnded);
    /// Ends a dialogue in which nothing is owed any more.
    void TryStopDialogue();
    void StartHandingStage();
    void StopHandingStage();
    /// Shows the payment item, making it the first time.
    void HandItem();
    // The default callback is an empty std::function, and calling one of those throws
    // std::bad_function_call. It therefore has to be tested before it is invoked.
    void HideItem(std::function<void()> callback = {}, bool immediately = false);
    void RenderItem();
    void TurnOffHandingColliders();
    void TurnOnHandingColliders();
    void InvokeOnItemTake(Frame::TakeableItem* sender, const Frame::EventArgs* e);
    /// The inspector's check: the callback hears whether it is a scammer or holds no ticket.
    engine::Routine StartGettingChecked(engine::GameObject* inspector, std::function<void(bool)> callback);
    void StopGettingChecked();
    void SetReadyToFight();
    void UnsetReadyToFight();
    void SetWinFight();

    // Derived values.
    bool IsScammer() const;
    // True for an honest passenger too, until it gets its ticket. Once _gotTicket is true the
    // answer depends on IsScammer() alone.
    bool IsScammerOrNoTicket() const { return IsScammer() || !_gotTicket; }
    // The order of the operands matters: the sudden-rules service is asked only about a passenger
    // that holds a ticket and is no scammer. For the others the first half already settles the
    // answer.
    bool IsScammerOrRuleViolatorOrNoTicket() const { return IsScammerOrNoTicket() || IsSuddenRuleViolator(); }
    /// Asks the sudden-rules service at each read; false without one.
    bool IsSuddenRuleViolator() const;
    bool WasServed() const;
    // Looks at the ticket alone. A scammer that has its ticket but is still owed change already
    // counts here.
    bool ScammerWasServed() const { return _gotTicket && IsScammer(); }
    // A factory that has been set is not enough: this stays false until the item itself exists.
    // After CreateAdditionalItem, test this before using AdditionalItem().
    bool HasAdditionalItem() const { return static_cast<bool>(_additionalItem); }
    engine::Transform* RagdollRoot() const;
    bool StartedTransitionToSitting() const;
    bool DroppedValuable() const;
    PayingMethods PayingMethod() const;
    float Discontent() const { return _discontent; }
    std::int32_t ExpectedChange() const { return _expectedChange; }
    PassengerHand* GetPassengerHand() const { return passengerHand.get(); }
    bool InHandingStage() const { return _inHandingStage; }
    bool IsBeingChecked() const { return _isBeingChecked; }
    // Can be null, since the payment item is made on demand and not together with the passenger.
    PassengerItem* Item() const { return _item.get(); }
    bool HasWonFight() const { return _hasWonFight; }
    float FloorYPos() const { return _floorYPos; }
    engine::GameObject* Interactor() const { return _interactor.get(); }

    // Plain read and write properties.
    bool KickedOut() const { return _kickedOut; }
    // Only stores the mark. None of the kick-out events is raised here, so listeners learn nothing
    // from this call.
    void SetKickedOut(bool v) { _kickedOut = v; }
    bool CanBeInteracted() const { return _canBeInteracted; }
    void SetCanBeInteracted(bool v) { _canBeInteracted = v; }
    bool CantBeHit() const { return _cantBeHit; }
    void SetCantBeHit(bool v) { _cantBeHit = v; }
    bool CantBeAggressive() const { return _cantBeAggressive; }
    void SetCantBeAggressive(bool v) { _cantBeAggressive = v; }
    bool CantBeFought() const { return _cantBeFought; }
    void SetCantBeFought(bool v) { _cantBeFought = v; }
    bool CantSkipFight() const { return _cantSkipFight; }
    void SetCantSkipFight(bool v) { _cantSkipFight = v; }
    bool CantCancelInteraction() const { return _cantCancelInteraction; }
    void SetCantCancelInteraction(bool v) { _cantCancelInteraction = v; }
    bool DontCancelInteractionIfAdditionalItemActive() const { return _dontCancelInteractionIfAdditionalItemActive; }
    void SetDontCancelInteractionIfAdditionalItemActive(bool v) { _dontCancelInteractionIfAdditionalItemActive = v; }
    bool HasBeenHit() const { return _hasBeenHit; }
    void SetHasBeenHit(bool v) { _hasBeenHit = v; }
    bool ItemFullyDeactivated() const { return _itemFullyDeactivated; }
    void SetItemFullyDeactivated(bool v) { _itemFullyDeactivated = v; }
    bool ValuableTaken() const { return _valuableTaken; }
    // Stores the mark without raising OnValuableTaken.
    void SetValuableTaken(bool v) { _valuableTaken = v; }
    bool BoneHasBeenInteracted() const { return _boneHasBeenInteracted; }
    void SetBoneHasBeenInteracted(bool v) { _boneHasBeenInteracted = v; }
    // Its getter is DestinationBusStopIndex(), further down among the overrides, because the bus
    // stop reads the same value through its interface.
    void SetDestinationBusStopIndex(std::int32_t v) { _destinationBusStopIndex = v; }
    const std::string& FullName() const { return _fullName; }
    void SetFullName(std::string v) { _fullName = std::move(v); }
    const engine::DateTime& DateOfBirth() const { return _dateOfBirth; }
    void SetDateOfBirth(const engine::DateTime& v) { _dateOfBirth = v; }
    const std::string& AvatarPhoto() const { return _avatarPhoto; }
    void SetAvatarPhoto(std::string v) { _avatarPhoto = std::move(v); }
    // Returns a reference to the member, not a copy. A later SetPassengerData changes what the
    // reference shows, so copy the shared_ptr to keep the data in use. Route() and
    // AdditionalItemsFactory() work the same way.
    const std::shared_ptr<const PassengerData>& GetPassengerData() const { return _passengerData; }
    void SetPassengerData(std::shared_ptr<const PassengerData> v) { _passengerData = std::move(v); }
    const std::shared_ptr<const Routes::Route>& Route() const { return _route; }
    void SetRoute(std::shared_ptr<const Routes::Route> v) { _route = std::move(v); }
    PaymentTypes PaymentType() const { return _paymentType; }
    void SetPaymentType(PaymentTypes v) { _paymentType = v; }
    bool AlwaysWithChange() const { return _alwaysWithChange; }
    void SetAlwaysWithChange(bool v) { _alwaysWithChange = v; }
    // The method has the same name as the enum and hides it inside the class, which is why the
    // type is written as Passengers::Sex here and at the field.
    Passengers::Sex Sex() const { return _sex; }
    void SetSex(Passengers::Sex v) { _sex = v; }
    AgeGroups AgeGroup() const { return _ageGroup; }
    void SetAgeGroup(AgeGroups v) { _ageGroup = v; }
    Passengers::PassengerTypes PassengerType() const { return _passengerType; }
    void SetPassengerType(Passengers::PassengerTypes v) { _passengerType = v; }
    const std::shared_ptr<const PassengerAdditionalItemsFactory>& AdditionalItemsFactory() const {
        return _additionalItemsFactory;
    }
    void SetAdditionalItemsFactory(std::shared_ptr<const PassengerAdditionalItemsFactory> v) {
        _additionalItemsFactory = std::move(v);
    }
    /// Write-only: the factory of its payment item.
    void SetItemsFactory(std::shared_ptr<const PassengerItemsFactory> v) { _itemsFactory = std::move(v); }
    bool IsInBus() const { return _isInBus; }
    // Setting this to false makes PassengerAI return early from its update and ignore hits. It
    // does not raise OnEnteredBus when set to true.
    void SetIsInBus(bool v) { _isInBus = v; }
    bool HasPaidFake() const { return _hasPaidFake; }
    void SetHasPaidFake(bool v) { _hasPaidFake = v; }
    bool WholeTravelPassFalsified() const { return _wholeTravelPassFalsified; }
    void SetWholeTravelPassFalsified(bool v) { _wholeTravelPassFalsified = v; }
    // These marks have getters only; they change through the Set and Unset pairs below, not by
    // assignment.
    bool IsStinky() const { return _isStinky; }
    bool IsSandy() const { return _isSandy; }
    bool IsSlippery() const { return _isSlippery; }
    bool IsWet() const { return _isWet; }
    bool IsMouthwashed() const { return _isMouthwashed; }
    bool IsBorsched() const { return _isBorsched; }

    // Served flags: each write runs the served step (see the source).
    bool HasPaid() const { return _hasPaid; }
    // Payment alone does not finish the service. PassengerAI::HandleHasPaid sends the passenger to
    // a place only if ticket and change are both settled already; otherwise it has the passenger
    // follow the player.
    void SetHasPaid(bool value);
    bool ShowedTravelPass() const { return _showedTravelPass; }
    void SetShowedTravelPass(bool value);
    bool GotChange() const { return _gotChange; }
    // Change and ticket may come in either order. PassengerAI's reaction to each one tests the
    // other, so the passenger normally goes to its place at the second of the two.
    void SetGotChange(bool value);
    bool GotTicket() const { return _gotTicket; }
    void SetGotTicket(bool value);
    /// 0 or less settles the change (unless already served).
    void SetExpectedChange(std::int32_t value);
    std::int32_t MoneyStolen() const { return _moneyStolen; }
    void SetMoneyStolen(std::int32_t value);

    // PassengerAI freezes the body as the last step of sitting down and unfreezes it as the last
    // step of standing up, so the two calls have to stay paired.
    void FreezeRigidBody() override;
    void UnfreezeRigidBody() override;

    // What a bus stop asks of its passengers; the movement part does the walking.
    int DestinationBusStopIndex() const override { return _destinationBusStopIndex; }
    // Also checked when a fall ends: PassengerAI::BehaveAfterFlying returns without resuming any
    // movement while this is true.
    bool InInteraction() const override { return _inInteraction; }
    bool IsStandingUp() const override;
    bool IsFlying() const override;
    /// Its fight part's knocked-out flag.
    bool IsKnockedOut() const override;
    /// The passenger lost its fight with the conductor (its fight part's health ran out).
    bool HasLostFight() const;
    void StandUp() override;
    // An enabled own agent tells PassengerAI that the passenger is not being led by its shadow
    // agent. Changes of bus behaviour after the first are then refused, and after a fall the
    // passenger heads for bus-stop ground and not for a place aboard.
    void SetOwnAgentEnabled(bool enabled) override;
    void SyncOwnAgentPosition() override;
    // The tie lets the shadow agent lead the body. PassengerAI cuts it while the passenger sits or
    // lies as a ragdoll, and restores it when the passenger stands up or recovers aboard the bus.
    void TurnOffTieToShadowAgent() override;
    void TurnOnTieToShadowAgent() override;
    void SetOwnAgentDestination(const engine::Vector3& destination) override;
    bool HasEnteredBus() const override { return _busBehaviourSet; }
    void RemoveWithStop() override;
    void BecomeLegal();

    // The extra item (PassengerExtraItem.cpp).
    PassengerAdditionalItem* AdditionalItem() const { return _additionalItem.get(); }
    /// An extra item exists and can no longer be used.
    bool AdditionalItemFullyDeactivated() const;
    /// Makes the item from the factory when there is one and no item yet.
    void CreateAdditionalItem();
    void ActivateAdditionalItem();
    /// The player told it to stop its item: switched off for good.
    void FullyDeactivateAdditionalItem();
    /// Pauses an item that pauses while its holder is served, until the interaction ends.
    void TryTemporarilyDeactivateAdditionalItem();

    // Setting the mouthwashed or borsched mark has a lasting effect through PassengerAI, which
    // goes on causing falls until the matching Unset call clears it.
    void SetStinky();
    void UnsetStinky();
    void SetSandy();
    void UnsetSandy();
    void SetSlippery();
    void UnsetSlippery();
    void SetWet();
    void UnsetWet();
    void SetMouthwashed();
    void UnsetMouthwashed();
    void SetBorsched();
    void UnsetBorsched();

    // The money socket, the sudden-rules socket, phraseController and the tutorial references are
    // not declared here, so code that uses them has to cope with their absence.
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("passengersManagerSocket", passengersManagerSocket);
        r.Need("aiController", aiController);
        r.Need("animationsController", animationsController);
        r.Need("ragdollController", ragdollController);
        r.Need("rb", rb);
        r.Need("lookAtLevel", lookAtLevel);
        r.Need("itemSpawnLocation", itemSpawnLocation);
        r.Need("indicatorIconsController", indicatorIconsController);
        r.Need("materialController", materialController);
        r.Need("fightController", fightController);
        r.Need("particlesController", particlesController);
        r.Need("passengerHand", passengerHand);
        r.Need("additionalItemSpawnLocation", additionalItemSpawnLocation);
    }

    // Discontent.
    float MinDiscontent() const { return _minDiscontent; }
    float MinDiscontentBonus() const { return _minDiscontentBonus; }
    void IncreaseDiscontent(float value);
    void DecreaseDiscontent(float value, bool isRelax);
    void ResetDiscontent();
    /// Never leaves a negative bonus.
    void IncreaseMinDiscontentBonus(float value);
    void DecreaseMinDiscontentBonus(float value);
    void UpdateMinDiscontent();
    void GetKickedOutOfBus();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    /// The removal after leaving the bus: wait, shrink the ragdoll, go.
    engine::Routine DestroyWithDelay(float delay);

private:
    int BonesOutsideBus() const;
    bool ShouldFlyOut() const;
    void TurnTowards(const engine::Vector3& target);
    // The reaction is a pointer to a PassengerAI method without arguments or result, the shape of
    // HandleHasPaid, HandleShowedTravelPass, HandleGotChange and HandleGotTicket. One routine can
    // thus serve several flags and differ only in the reaction it is given.
    void ServedStep(void (PassengerAI::*reaction)(), bool scammerStep);
    void HandleWasServed(Passenger* p);
    void HandleScammerWasServed(Passenger* p);
    void HandleAIGettingHit();
    void HandleValuableTaken(float amount);
    // Takes no argument and adds this itself, so a signal without a sender can be passed on as an
    // event that names the passenger.
    void RaiseKnockedOut() { OnKnockedOut.Raise(this); }
    void RaiseStartFight();
    void HandleFightKnockedOut();
    /// Switches the extra item, if any, off for good.
    void FullyDeactivateItem();
    // The parameter is a non-const reference, so a call can change the record it is given. The
    // interaction and the check have a record each, which keeps one from overwriting what the
    // other noted.
    void AddBodyLocks(engine::RigidbodyConstraints& added);
    void RemoveBodyLocks(engine::RigidbodyConstraints& added);
    IPassengersManager* Crowd() const;
    engine::RigidbodyConstraints _interactionLocks = engine::RigidbodyConstraints::None;
    engine::RigidbodyConstraints _checkLocks = engine::RigidbodyConstraints::None;
};

}  // namespace Passengers
