// A look at the serving of one passenger in the Suburbs bus, each at a stage of its dialogue:
//   93 cash taken, change being counted out of the bag
//   92 a card, the swipe button and the terminal
//   91 a travel pass in the hand (plain layout)
//   90 a travel pass in the hand (extended layout)
//   89 a ticket in the hand over the passenger, about to be handed over
// Run it like the game:  serving_look --scene 93 --frames 150 --screenshot cash.png
#include <cstdio>
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Screen.h"
#include "game/bus/BusStop.h"
#include "game/bus/Route.h"
#include "game/bus/RouteController.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengersManager.h"
#include "game/player/BagPocket.h"
#include "game/player/BagUnit.h"
#include "game/player/DialogueController.h"
#include "game/player/HandController.h"
#include "game/player/POS.h"
#include "game/player/StartShiftPanel.h"
#include "game/player/TicketRoll.h"
#include "game/player/UIManager.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/RouteScene.h"

namespace {

using namespace engine;
using Passengers::PaymentTypes;

// Pass and PassExtended share a payment type and a hand position and differ only in the route's
// travel pass flag. Ticket pays by card like Card, but goes on through the dialogue's pos and
// ticket roll.
enum class Stage { Cash, Card, Pass, PassExtended, Ticket };

// Brings a passenger in front of the conductor and serves it up to the stage.
struct Stager : Component {
    Stage stage = Stage::Cash;
    // Raised by the first switch after it is read, so cases 0, 1 and 2 leave it at 1, 2 and 3, and
    // the stage switch first sees 4. A step that does not move next lets the following one run on
    // the next Update.
    int step = 0;
    double next = 0.3;
    Ref<Passengers::Passenger> passenger;

    void Update() override {
        // The start-shift banner holds the game until a tap.
        if (auto* hud = Player::UIManager::instance.get())
            if (auto* banner = hud->startShiftPanel.get(); banner && banner->gameObject().activeSelf()) banner->Close();
        if (Time::time < next) return;
        auto* crowd = FindObjectOfType<Passengers::PassengersManager>();
        auto* d = FindObjectOfType<Player::DialogueController>(true);
        auto* hud = Player::UIManager::instance.get();
        Camera* cam = Camera::main();
        // The step moves on only when all four objects exist, so one that is not there yet delays
        // the sequence instead of losing a step.
        if (!crowd || !d || !hud || !cam) return;
        switch (step++) {
            case 0: {
                if (stage == Stage::PassExtended) {
                    // Route() hands out a const route, so the flag is set on a copy that then
                    // replaces it, and other holders of the old route see no change. The route
                    // must not be null here, and the swap comes before the spawn so that the
                    // passenger is made under the new one.
                    auto route = std::make_shared<Routes::Route>(*crowd->Route());
                    route->isTravelPassExtended = true;
                    crowd->SetRoute(route);
                }
                const PaymentTypes type = stage == Stage::Cash     ? PaymentTypes::Cash
                                          : stage == Stage::Card   ? PaymentTypes::Card
                                          : stage == Stage::Ticket ? PaymentTypes::Card
                                                                   : PaymentTypes::TravelPassCorrect;
                // The point lies 1.1 units along the view, then its height is replaced by 1.65
                // below the camera: a camera at height 2.75 puts the passenger at 1.1 however the
                // view is tilted. A tilted view does bring the point closer across the floor.
                Vector3 ahead = cam->transform().position() + cam->transform().forward() * 1.1f;
                ahead.y = cam->transform().position().y - 1.65f;
                auto* driver = FindObjectOfType<Bus::RouteController>();
                Bus::Stops::BusStop* stop =
                    driver && !driver->BusStops().empty() ? driver->BusStops().front().get() : nullptr;
                GameObject* go = crowd->SpawnSpecificPassenger("passengers/woman", Passengers::PayingMethods::Wait,
                                                               Passengers::DesireToSit::Stand, type, "", "", ahead, stop);
                passenger = go ? go->GetComponent<Passengers::Passenger>() : nullptr;
                if (auto* p = passenger.get()) {
                    p->SetIsInBus(true);
                    p->transform().LookAt(cam->transform().position());
                }
                next = Time::time + 0.3;
                return;
            }
            case 1:
                if (auto* p = passenger.get()) p->InitializeDialogue(true);
                next = Time::time + 0.4;
                return;
            case 2:
                d->ProceedFromUIButton();
                next = Time::time + 0.5;
                return;
            default:
                break;
        }
        switch (stage) {
            case Stage::Cash:
                // Step 5 comes 1.3 s after the cash is taken and gives PaidChange the pocket's
                // index, not the bill's value. The loop does not stop at a match, so a single bill
                // is paid only while one pocket alone holds value 1.
                if (step == 4) {
                    d->TakeCashViaButton();
                    next = Time::time + 1.3;
                } else if (step == 5 && d->bag) {
                    // One bill of the change by its pocket button.
                    for (std::size_t i = 0; i < d->bag->pockets.size(); ++i)
                        if (d->bag->pockets[i]->Bill()->Value() == 1) d->PaidChange(static_cast<int>(i));
                }
                return;
            case Stage::Card:
                if (step == 4) hud->ShowSwipeCardButton();
                return;
            case Stage::Pass:
            case Stage::PassExtended:
                // The position is a fraction of the screen, so it scales with the window: 1000 by
                // 500 gives (320, 190).
                if (step == 4)
                    if (auto* hand = d->handController.get())
                        hand->SetPosition(Vector2(Screen::width() * 0.32f, Screen::height() * 0.38f));
                return;
            case Stage::Ticket:
                // These steps set no delay, so they fall on successive updates: the pos button,
                // then the hand's release to the dialogue, then the roll's OnTaken with the hand
                // moved to its place in the picture.
                if (step == 4 && d->pos) {
                    d->pos->InteractViaButton();
                } else if (step == 5) {
                    if (auto* hand = d->handController.get()) hand->ReleaseToDialogue();
                } else if (step == 6) {
                    if (auto* roll = d->ticketRoll.get()) roll->OnTaken();
                    if (auto* hand = d->handController.get())
                        hand->SetPosition(Vector2(Screen::width() * 0.5f, Screen::height() * 0.45f));
                }
                return;
        }
    }
};

void Build(Stage stage) {
    // Written before the scene is built, so that anything reading the saved total while it is
    // being made finds 300.
    Prefs::SetInt("TotalMoney", 300);
    Scenes::BuildRouteScene(Scenes::kSuburbsDayLayout);
    BuildScope scope;
    // The stage is set when the component already exists, which is early enough because Stager
    // reads it only in Update.
    GameObject::Create("Stager")->AddComponent<Stager>()->stage = stage;
}

}  // namespace

int main(int argc, char** argv) {
    busfare::Options opt;
    std::string error;
    if (!busfare::ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "serving_look: %s\n", error.c_str());
        return 2;
    }
    // Registered before Run, since the passenger is later spawned by its prefab name.
    Scenes::RegisterPrefabs();
    SceneManager::Register(93, "ServingCash", [] { Build(Stage::Cash); });
    SceneManager::Register(92, "ServingCard", [] { Build(Stage::Card); });
    SceneManager::Register(91, "ServingPass", [] { Build(Stage::Pass); });
    SceneManager::Register(90, "ServingPassExtended", [] { Build(Stage::PassExtended); });
    SceneManager::Register(89, "ServingTicket", [] { Build(Stage::Ticket); });
    return busfare::Run(opt);
}
