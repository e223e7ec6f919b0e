#include "game/frame/GameManager.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "game/frame/IAdsManager.h"
#include "game/frame/IGrabManager.h"
#include "game/frame/IMoneyManager.h"
#include "game/frame/ITicketRoll.h"

namespace Frame {

namespace {
constexpr float kFirstLaunchMoney = 40.f;
constexpr int kTargetFrameRate = 90;
// Money is kept as a whole number: truncated toward zero (40.9 gives 40, -0.5 gives 0).
int WholeMoney(float v) { return static_cast<int>(std::trunc(v)); }
}  // namespace

void GameManager::Awake() {
    instance = this;
    LoadDay();
    LoadTotalMoney(false);
    LoadTotalTicket();
    if (auto* roll = ticketRoll.get()) roll->Initialize();
}

void GameManager::Start() {
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    if (auto* ads = Services::IAdsManager::instance.get()) ads->ShowBanner();
}

void GameManager::LoadDay() { currentDay = engine::Prefs::HasKey("Day") ? engine::Prefs::GetInt("Day", 1) : 1; }

// Whichever of this step and the money service's own creation step runs first, the bag ends up
// holding the loaded total once: before the money service has registered its denominations
// the split below yields no banknotes, and the money service builds the bag from the total it
// finds; after it, the money service has built an empty bag and the split fills it.
void GameManager::LoadTotalMoney(bool isLoadNight) {
    totalMoney = static_cast<float>(engine::Prefs::GetInt("TotalMoney", 0));
    if (engine::Prefs::GetInt("firstAddMoney", 0) == 0) {
        engine::Prefs::SetInt("firstAddMoney", 1);
        totalMoney = kFirstLaunchMoney;
        SaveTotalMoney();
    }
    if (isLoadNight || isTutorial) return;
    // With no denominations yet there is nothing to split into (and nothing left over to warn of).
    if (auto* money = moneyManager.get(); money && money->MaxBillValue() > 0)
        money->AddBillsToBag(money->GetBillsFromAmount(WholeMoney(totalMoney), false), nullptr, nullptr);
}

// A stock below 0 could never be refilled by a pack; the file is not to be trusted that far.
void GameManager::LoadTotalTicket() { numOfTickets = std::max(0, engine::Prefs::GetInt("TotalTicket", 0)); }

void GameManager::SaveDay() { engine::Prefs::SetInt("Day", currentDay); }

void GameManager::SaveTotalMoney() {
    engine::Prefs::SetInt("TotalMoney", WholeMoney(totalMoney));
    engine::Prefs::Save();
    if (auto* money = moneyManager.get()) money->RenderAmount();
}

void GameManager::SaveTotalTicket() {
    engine::Prefs::SetInt("TotalTicket", numOfTickets);
    engine::Prefs::Save();
}

void GameManager::ChangeToNight() { shift = Frame::shift::Night; }

void GameManager::ResetValue() {
    earnMoney = 0.f;
    startMoney = 0.f;
    bonusMoney = 0.f;
    dailyMissionMoney = 0.f;
    dayMoney = 0.f;
    nightMoney = 0.f;
}

void GameManager::ResetValueChangeShift() {
    nightMoney = 0.f;
    bonusMoney = 0.f;
    dailyMissionMoney = 0.f;
    startMoney = dayMoney;
}

void GameManager::SetMoneyValue(float Daymoney, float NightMoney, float BonusMoney, float DailyMoney, float missionMoney) {
    dayMoney = Daymoney;
    nightMoney = NightMoney;
    bonusMoney = BonusMoney;
    dailyMissionMoney = DailyMoney;
    totalMoney = Daymoney + NightMoney + BonusMoney + DailyMoney + missionMoney;
}

}  // namespace Frame
