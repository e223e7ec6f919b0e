#include "tests/support/ScriptedConductor.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/bus/BreakableWindow.h"
#include "game/bus/BusUnit.h"
#include "game/frame/IInteractable.h"
#include "game/frame/IMoneyManager.h"
#include "game/frame/PauseMenu.h"
#include "game/passengers/CashUnit.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/PassengersManager.h"
#include "game/player/BagPocket.h"
#include "game/player/BagUnit.h"
#include "game/player/CameraController.h"
#include "game/player/DialogueController.h"
#include "game/player/FightActionUI.h"
#include "game/player/FightAnimations.h"
#include "game/player/FightController.h"
#include "game/player/GrabManager.h"
#include "game/player/HandController.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/LegAttack.h"
#include "game/player/POS.h"
#include "game/player/TicketRoll.h"
#include "game/player/UIManager.h"
#include "game/shop/SellableItem.h"
#include "game/shop/SellableItem.h"
#include "game/shop/ShopController.h"
#include "game/shop/Shopkeeper.h"
#include "game/shop/ShopkeeperManager.h"
#include "tests/support/RouteHarness.h"

namespace testing_support {


namespace {
// The controls the fight's on-screen buttons drive.
constexpr const char* kLeftPunch = "<Gamepad>/leftTrigger";
constexpr const char* kRightPunch = "<Gamepad>/rightTrigger";
constexpr const char* kCancel = "<Gamepad>/buttonEast";
}  // namespace

void ScriptedConductor::LookAt(const engine::Vector3& point) {
    auto* ray = ray_.get();
    engine::Camera* camera = ray ? ray->mainCamera.get() : nullptr;
    if (!camera) return;
    // The view the look turns, which the driver puts the main camera on; the main camera turns
    // at once too, so the ray sees the point in the next frame either way.
    engine::Transform& eye = camera->transform();
    const engine::Quaternion to = engine::Quat::LookRotation(point - eye.position());
    if (auto* cams = camera->GetComponent<Player::CameraController>())
        if (auto* view = cams->regularVirtualCamera.get()) view->transform().SetRotation(to);
    eye.SetRotation(to);
}

void ScriptedConductor::Talk(Passengers::Passenger& passenger) {
    if (auto* ray = ray_.get()) passenger.Interact(&ray->gameObject());
}

bool ScriptedConductor::Kick() {
    Player::LegAttack* leg = leg_.get();
    if (!leg) return false;
    leg->Attack();
    return true;
}

bool ScriptedConductor::BuyAtCounter(Handing::Shop::SellableItems::SellableItem& item) {
    Handing::Shop::ShopController* shop = shop_.get();
    Player::HandController* hand = shop ? shop->handController.get() : nullptr;
    Player::BagUnit* bag = shop ? shop->bag.get() : nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (!shop || !shop->isActiveAndEnabled() || !hand || !bag || !camera) return false;
    // Where a point shows on the screen, if it does.
    const auto onScreen = [&](const engine::Vector3& world, engine::Vector2& at) {
        const engine::Vector3 p = camera->WorldToScreenPoint(world);
        at = engine::Vector2(p.x, p.y);
        return p.z > 0.f && p.x >= 0.f && p.y >= 0.f && p.x <= static_cast<float>(engine::Screen::width()) &&
               p.y <= static_cast<float>(engine::Screen::height());
    };
    engine::Vector2 at;
    if (!onScreen(item.transform().position(), at)) return false;
    hand->SetPosition(at);
    harness_.Step();
    engine::InputFeed::PressMouse(engine::MouseButton::Left);
    harness_.Step();
    if (!hand->HoldingSellableItem()) {
        engine::InputFeed::ReleaseMouse(engine::MouseButton::Left);
        harness_.Step();
        return false;
    }
    // The bag opens for the drop a moment after the take.
    harness_.RunUntil([] { return false; }, 0.2);
    engine::Vector2 over;
    if (onScreen(bag->transform().position(), over)) hand->SetPosition(over);
    harness_.Step();
    engine::InputFeed::ReleaseMouse(engine::MouseButton::Left);
    harness_.StepFrames(2);
    return true;
}

bool ScriptedConductor::Grab(Passengers::Passenger* passenger) {
    Player::GrabManager* grab = grab_.get();
    if (!grab) return false;
    grab->ToggleGrab(passenger);
    return true;
}

void ScriptedConductor::HoldPunches(bool left, bool right) {
    engine::InputFeed::SetOnScreenControl(kLeftPunch, left ? 1.f : 0.f);
    engine::InputFeed::SetOnScreenControl(kRightPunch, right ? 1.f : 0.f);
}

void ScriptedConductor::HoldFightCancel(bool held) { engine::InputFeed::SetOnScreenControl(kCancel, held ? 1.f : 0.f); }

void ScriptedConductor::FightStep(bool hit) {
    Player::FightController* fight = fight_.get();
    if (!fight || !fight->enabled()) {
        if (fightHeldFrames_ > 0) HoldPunches(false, false);
        fightHeldFrames_ = 0;
        return;
    }
    if (fightHeldFrames_ > 0) {
        // Let go once the decision window has surely closed.
        if (++fightHeldFrames_ > 10) {
            HoldPunches(false, false);
            fightHeldFrames_ = 0;
        }
        return;
    }
    if (!hit) return;
    const Player::FightAnimations* fists = fight->animationsController.get();
    if (fists && fists->CurrentFightActionType() != Player::FightActionType::Default) return;
    for (Player::FightActionUI* m : fight->Markers()) {
        if (!m->IsActive()) continue;
        switch (m->ActionType()) {
            case Player::FightActionType::PunchLeft: HoldPunches(true, false); break;
            case Player::FightActionType::PunchRight: HoldPunches(false, true); break;
            default: HoldPunches(true, true); break;
        }
        fightHeldFrames_ = 1;
        return;
    }
}

namespace {

using Passengers::PaymentTypes;

bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeInHierarchy(); }

bool Pressable(const engine::Ref<engine::Button>& b) { return Shown(b) && b->IsInteractable(); }

// Presses an on-screen button as a finger would: its click.
void Press(const engine::Ref<engine::Button>& b) {
    if (Pressable(b)) b->onClick.Raise();
}

Player::IMoneyManager* Money(Player::DialogueController& d) {
    return engine::LiveInstance(d.moneyManagerSocket);
}

// "dd/mm/yyyy" as a comparable number; -1 when it is not a date.
long DateKey(const std::string& text) {
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') return -1;
    try {
        return std::stol(text.substr(6, 4)) * 10000 + std::stol(text.substr(3, 2)) * 100 + std::stol(text.substr(0, 2));
    } catch (...) {
        return -1;
    }
}

}  // namespace

