/*
 * Moves the game out of a shift: it fills and banks the day report, dresses the lost-shift panel
 * in one of two looks, and carries out each button's way onward. The flow goes from a catch or
 * anger panel, through an ad-backed rescue or a refusal, to the report, and from there to the next
 * day, the shop or another scene. The money figures live in the game manager, while two
 * preferences carry the day's money and the saved-day mark across a scene reload. Rewards are
 * given inside the ad callbacks, so nothing is paid out before the callback runs.
 */
#include "game/hub/GameEndMenu.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/RouteController.h"
#include "game/bus/Routebar.h"
#include "game/frame/AsyncLoader.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/GameManager.h"
#include "game/frame/IAdsManager.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/SoundController.h"
#include "game/passengers/DiscontentBar.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengersManager.h"
#include "game/player/MoneyManager.h"
#include "game/player/UIManager.h"
#include "game/services/FirebaseAnalyticsControl.h"

namespace Menus {

namespace {

const engine::Color kGreen(0.f, 1.f, 0.f, 1.f);
const engine::Color kRed(1.f, 0.f, 0.f, 1.f);
// A rewarded ad at the lost-shift panel, whichever way out asks for it.
constexpr const char* kRevive = "revive";
// Real seconds between the change of shift and the night's bus moving off.
constexpr float kNightStartDelay = 5.f;

// These lookups start again from the live singleton on every call and give null as soon as one
// link is missing. Callers test the result and skip their step, so the menu also works in a scene
// without a bus or a route.
Frame::GameManager* Game() { return Frame::GameManager::instance.get(); }
Bus::RouteController* Driver() {
    Frame::GameManager* gm = Game();
    return gm ? gm->routeController.get() : nullptr;
}
Bus::BusUnit* TheBus() {
    Bus::RouteController* d = Driver();
    return d ? d->busController.get() : nullptr;
}
void Click() {
    if (auto* s = Utils::soundController::Instance.get()) s->PlayClickButton();
}
void Ting() {
    if (auto* s = Utils::soundController::Instance.get()) s->PlayTing();
}
void AddMoneySound() {
    if (auto* s = Utils::soundController::Instance.get()) s->PlayAddMoney();
}
Services::FirebaseAnalyticsControl* Analytics() { return Services::FirebaseAnalyticsControl::Instance.get(); }
// For a plain object reference this overload wins over the template below, which has to go through
// the component's own object.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}
// Switches the whole object that carries the component, so a hidden button disappears together
// with its children and not just its click handling.
template <class T>
void Show(const engine::Ref<T>& c, bool on) {
    if (auto* x = c.get()) x->gameObject().SetActive(on);
}
// The bag rebuilt to hold exactly `amount`.
void RebuildBag(Player::IMoneyManager* money, int amount) {
    // The amount can only be set on the concrete manager, so the interface is cast down. A null or
    // a different implementation leaves the bag as it is. Callers cast to int first, which drops
    // the fraction: 49.5 becomes a bag of 49.
    if (auto* m = dynamic_cast<Player::MoneyManager*>(money)) m->SetAmountValue(amount);
}
void ShowDiscontentBar() {
    if (auto* hud = Player::UIManager::instance.get())
        if (auto* bar = hud->discontentBar.get()) bar->gameObject().SetActive(true);
}

}  // namespace

std::string MoneyText(float amount) { return engine::ToString(amount) + "$"; }

// The socket's instance takes precedence and the game manager's is the fallback. The result may
// still be null, so it has to be tested before use.
Player::IMoneyManager* GameEndMenu::Money() const {
    if (auto* m = engine::LiveInstance(moneyManagerSocket)) return m;
    Frame::GameManager* gm = Game();
    return gm ? gm->moneyManager.get() : nullptr;
}

void GameEndMenu::UpdateMoneyUI(float amount, engine::Image* icon, engine::Label* label) const {
    const bool earned = amount > 0.f;
    if (icon) {
        icon->sprite = earned ? checkSprite : uncheckSprite;
        // The first child follows the same condition as the sprite. The count is tested first
        // because an icon may have no child to fetch.
        if (icon->transform().childCount() > 0) icon->transform().GetChild(0)->gameObject().SetActive(earned);
    }
    if (label) {
        label->SetText(earned ? MoneyText(amount) : std::string("-"));
        label->color = earned ? kGreen : engine::Color::white();
    }
}

void GameEndMenu::ShowGameEndPanel(bool isWin) {
    // The bus is halted before the report is built.
    if (auto* bus = TheBus()) bus->Stop(false);
    // Zero stands for a price that was never stored, and the manager then keeps the ticket cost it
    // has.
    if (const int price = engine::Prefs::GetInt(kTicketPrice, 0); price != 0)
        if (auto* money = Money()) money->SetTicketCost(price);
    Ting();
    SetUpWinPanel(isWin);
    Show(winGameEndPanel, true);
    // The kept day money is spent once the report is shown. Left in place, it would be read by the
    // next change of shift and replace that day's own earnings.
    engine::Prefs::SetInt(kDayMoney, 0);
}

// Works out the day's result, writes every line of the report and updates the saved total. It
// changes the balance each time it runs, so calling it just to refresh the texts would bank or
// charge again.
void GameEndMenu::SetUpWinPanel(bool isWin) {
    Frame::GameManager* gm = Game();
    if (!gm) return;
    Player::IMoneyManager* money = Money();
    // Cleared before either branch, so that a lost day leaves nothing for the doubling to add.
    addMoney = 0.f;
    if (winTitle) winTitle->SetText(engine::Format("Day {0} Report", gm->currentDay));
    if (isWin) {
        const float day = gm->dayMoney;
        const float night = gm->nightMoney;
        RebuildBag(money, static_cast<int>(day + night));
        UpdateMoneyUI(day, morningImage.get(), morningValueText.get());
        UpdateMoneyUI(night, afternoonImage.get(), afternoonValueText.get());
        // The bonus is zero in both branches, so its line reads "-" and it adds nothing to the
        // sums below.
        gm->bonusMoney = 0.f;
        UpdateMoneyUI(gm->bonusMoney, bonusImage.get(), bonusValueText.get());
        // The threshold and the reward are the same constant. A day of 40 and a night of 30 make
        // 70, which reaches 50, so the mission pays 50 and the day earns 120. A day of 20 and a
        // night of 20 pay no mission money.
        gm->dailyMissionMoney = day + night >= kDailyMission ? kDailyMission : 0.f;
        UpdateMoneyUI(gm->dailyMissionMoney, dailyImage.get(), dailyMissionValueText.get());
        gm->earnMoney = day + night + gm->bonusMoney + gm->dailyMissionMoney;
        // Normally both shifts must have earned something for the total to show in green. The
        // saved-day mark overrides this, because SaveIt at night sets the night money to zero
        // before it opens the report.
        const bool green = (day > 0.f && night > 0.f) || engine::Prefs::GetInt(kSaveIt, 0) == 1;
        if (auto* total = totalValueText.get()) {
            total->SetText(green ? MoneyText(gm->earnMoney) : std::string("0$"));
            total->color = green ? kGreen : kRed;
        }
        // Kept in the member because X2WinMoney adds the same sum a second time. With a day of 40,
        // a night of 30 and the mission's 50 it is 120, and a total of 200 goes to 320 here and to
        // 440 after the doubling.
        addMoney = gm->bonusMoney + gm->dailyMissionMoney + night + day;
        if (night > 0.f && gm->earnMoney >= 0.f) gm->totalMoney += addMoney;
        if (auto* a = Analytics()) a->LogEventEarn_virtual_currency(Services::position_currency::ingame, addMoney);
    } else {
        gm->dayMoney = 0.f;
        gm->nightMoney = 0.f;
        RebuildBag(money, 0);
        UpdateMoneyUI(0.f, morningImage.get(), morningValueText.get());
        UpdateMoneyUI(0.f, afternoonImage.get(), afternoonValueText.get());
        gm->bonusMoney = 0.f;
        UpdateMoneyUI(gm->bonusMoney, bonusImage.get(), bonusValueText.get());
        UpdateMoneyUI(gm->dailyMissionMoney, dailyImage.get(), dailyMissionValueText.get());
        gm->earnMoney = 0.f;
        if (auto* total = totalValueText.get()) {
            total->SetText("0$");
            total->color = kRed;
        }
        // The penalty stops at zero, so the player never goes into debt: 250 becomes 150, while 60
        // becomes 0.
        gm->totalMoney = std::max(0.f, gm->totalMoney - kLostDayPenalty);
    }
    // The save comes after both branches, so that it stores the total with the gain or the penalty
    // already in it.
    gm->SaveTotalMoney();
    // The bag held this day's shift money until now; from here on it holds the whole balance, in
    // whole units.
    RebuildBag(money, static_cast<int>(gm->totalMoney));
}

void GameEndMenu::ShowCatchPanel(bool isCatch) {
    Ting();
    Show(CatchGameEndPanel, true);
    if (isCatch)
        SetCaughtPanel();
    else
        SetMadPanel();
}

// The same look as ShowCatchPanel(false), but without the ting.
void GameEndMenu::ShowMadPanel() {
    Show(CatchGameEndPanel, true);
    SetMadPanel();
}

void GameEndMenu::HideCatchPanel() { Show(CatchGameEndPanel, false); }

void GameEndMenu::CloseGameEndPanel() {
    Show(CatchGameEndPanel, false);
    Show(winGameEndPanel, false);
}

// Sets every part that the two looks share, including the ones to hide, so the panel can change
// from one look to the other with no leftovers. SetMadPanel has to touch the same parts; a part
// added to one belongs in the other too.
void GameEndMenu::SetCaughtPanel() {
    Show(replayButton, true);
    Show(rescueButton, false);
    if (auto* img = loseImage.get()) img->sprite = caughtSprite;
    Show(loseTitle, true);
    Show(loseTitleMad, false);
    if (auto* r = reasonText.get()) r->SetText("You'll <color=#FF0000>LOSE ALL</color> today's income");
    if (auto* s = saveTextButton.get()) s->SetText("Save It!");
}

void GameEndMenu::SetMadPanel() {
    Show(replayButton, false);
    Show(rescueButton, true);
    if (auto* img = loseImage.get()) img->sprite = madSprite;
    Show(loseTitleMad, true);
    Show(loseTitle, false);
    if (auto* r = reasonText.get()) r->SetText("Calm everyone down and \n<color=#FFD700>SAVE YOUR DAY</color>");
    if (auto* s = saveTextButton.get()) s->SetText("Recover");
}

void GameEndMenu::ReloadScene() {
    if (auto* loader = asyncLoader.get()) loader->LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}

// Resumes only a game that is really paused, so the scene changes that call it can do so without
// checking first.
void GameEndMenu::ResumeWhenPaused() {
    if (!PauseMenu::IsPaused) return;
    if (auto* pm = pauseMenu.get()) pm->ResumeGame();
}

// Saves a lost day for a rewarded ad. In the night shift the day's money is kept, the night's is
// dropped and the winning report opens at once. In the day shift the scene is reloaded and play
// goes on with the night shift.
void GameEndMenu::SaveIt() {
    // The callback may run after the menu has been destroyed, so it holds a reference it can test
    // instead of a bare pointer. Rescue, Restart and X2WinMoney do the same.
    engine::Ref<GameEndMenu> self(this);
    Services::ShowReward(kRevive, [self] {
        GameEndMenu* menu = self.get();
        Frame::GameManager* gm = Game();
        if (!menu || !gm) return;
        engine::Prefs::SetInt(kSaveIt, 1);
        // ChangeShift reads this value back in the day-shift case. The cast drops the fraction, so
        // 80.5 is kept as 80.
        engine::Prefs::SetInt(kDayMoney, static_cast<int>(gm->dayMoney));
        if (gm->shift == Frame::shift::Night) {
            gm->nightMoney = 0.f;
            Click();
            menu->HideCatchPanel();
            menu->ShowGameEndPanel(true);
            return;
        }
        menu->ReloadScene();
        if (auto* pm = menu->pauseMenu.get()) pm->ResumeGame();
        menu->ChangeShift();
    });
}

// Continues the same shift after an ad: the money and the shift stay as they are, and only the
// ended state and the passengers' anger are undone.
void GameEndMenu::Rescue() {
    engine::Ref<GameEndMenu> self(this);
    Services::ShowReward(kRevive, [self] {
        GameEndMenu* menu = self.get();
        if (!menu) return;
        Click();
        menu->HideCatchPanel();
        // The end mark is cleared before the game resumes and the bus is started, so code that
        // runs from then on finds a game still in progress.
        GameEnd::GameEndManager::IsGameEnd = false;
        if (auto* pm = menu->pauseMenu.get()) pm->ResumeGame();
        if (auto* bus = TheBus()) {
            bus->SetUpRide();
            bus->StartMoving();
        }
        Frame::GameManager* gm = Game();
        // Without this the passengers would ride on with the anger that ended the shift. Empty
        // entries and objects that carry no passenger are skipped.
        if (auto* crowd = gm ? gm->passengersManager.get() : nullptr)
            for (engine::GameObject* go : crowd->PassengersInBus())
                if (auto* p = go ? go->GetComponent<Passengers::Passenger>() : nullptr) p->ResetDiscontent();
    });
}

// Only the value 1 asks for the ad first. Any other value reloads at once, and both ways end with
// the same two steps.
void GameEndMenu::Restart(int hasAds) {
    Click();
    if (hasAds == 1) {
        engine::Ref<GameEndMenu> self(this);
        Services::ShowReward(kRevive, [self] {
            if (GameEndMenu* menu = self.get()) {
                menu->ReloadScene();
                menu->ResumeWhenPaused();
            }
        });
        return;
    }
    ReloadScene();
    ResumeWhenPaused();
}

void GameEndMenu::NoThanks() {
    if (auto* a = Analytics()) a->LogEventButton_click(Services::ButtonType::x_button);
    Services::ShowForceAds(Services::AddButton::closePopup);
    Click();
    HideCatchPanel();
    // Giving up opens the report of a lost day, which clears the shift money and takes the penalty
    // from the total.
    ShowGameEndPanel(false);
}

void GameEndMenu::X2WinMoney() {
    engine::Ref<GameEndMenu> self(this);
    Services::ShowReward("x2_coins", [self] {
        GameEndMenu* menu = self.get();
        Frame::GameManager* gm = Game();
        if (!menu || !gm) return;
        AddMoneySound();
        if (auto* a = Analytics())
            a->LogEventEarn_virtual_currency(Services::position_currency::x2_coins, menu->addMoney * 2.f);
        // The report has already banked this sum once, so adding it once more is what doubles it.
        if (gm->earnMoney >= 0.f) gm->totalMoney += menu->addMoney;
        gm->SaveTotalMoney();
        RebuildBag(menu->Money(), static_cast<int>(gm->totalMoney));
        if (auto* hud = Player::UIManager::instance.get()) hud->OpenShopPanel();
    });
}

void GameEndMenu::NextDay() {
    // The mark belongs to the finished day. If it stayed, the next report would show a green total
    // whatever the shifts earned.
    engine::Prefs::SetInt(kSaveIt, 0);
    Click();
    ReloadScene();
    if (Frame::GameManager* gm = Game()) {
        gm->currentDay += 1;
        if (auto* hud = Player::UIManager::instance.get())
            if (auto* label = hud->dayText.get()) label->SetText(engine::ToString(gm->currentDay));
        // Saved after the increment, so that the stored day is the new one.
        gm->SaveDay();
    }
    // True builds the level for a new day; ChangeShift passes false for the night half.
    if (auto* d = Driver()) d->CreateLevel(true);
    ShowDiscontentBar();
}

void GameEndMenu::Hub() {
    if (auto* loader = asyncLoader.get()) loader->LoadScene(Scenes::kHubScene);
    ResumeWhenPaused();
}

void GameEndMenu::MainMenu() {
    if (auto* loader = asyncLoader.get()) loader->LoadScene(Scenes::kMainMenuScene);
    ResumeWhenPaused();
}

// Starts the night shift of the current day: restores any kept day money, switches the shift,
// builds the night level, and sends the bus off after a delay.
void GameEndMenu::ChangeShift() {
    Services::ShowForceAds(Services::AddButton::changeShift);
    Player::UIManager* hud = Player::UIManager::instance.get();
    if (hud) hud->CancelRunningDialogue();
    Click();
    Frame::GameManager* gm = Game();
    if (gm && !gm->isTutorial)
        if (auto* a = Analytics()) a->LogStartSession(gm->shift == Frame::shift::Night);
    Player::IMoneyManager* money = Money();
    // Zero means that no money was kept, and the day's earnings stay untouched. A kept 80 becomes
    // both the route's earnings and the day money that the report later reads.
    if (const int kept = engine::Prefs::GetInt(kDayMoney, 0); kept != 0) {
        if (auto* m = dynamic_cast<Player::MoneyManager*>(money)) m->SetMoneyEarnedOnRoute(kept);
        if (gm) gm->dayMoney = static_cast<float>(kept);
    }
    // Set before the level is created, so that anything asking for the shift while it is built
    // gets the night.
    if (gm) gm->shift = Frame::shift::Night;
    if (Bus::RouteController* d = Driver()) {
        d->ResetProgress();
        if (auto* bar = d->routebar.get()) bar->ResetRouteBar();
        d->CreateLevel(false);
    }
    if (hud) hud->OpenStartShift();
    // The callback captures nothing and looks up the bus, the manager and the driver when it
    // fires, since the ones present now may be gone by then.
    engine::Tweens::DelayedCall(kNightStartDelay, [] {
        if (auto* bus = TheBus()) {
            bus->SetUpRide();
            bus->StartMoving();
        }
        Frame::GameManager* g = Game();
        if (auto* m = dynamic_cast<Player::MoneyManager*>(g ? g->moneyManager.get() : nullptr)) m->RestartLevel();
        if (g) g->LoadTotalMoney(true);
        ShowDiscontentBar();
        if (Bus::RouteController* d = Driver())
            if (auto* bar = d->routebar.get()) bar->ChangeShiftImage(true);
    }, this, true);
}

}  // namespace Menus
