#pragma once
// The state of the working day being played: the day number, the shift, the money figures of the
// day, the player's money across days and the ticket stock, and the scene's main components.
// One per gameplay scene, reached through its static instance. At creation it loads the day, the
// money and the ticket stock from the preferences and hands the money to the bag of banknotes.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "game/frame/FrameTypes.h"

namespace Balance {
class BalanceManager;
}
namespace Bus {
class RouteController;
}
namespace Passengers {
class PassengersManager;
}
namespace Player {
class ICameraDragZone;
class IMoneyManager;
class IPlayerController;
class ITicketRoll;
}  // namespace Player
namespace SuddenRules {
class SuddenRulesManager;
}
namespace Tutorial {
class TutorialManager;
}

namespace Frame {

class IGrabManager;

class GameManager : public engine::Component {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("moneyManager", moneyManager);
        r.Need("ticketRoll", ticketRoll);
        r.Need("playerController", playerController);
        r.Need("balanceManager", balanceManager);
    }

    /// The GameManager created last; empty once its scene is gone.
    static inline engine::Ref<GameManager> instance;

    /// The day being played; 1 when none is stored.
    int currentDay = 0;
    Frame::shift shift = Frame::shift::Day;
    /// Route earnings of the day shift (the money service writes it during the day shift).
    float dayMoney = 0.f;
    /// Route earnings of the night shift.
    float nightMoney = 0.f;
    /// Bonus money of the day (the day report sets it).
    float bonusMoney = 0.f;
    /// Daily-mission money of the day (the day report sets it).
    float dailyMissionMoney = 0.f;
    /// The player's money across days; stored as a whole number.
    float totalMoney = 0.f;
    /// The day's total shown on the day report.
    float earnMoney = 0.f;
    /// Route earnings at the start of the current shift.
    float startMoney = 0.f;
    /// The ticket stock across days; the ticket roll writes it back on every change.
    int numOfTickets = 0;

    // Scene references.
    engine::Ref<Bus::RouteController> routeController;
    engine::Ref<Player::IMoneyManager> moneyManager;
    engine::Ref<IGrabManager> grabManager;
    engine::Ref<Player::ITicketRoll> ticketRoll;
    engine::Ref<Player::ICameraDragZone> tSCam;
    engine::Ref<Player::IPlayerController> playerController;
    /// This scene is the tutorial; set in the scene.
    bool isTutorial = false;
    engine::Ref<Tutorial::TutorialManager> tutorialManager;
    engine::Ref<SuddenRules::SuddenRulesManager> rulesManager;
    engine::Ref<Passengers::PassengersManager> passengersManager;
    engine::Ref<Balance::BalanceManager> balanceManager;

    /// currentDay = "Day", or 1 when absent.
    void LoadDay();
    /// Loads totalMoney, grants the starting money on the first launch and, unless
    /// `isLoadNight` or in the tutorial, puts the money into the bag.
    void LoadTotalMoney(bool isLoadNight);
    /// numOfTickets = "TotalTicket" (0 when absent).
    void LoadTotalTicket();
    /// Stores currentDay under "Day".
    void SaveDay();
    /// Stores the whole part of totalMoney under "TotalMoney", writes the preferences to disk and
    /// redraws the money display.
    void SaveTotalMoney();
    /// Stores numOfTickets under "TotalTicket" and writes the preferences to disk.
    void SaveTotalTicket();
    void ChangeToNight();
    /// All the day's money figures but the total back to 0.
    void ResetValue();
    /// The start of a night shift: the night's figures to 0, startMoney = dayMoney.
    void ResetValueChangeShift();
    /// Sets the four day figures and totalMoney to the sum of all five.
    void SetMoneyValue(float Daymoney, float NightMoney, float BonusMoney, float DailyMoney, float missionMoney);

    void Awake() override;
    void Start() override;
};

}  // namespace Frame