ScriptedConductor::ScriptedConductor(RouteHarness& harness) : harness_(harness) {
    ray_ = harness.world().FindObjectOfType<Player::InteractableRaycast>();
    dialogue_ = harness.world().FindObjectOfType<Player::DialogueController>(true);
    fight_ = harness.world().FindObjectOfType<Player::FightController>(true);
    leg_ = harness.world().FindObjectOfType<Player::LegAttack>(true);
    grab_ = harness.world().FindObjectOfType<Player::GrabManager>(true);
    shop_ = harness.world().FindObjectOfType<Handing::Shop::ShopController>(true);
    if (auto* crowd = harness.world().FindObjectOfType<Passengers::PassengersManager>()) {
        crowdObject_ = crowd;
        crowd->OnBusStop().Add(this, &ScriptedConductor::HandleStop);
        crowd->OnScammerKickedOut.Add(this, &ScriptedConductor::HandleScammerOut);
        crowd->OnNonScammerKickedOut.Add(this, &ScriptedConductor::HandleNonScammerOut);
    }
}

ScriptedConductor::~ScriptedConductor() {
    LetGoOfRepair();
    if (auto* crowd = dynamic_cast<Passengers::PassengersManager*>(crowdObject_.get())) {
        crowd->OnBusStop().Remove(this, &ScriptedConductor::HandleStop);
        crowd->OnScammerKickedOut.Remove(this, &ScriptedConductor::HandleScammerOut);
        crowd->OnNonScammerKickedOut.Remove(this, &ScriptedConductor::HandleNonScammerOut);
    }
}

