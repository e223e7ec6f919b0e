#include "game/bus/GameEndManager.h"

#include "game/frame/GameManager.h"
#include "engine/io/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/frame/IUIManager.h"
#include "game/frame/SoundController.h"
#include "game/services/RatePanel.h"

namespace GameEnd {

void GameEndManager::Awake() {
    if (gameEndManagerSocket) gameEndManagerSocket->Instance = static_cast<IGameEndManager*>(this);
}

void GameEndManager::OnDestroy() { IsGameEnd = false; }

Passengers::IPassengersManager* GameEndManager::Crowd() const {
    return engine::LiveInstance(passengerManagerSocket);
}

void GameEndManager::EndGame(bool isWon, bool max) { End(Kind::Ordinary, isWon, max); }
void GameEndManager::EndGameAngry(bool isWon, bool max) { End(Kind::Angry, isWon, max); }
void GameEndManager::EndGameTut(bool isWon, bool max) { End(Kind::Tutorial, isWon, max); }

void GameEndManager::EndTutorial() {
    if (IsGameEnd) return;
    IsGameEnd = true;
    if (auto* p = Crowd()) p->RemoveAllPassengers(true);
}

void GameEndManager::End(Kind kind, bool isWon, bool artificialMaxScore) {
    if (IsGameEnd) return;
    Frame::GameManager* gm = Frame::GameManager::instance.get();
    Player::IUIManager* ui = Player::IUIManager::instance.get();
    if (kind == Kind::Ordinary && ui) ui->CancelRunningDialogue();
    // Graded while the shift is still the one that ended; on a loss the flag only picks the panel.
    if (kind != Kind::Tutorial)
        if (auto* grading = engine::LiveInstance(assessmentManagerSocket))
            grading->InitializeAssessment(isWon, isWon && artificialMaxScore);
    if (isWon && gm && gm->shift == Frame::shift::Day) {
        // The night shift follows in this scene, so the flag stays clear.
        if (kind == Kind::Ordinary)
            if (auto* sc = Utils::soundController::Instance.get()) sc->PlayChangeShift();
        gm->ChangeToNight();
        if (ui) ui->OpenChangeShiftPanel();
        if (engine::Prefs::GetInt(Services::ratePanel::kHasRate, 0) == 0) HoldForRating();
        if (auto* p = Crowd()) {
            if (kind == Kind::Tutorial)
                p->HideAllPassengers(true);
            else
                p->RemoveAllPassengers(true);
        }
        return;
    }
    if (isWon)
        if (auto* stats = engine::LiveInstance(statsManagerSocket))
            stats->SetRoutesCompleted(Stats::Added(stats->RoutesCompleted(), 1));
    IsGameEnd = true;
    _endedWon = isWon;
    if (Menus::IGameEndMenu* menu = gameEndMenu.get()) {
        if (isWon)
            menu->ShowGameEndPanel(true);
        else
            menu->ShowCatchPanel(artificialMaxScore);
    }
    // The revive of the angry-crowd panel works on the passengers still aboard.
    if (kind != Kind::Angry)
        if (auto* p = Crowd()) p->RemoveAllPassengers(true);
    FinishEndlessRun();
}

void GameEndManager::ChangeShift() {
    if (Menus::IGameEndMenu* menu = gameEndMenu.get()) menu->ChangeShift();
}

// The change-shift panel waits behind the rating prompt, which opens a second (real time) later.
void GameEndManager::HoldForRating() {
    Player::IUIManager* ui = Player::IUIManager::instance.get();
    if (!ui) return;
    ui->SetChangeShiftButtonsInteractable(false);
    engine::Ref<Player::IUIManager> hud(ui);
    engine::Tweens::DelayedCall(
        1.f,
        [hud] {
            if (auto* h = hud.get()) h->OpenRatePanel();
        },
        this, true);
}

void GameEndManager::FinishEndlessRun() {
    auto* endless = engine::LiveInstance(endlessManagerSocket);
    if (!endless) return;
    // Every endless run is graded when it ends; a grading already done stands.
    if (auto* grading = engine::LiveInstance(assessmentManagerSocket))
        if (!grading->IsAssessed()) grading->InitializeAssessment(false, false);
    endless->InitializeEndScreenStats();
    if (auto* save = engine::LiveInstance(dataPersistanceManagerSocket))
        save->SaveGame();
}

}  // namespace GameEnd
