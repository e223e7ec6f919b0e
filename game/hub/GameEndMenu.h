#pragma once
// The day report and the lost-shift panel of a route scene. The report lists the day's money
// (day shift, night shift, bonus, daily mission, total) and banks it; from it the player doubles
// the money for a rewarded ad, goes on to the upgrade shop, the hub or the main menu. The
// lost-shift panel shows how the shift was lost (caught by an inspector, or the passengers'
// anger) and offers the ways to save the day, or to give it up for the report of a lost day.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/IGameEndMenu.h"
#include "game/frame/IMoneyManager.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace engine
namespace Utils {
class AsyncLoader;
}

namespace Menus {

class PauseMenu;

class GameEndMenu : public engine::Component, public IGameEndMenu {
public:
    /// Preferences of the day cycle.
    static constexpr const char* kSaveIt = "SaveIt";
    static constexpr const char* kDayMoney = "DayMoney";
    static constexpr const char* kTicketPrice = "TicketPrice";
    /// What a lost day takes from the saved money.
    static constexpr float kLostDayPenalty = 100.f;
    /// The daily mission: its money, and what the two shifts must come to for it.
    static constexpr float kDailyMission = 50.f;

    /// The day report.
    engine::Ref<engine::GameObject> winGameEndPanel;
    /// The lost-shift panel.
    engine::Ref<engine::GameObject> CatchGameEndPanel;
    engine::Ref<PauseMenu> pauseMenu;
    engine::Ref<Utils::AsyncLoader> asyncLoader;
    std::shared_ptr<Player::MoneyManagerSocket> moneyManagerSocket;
    engine::Ref<engine::Label> winTitle;
    engine::Ref<engine::Label> morningValueText;
    engine::Ref<engine::Image> morningImage;
    engine::Ref<engine::Label> afternoonValueText;
    engine::Ref<engine::Image> afternoonImage;
    engine::Ref<engine::Label> bonusValueText;
    engine::Ref<engine::Image> bonusImage;
    engine::Ref<engine::Label> dailyMissionValueText;
    engine::Ref<engine::Image> dailyImage;
    engine::Ref<engine::Label> totalValueText;
    std::string checkSprite;
    std::string uncheckSprite;
    std::string caughtSprite;
    std::string madSprite;
    engine::Ref<engine::Image> loseImage;
    engine::Ref<engine::GameObject> loseTitle;
    engine::Ref<engine::GameObject> loseTitleMad;
    engine::Ref<engine::Label> reasonText;
    engine::Ref<engine::Label> saveTextButton;
    engine::Ref<engine::Button> rescueButton;
    engine::Ref<engine::Button> replayButton;
    /// The money the last day report banked; the doubling banks it once more.
    float addMoney = 0.f;
    bool hasrescue = false;

    void ShowGameEndPanel(bool isWin) override;
    void ShowCatchPanel(bool isCatch) override;
    void ShowMadPanel();
    void HideCatchPanel();
    void CloseGameEndPanel() override;

    /// The ways out of the lost-shift panel.
    void Restart(int hasAds);
    void SaveIt();
    void Rescue();
    void NoThanks();

    /// The ways out of the day report.
    void X2WinMoney();
    void NextDay() override;
    void Hub();
    void MainMenu();

    void ChangeShift() override;

    /// A money line: a positive amount with its check and in green, otherwise "-" in white.
    void UpdateMoneyUI(float amount, engine::Image* icon, engine::Label* label) const;
    void SetUpWinPanel(bool isWin);
    void SetCaughtPanel();
    void SetMadPanel();

private:
    void ReloadScene();
    void ResumeWhenPaused();
    void ShowChangeShiftNight();
    Player::IMoneyManager* Money() const;
};

/// The Part's general number text followed by "$" ("105$", "49.5$").
std::string MoneyText(float amount);

}  // namespace Menus