void ScriptedConductor::Wait(double seconds) { waitUntil_ = engine::Time::time + seconds; }

void ScriptedConductor::Act() {
    if (Menus::PauseMenu::IsPaused || engine::Time::time < waitUntil_) return;
    Player::DialogueController* d = dialogue_.get();
    Passengers::Passenger* p = serving_.get();
    const bool talking = d && d->isActiveAndEnabled() && p && d->ActivePassenger() == p;
    // A dialogue that goes nowhere (the passenger no longer answers) is left, as a player would.
    constexpr double kGiveUpAfter = 30.0;
    if ((phase_ == Phase::Talk || phase_ == Phase::Serve) && engine::Time::time - phaseStarted_ > kGiveUpAfter)
        phase_ = Phase::Leave;
    // Out of tickets with nobody to buy them from, a restocking conductor lets the passenger be
    // rather than pressing the ticket button on an empty roll.
    if ((phase_ == Phase::Talk || phase_ == Phase::Serve) && restockTicketsBelow > 0 && d && d->ticketRoll &&
        d->ticketRoll->Amount() == 0)
        phase_ = Phase::Leave;
    switch (phase_) {
        case Phase::Regular:
            if (ActRestock()) return;
            // The seller's counter opened by a press meant for a passenger: leave it, as its
            // on-screen Leave does.
            if (auto* shop = shop_.get(); shop && shop->isActiveAndEnabled()) {
                if (auto* sellers = engine::LiveInstance(shop->shopkeeperManagerSocket))
                    sellers->ActivateRegularState();
                return;
            }
            // A dialogue open with nobody the conductor talks to is left too.
            if (d && d->isActiveAndEnabled() && d->ActivePassenger()) {
                d->CancelInteractionFromUIButton();
                return;
            }
            ActRegular();
            return;
        case Phase::Talk:
            if (!talking) {
                // The dialogue opens in the frame after the press.
                if (step_ == 0 && engine::Time::time - phaseStarted_ < 0.5) return;
                return Finish(p);
            }
            if (!started_) {
                started_ = true;
                hadTicket_ = p->GotTicket();
                farePaid_ = false;
                if (auto* money = Money(*d)) bagAtStart_ = money->TotalAmount();
                otherAtStart_ = otherMoneyEvents_;
            }
            return ActTalk(*p);
        case Phase::Serve:
            if (!talking) return Finish(p);
            return ActServe(*p);
        case Phase::Leave:
            if (talking) {
                d->CancelInteractionFromUIButton();
                return;
            }
            return Finish(p);
    }
}

void ScriptedConductor::ActRegular() {
    auto* ray = ray_.get();
    auto* crowd = harness_.crowd();
    if (!ray || !crowd) return;
    engine::Camera* camera = ray->mainCamera.get();
    if (!camera) return;
    if (engine::GameObject* pickup = pickUp_.get()) {
        if (pickUpAimed_) {
            ray->Interact();
            ++interactions_;
            pickUp_.reset();
            pickUpAimed_ = false;
        } else {
            LookAt(pickup->transform().position());
            pickUpAimed_ = true;
        }
        return;
    }
    if (repairWindows && ActRepairWindow()) return;
    if (!servePassengers) return;
    // The view turned last frame: the ray has seen what it aims at, so press interact.
    if (engine::GameObject* target = aimedAt_.get()) {
        // A whole window behind the rider is seen by the ray but is nothing to use.
        if (ray->InteractableObject()) {
            ray->Interact();
        } else if (auto* p = target->GetComponent<Passengers::Passenger>()) {
            // The ray finds no collider on an animated passenger (its bones' colliders are off
            // until the ragdoll takes over): talk to it as the ray's press would.
            p->Interact(&ray->gameObject());
        }
        ++interactions_;
        served_.insert(target);
        aimedAt_.reset();
        if (auto* p = target->GetComponent<Passengers::Passenger>(); p && dialogue_) {
            serving_ = p;
            phase_ = Phase::Talk;
            step_ = 0;
            started_ = false;
            phaseStarted_ = engine::Time::time;
        }
        return;
    }
    for (engine::GameObject* go : crowd->PassengersInBus()) {
        if (!go || served_.count(go)) continue;
        LookAt(go->transform().position() + engine::Vector3(0.f, 1.2f, 0.f));
        aimedAt_ = go;
        return;
    }
}

