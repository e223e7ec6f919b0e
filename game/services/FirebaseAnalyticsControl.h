#pragma once
// The game's analytics: one operation per game event, reached through the static `Instance`;
// callers never wait for a result. Events and parameters name the members of the enumerations
// below by their text. The object lives for the whole run.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Services {

enum class ads_Type { ads_type_rew = 0, ads_type_inter = 1 };
enum class ButtonType { play_button = 0, x_button = 1 };
enum class position_currency { buy_ticket = 0, upgrade_ticket, upgrade_luck, upgrade_speed, x2_coins, ingame };
enum class FireBaseEventName { Screen_Lobby = 0, Order_status, Bike_status, ads_status, Tutorials, TE_status, Rw_Telepot };
enum class TE_status {
    Played_10s = 0,
    Played_20s,
    Played_30s,
    Played_45s,
    Played_60s,
    Played_90s,
    Played_120s,
    Played_180s,
    Played_300s,
    Played_600s,
};
enum class Order_status { number = 0, check, accept, decline, pick, delivery, claim };
enum class Bike_status { click_shop = 0, buy_bike };
enum class Tutorials {
    tutShowBike = 0,
    tutGetOnBike,
    tutOpenPhone,
    tutAcceptPhone,
    tutTurnOffPhone,
    tutSwitchCam,
    tutShop,
    tutNight,
};
enum class Spend_vitual_currency { spend_total = 0, position_currency };

/// The member's name, as events and parameters send it.
std::string_view Name(ads_Type v);
std::string_view Name(ButtonType v);
std::string_view Name(position_currency v);
std::string_view Name(FireBaseEventName v);
std::string_view Name(TE_status v);
std::string_view Name(Order_status v);
std::string_view Name(Bike_status v);
std::string_view Name(Tutorials v);

class FirebaseAnalyticsControl : public engine::Component {
public:
    /// The live facade.
    static inline engine::Ref<FirebaseAnalyticsControl> Instance;

    /// Becomes the instance and survives scene loads.
    void Awake() override;
    void OnDestroy() override;

    /// "ads_status": where, which kind, whether it showed, and whether the network is reachable.
    void LogEventAds(ads_Type ads, const std::string& pos, bool stat);
    /// "spend_virtual_currency" for one spending; nothing for 0 or less.
    void LogEventSpendVirtualCurrency(position_currency positionCurrency, double money);
    /// "Earn_virtual_currency"; an amount below 0 is sent as 0.
    void LogEventEarn_virtual_currency(position_currency Position_currency, float moneyEarn);
    /// "Start_game" with the shift's level: 2 x day - 1 for a day shift, 2 x day for a night shift.
    void LogStartSession(bool isAfternoon);
    /// "Button_click".
    void LogEventButton_click(ButtonType button_Click);

    // Events no part of the game sends yet.
    void LogEventTime(TE_status time);
    void LogEventOrder(Order_status time, const std::string& value);
    void LogEventBike(Bike_status time, const std::string& value);
    void LogEventTut(Tutorials tut, const std::string& value);
    void LogEventName(FireBaseEventName name);
    void LogRw_Telepot();
    /// Starts the play-time milestones once per install ("FIRST_PLAY").
    void LogTimePlay();

private:
    engine::Routine TimePlay();
};

}  // namespace Services