// Talks to the seller aboard as the aim's press does, takes the tickets from its counter and
// lets them go over the bag, as the hand's input does, then leaves the counter.
bool ScriptedConductor::ActRestock() {
    Handing::Shop::ShopController* shop = shop_.get();
    auto* ray = ray_.get();
    Player::DialogueController* d = dialogue_.get();
    if (restockTicketsBelow <= 0 || !shop || !ray || !d) return false;
    auto* sellers = dynamic_cast<Shopkeepers::ShopkeeperManager*>(engine::LiveInstance(shop->shopkeeperManagerSocket));
    Shopkeepers::Shopkeeper* seller = sellers ? sellers->ShopkeeperInBus().get() : nullptr;
    Player::TicketRoll* roll = d->ticketRoll.get();
    auto* money = Money(*d);
    using Handing::Shop::SellableItems::SellableItem;
    using Handing::Shop::SellableItems::SellableItemType;
    auto ticketsOnCounter = [&]() -> SellableItem* {
        if (!seller) return nullptr;
        for (SellableItem* item : seller->UnsoldItems())
            if (item && item->ItemType() == SellableItemType::Tickets &&
                (!money || money->TotalAmount() >= item->EffectivePrice()))
                return item;
        return nullptr;
    };
    constexpr double kGiveUpAfter = 10.0;
    switch (restockStep_) {
        case 0:
            if (!seller || !seller->IsInBus() || !roll || roll->Amount() >= restockTicketsBelow || !ticketsOnCounter())
                return false;
            seller->Interact(&ray->gameObject());
            restockStep_ = 1;
            restockSince_ = engine::Time::time;
            return true;
        case 1: {
            if (!shop->isActiveAndEnabled()) {
                if (engine::Time::time - restockSince_ > kGiveUpAfter) restockStep_ = 0;
                return engine::Time::time - restockSince_ <= kGiveUpAfter;
            }
            SellableItem* item = ticketsOnCounter();
            if (!item) {
                restockStep_ = 3;
                return true;
            }
            const Handing::Shop::SellableItems::SellableEventArgs args(item->ItemType());
            item->OnTaken(&args);
            restockStep_ = 2;
            Wait(0.2);  // the bag opens for the drop after 0.15 s
            return true;
        }
        case 2: {
            Player::HandController* hand = shop->handController.get();
            if (hand && hand->HoldingSellableItem()) {
                const int before = money ? money->TotalAmount() : 0;
                shop->HandleSellableRelease(SellableItemType::Tickets);
                hand->ClearHand();
                if (money && money->TotalAmount() < before) {
                    ++ticketPacksBought_;
                    Earn(money->TotalAmount() - before);
                }
            }
            restockStep_ = 3;
            return true;
        }
        default: {
            if (shop->isActiveAndEnabled()) {
                engine::InputAction::CallbackContext proceed;
                proceed.phase = engine::InputActionPhase::Performed;
                shop->Proceed(proceed);
            }
            restockStep_ = 0;
            return true;
        }
    }
}

void ScriptedConductor::LetGoOfRepair() {
    if (walking_) engine::InputFeed::ReleaseKey(engine::KeyCode::W);
    if (holding_) engine::InputFeed::ReleaseKey(engine::KeyCode::E);
    walking_ = holding_ = toSpot_ = false;
    repairing_.reset();
    repairAim_ = -1;
    repairSpot_ = 0;
    repairFill_ = 0.f;
}

namespace {

// Points of a pane to aim at, the top rows first: they pass over the heads of the riders
// seated beside it and of those drawn against it.
constexpr float kAimRows[] = {0.38f, 0.2f, 0.0f, -0.2f, -0.38f};
constexpr float kAimColumns[] = {0.f, -0.28f, 0.28f, -0.44f, 0.44f};
constexpr int kAimPoints = static_cast<int>(std::size(kAimRows) * std::size(kAimColumns));

engine::Vector3 AimPoint(const Bus::Windows::BreakableWindow& window, int index) {
    engine::Vector3 size(0.f, 1.f, 1.f);
    if (const auto* box = window.gameObject().GetComponent<engine::BoxCollider>()) size = box->size();
    const float up = kAimRows[static_cast<std::size_t>(index) / std::size(kAimColumns)];
    const float along = kAimColumns[static_cast<std::size_t>(index) % std::size(kAimColumns)];
    return window.transform().TransformPoint({0.f, up * size.y, along * size.z});
}

// Spots of the aisle beside a pane, bus-local, along the bus from level with it outwards.
constexpr float kSpotOffsets[] = {0.f, -0.8f, 0.8f, -1.6f, 1.6f};
constexpr float kAisleX = 0.25f;

}  // namespace

bool ScriptedConductor::WalkToRepairSpot(Bus::Windows::BreakableWindow& window) {
    Bus::BusUnit* bus = harness_.bus();
    engine::Camera* camera = ray_ ? ray_->mainCamera.get() : nullptr;
    if (!bus || !camera) return true;
    const engine::Transform& busTr = bus->transform();
    const engine::Vector3 pane = busTr.InverseTransformPoint(window.transform().position());
    const float dz = kSpotOffsets[static_cast<std::size_t>(repairSpot_) % std::size(kSpotOffsets)];
    const engine::Vector3 spot(kAisleX, 0.f, std::clamp(pane.z + dz, -5.f, 4.5f));
    const engine::Vector3 at = busTr.InverseTransformPoint(camera->transform().position());
    // Off the aisle (in a doorway, between seats): out into it first, as going along the bus
    // from there runs into the door frame or the seats.
    const bool offAisle = std::fabs(at.x - kAisleX) > 0.3f;
    const engine::Vector3 goal = offAisle ? engine::Vector3(kAisleX, 0.f, at.z) : spot;
    const engine::Vector3 flat(goal.x - at.x, 0.f, goal.z - at.z);
    const auto stop = [&] {
        if (walking_) engine::InputFeed::ReleaseKey(engine::KeyCode::W);
        walking_ = toSpot_ = false;
        ++repairSpot_;
        return true;
    };
    if (!offAisle && glm::length(flat) < 0.3f) return stop();
    if (!toSpot_) {
        toSpot_ = true;
        walkFrom_ = at;
        walkProgressAt_ = engine::Time::time;
    }
    // Riders in the aisle hold the walk up: stop where it got to.
    if (glm::length(at - walkFrom_) > 0.15f) {
        walkFrom_ = at;
        walkProgressAt_ = engine::Time::time;
    } else if (engine::Time::time - walkProgressAt_ > 1.0) {
        return stop();
    }
    const engine::Vector3 ahead = busTr.TransformDirection(flat);
    LookAt(camera->transform().position() + engine::Vector3(ahead.x, 0.f, ahead.z));
    if (!walking_) engine::InputFeed::PressKey(engine::KeyCode::W);
    walking_ = true;
    return false;
}

bool ScriptedConductor::ActRepairWindow() {
    Bus::BusUnit* bus = harness_.bus();
    auto* ray = ray_.get();
    engine::Camera* camera = ray ? ray->mainCamera.get() : nullptr;
    if (!bus || !camera) return false;
    Bus::Windows::BreakableWindow* window = repairing_.get();
    if (window && !window->IsBroken()) {
        ++windowsRepaired_;
        LetGoOfRepair();
        window = nullptr;
    }
    const engine::Vector3 eye = camera->transform().position();
    if (!window) {
        // The nearest broken pane; the one last given up on only when it is the only one.
        float best = 0.f;
        for (auto& ref : bus->windows) {
            auto* w = ref.get();
            if (!w || !w->IsBroken()) continue;
            const float d = glm::length(w->transform().position() - eye) + (w == gaveUp_.get() ? 100.f : 0.f);
            if (!window || d < best) window = w, best = d;
        }
        if (!window) return false;
        LetGoOfRepair();
        repairing_ = window;
        repairStarted_ = engine::Time::time;
        // Whatever was aimed at for serving is aimed at afresh afterwards.
        aimedAt_.reset();
    }
    // Crowded out of every spot for long: let go and come back to it a little later.
    if (engine::Time::time - repairStarted_ > 30.0) {
        LetGoOfRepair();
        gaveUp_ = window;
        Wait(2.0);
        return true;
    }
    if (toSpot_) {
        if (!WalkToRepairSpot(*window)) return true;
        repairAim_ = -1;
    }
    // The ray shows what the view was turned to last frame.
    const engine::Image* ring = ray->interactProgress.get();
    if (repairAim_ >= 0 && ray->InteractableObject() == window) {
        LookAt(AimPoint(*window, repairAim_));
        if (!window->IsHold()) {
            ray->Interact();
            ++interactions_;
            // Mended now; counted here, as the bus may break the same pane again this frame.
            if (!window->IsBroken()) {
                ++windowsRepaired_;
                LetGoOfRepair();
            }
        } else if (!holding_) {
            engine::InputFeed::PressKey(engine::KeyCode::E);
            holding_ = true;
        } else if (ring && ring->fillAmount() < repairFill_) {
            // The ring emptied while held on the pane: the hold went through and the bus broke
            // the only whole pane again in the same frame.
            ++windowsRepaired_;
        }
        repairFill_ = ring ? ring->fillAmount() : 0.f;
        return true;
    }
    repairFill_ = 0.f;
    // Not on the pane (a rider stepped in, or this point is hidden): let go, sweep on.
    if (holding_) engine::InputFeed::ReleaseKey(engine::KeyCode::E);
    holding_ = false;
    const float reach = static_cast<float>(ray->maxDistance) - 0.2f;
    for (int next = repairAim_ + 1; next < kAimPoints; ++next) {
        const engine::Vector3 aim = AimPoint(*window, next);
        if (glm::length(aim - eye) > reach) continue;
        LookAt(aim);
        repairAim_ = next;
        return true;
    }
    // Nothing of the pane is in sight from here: go to another spot beside it.
    repairAim_ = -1;
    WalkToRepairSpot(*window);
    return true;
}

void ScriptedConductor::PickUp(engine::GameObject* pickup) {
    pickUp_ = pickup;
    pickUpAimed_ = false;
}

void ScriptedConductor::ActTalk(Passengers::Passenger& p) {
    Player::DialogueController& d = *dialogue_.get();
    const Passengers::PassengerFight* fight = p.fightController.get();
    // A passenger that wants a fight: pay the skip when the bag allows, else leave it.
    if (fight && fight->ReadyToFight() && !p.CantBeFought() && !p.HasWonFight()) {
        Player::IMoneyManager* money = Money(d);
        if (step_ == 0 && !p.CantSkipFight() && money && money->TotalAmount() >= d.skipFightPrice) {
            const int before = money->TotalAmount();
            d.SkipFight();
            Earn(-(before - money->TotalAmount()));
            step_ = 1;
            if (auto* m = Money(d)) bagAtStart_ = m->TotalAmount();
            Wait(0.2);
            return;
        }
        ++tally_.refused;
        phase_ = Phase::Leave;
        return;
    }
    d.ProceedFromUIButton();
    ++tally_.handed;
    phase_ = Phase::Serve;
    step_ = 0;
    Wait(0.1);
}

void ScriptedConductor::ActServe(Passengers::Passenger& p) {
    switch (p.PaymentType()) {
        case PaymentTypes::Cash:
            return ServeCash(p);
        case PaymentTypes::TravelPassCorrect:
        case PaymentTypes::TravelPassIncorrect:
            return ServePass(p);
        default:
            return ServeCard(p);
    }
}

void ScriptedConductor::ServeCash(Passengers::Passenger& p) {
    Player::DialogueController& d = *dialogue_.get();
    Player::UIManager* hud = Player::UIManager::instance.get();
    if (!hud) return;
    switch (step_) {
        case 0:
            if (!Shown(hud->takeCashButton)) return;
            if (auto* cash = dynamic_cast<Passengers::CashUnit*>(p.Item())) Earn(cash->GetTotalValue());
            Press(hud->takeCashButton);
            step_ = 1;
            Wait(1.1);
            return;
        case 1: {
            // Count the change out of the pockets, largest first, and drop it on the passenger.
            Player::BagUnit* bag = d.bag.get();
            Player::HandController* hand = d.handController.get();
            if (!bag || !hand) return;
            int owed = p.ExpectedChange();
            std::vector<Player::BagPocket*> pockets;
            for (auto& ref : bag->pockets)
                if (auto* pocket = ref.get(); pocket && pocket->Bill()) pockets.push_back(pocket);
            std::sort(pockets.begin(), pockets.end(),
                      [](auto* a, auto* b) { return a->Bill()->Value() > b->Bill()->Value(); });
            int given = 0;
            for (Player::BagPocket* pocket : pockets)
                while (owed > 0 && pocket->Bill()->Value() <= owed && pocket->Amount() > 0) {
                    pocket->TakeOneBill();
                    owed -= pocket->Bill()->Value();
                    given += pocket->Bill()->Value();
                }
            // A bag short of small bills overpays with the smallest bill that covers the rest.
            for (auto it = pockets.rbegin(); owed > 0 && it != pockets.rend(); ++it)
                if ((*it)->Bill()->Value() >= owed && (*it)->Amount() > 0) {
                    (*it)->TakeOneBill();
                    given += (*it)->Bill()->Value();
                    owed = 0;
                }
            if (hand->HoldingCash()) {
                tally_.changeGiven += given;
                Earn(-given);
                hand->ReleaseToDialogue();
            }
            step_ = 2;
            return;
        }
        case 2:
            if (Shown(hud->giveCashButton)) {
                farePaid_ = true;
                Press(hud->giveCashButton);
                return;
            }
            // The bag could not pay the change: the passenger is left.
            ++tally_.refused;
            phase_ = Phase::Leave;
            return;
    }
}

void ScriptedConductor::ServeCard(Passengers::Passenger& p) {
    Player::DialogueController& d = *dialogue_.get();
    Player::UIManager* hud = Player::UIManager::instance.get();
    Player::HandController* hand = d.handController.get();
    Player::TicketRoll* roll = d.ticketRoll.get();
    engine::Camera* camera = engine::Camera::main();
    if (!hud || !hand) return;
    if (p.PaymentType() == PaymentTypes::Card) {
        // The drag path: the terminal into the hand and onto the passenger, then a ticket from
        // the roll with the mouse, dropped on the passenger.
        switch (step_) {
            case 0:
                if (!d.pos) return;
                d.pos->InteractViaButton();
                step_ = 1;
                return;
            case 1:
                hand->ReleaseToDialogue();
                farePaid_ = p.HasPaid();
                if (farePaid_)
                    if (auto* money = Money(d)) Earn(money->TicketCost());
                step_ = 2;
                Wait(0.2);
                return;
            case 2:
                if (!roll || !camera) return;
                {
                    const engine::Vector3 at = camera->WorldToScreenPoint(roll->transform().position());
                    hand->SetPosition(engine::Vector2(at.x, at.y));
                }
                engine::InputFeed::PressMouse(engine::MouseButton::Left);
                step_ = 3;
                return;
            case 3:
                engine::InputFeed::ReleaseMouse(engine::MouseButton::Left);
                step_ = 4;
                Wait(0.3);
                return;
            default:
                // Still here: the roll missed or nothing was owed; let go.
                ++tally_.refused;
                phase_ = Phase::Leave;
                return;
        }
    }
    // No payment or a refused card: the card buttons, and then leave.
    switch (step_) {
        case 0:
            if (!Shown(hud->takeCardButton)) return;
            Press(hud->takeCardButton);
            step_ = 1;
            Wait(0.3);
            return;
        case 1:
            Press(hud->SwipeCardButton);
            step_ = 2;
            Wait(2.2);
            return;
        default:
            ++tally_.refused;
            phase_ = Phase::Leave;
            return;
    }
}

void ScriptedConductor::ServePass(Passengers::Passenger& p) {
    Player::DialogueController& d = *dialogue_.get();
    Player::UIManager* hud = Player::UIManager::instance.get();
    Player::HandController* hand = d.handController.get();
    if (!hud || !hand) return;
    if (step_ == 0) {
        if (!hand->HoldingTravelPass()) return;
        step_ = 1;
        Wait(1.1);
        return;
    }
    // The check: today's date beside the pass, the holder's photo, and every label filled.
    const auto layout = d.PassLayout();
    using L = Passengers::TravelPassLayout;
    auto text = [](const engine::Ref<engine::Label>& l) { return l ? l->text() : std::string(); };
    const engine::Ref<engine::Label>& exp = layout == L::Regular    ? hand->travelPassExpTMP
                                            : layout == L::Extended ? hand->travelPassExtendedExpTMP
                                                                    : hand->travelPassSpaceExpTMP;
    const engine::Ref<engine::Image>& photo = layout == L::Regular    ? hand->travelPassPhotoImage
                                              : layout == L::Extended ? hand->travelPassExtendedPhotoImage
                                                                      : hand->travelPassSpacePhotoImage;
    bool good = DateKey(text(exp)) >= DateKey(text(d.currentDateTMP)) && DateKey(text(d.currentDateTMP)) > 0;
    if (!photo || photo->sprite != p.AvatarPhoto()) good = false;
    if (layout == L::Extended &&
        (text(hand->travelPassExtendedSexLocalizeEvent).empty() || text(hand->travelPassExtendedAgeGroupLocalizeEvent).empty()))
        good = false;
    if (layout == L::Space && text(hand->travelPassSpacePassengerTyoeLocalizeEvent).empty()) good = false;
    if (good) {
        if (!Pressable(hud->AcceptTravelPass)) return;
        farePaid_ = true;
        if (p.PaymentType() == PaymentTypes::TravelPassCorrect)
            if (auto* money = Money(d)) Earn(money->TicketCost());
        Press(hud->AcceptTravelPass);
    } else {
        if (!Pressable(hud->deniedTravelPass)) return;
        ++tally_.refused;
        Press(hud->deniedTravelPass);
    }
}

void ScriptedConductor::Finish(Passengers::Passenger* p) {
    if (p) {
        Player::DialogueController* d = dialogue_.get();
        if (p->GotTicket() && !hadTicket_) {
            ++tally_.tickets;
            if (++ticketsOf_[p] > 1) ++tally_.servedTwice;
        }
        if (farePaid_ && p->HasPaid()) {
            ++tally_.fares;
            Player::IMoneyManager* money = d ? Money(*d) : nullptr;
            // A stop's reward or a throw-out inside the service moves the bag too; not checked.
            if (money && otherMoneyEvents_ == otherAtStart_) {
                ++tally_.bagDeltasChecked;
                if (money->TotalAmount() - bagAtStart_ != money->TicketCost()) ++tally_.wrongBagDeltas;
            }
        }
    }
    serving_.reset();
    phase_ = Phase::Regular;
    step_ = 0;
}

}  // namespace testing_support
