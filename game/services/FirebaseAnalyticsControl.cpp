/*
 * Turns game events into named analytics events with parameters and hands them to
 * AnalyticsService. The log methods get the text of their enum arguments through Name, build a
 * parameter list and pass it to Send, the one place here that calls the service. Those texts are
 * looked up by position, so each array must follow the order of its enum. Awake makes the object
 * the shared Instance and OnDestroy gives that up. LogTimePlay differs from the rest: it starts a
 * routine that sends milestones over the next ten minutes of game time.
 */
#include "game/services/FirebaseAnalyticsControl.h"

#include <array>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/sdk/AnalyticsService.h"
#include "game/frame/FrameTypes.h"
#include "game/frame/GameManager.h"

namespace Services {

using engine::sdk::AnalyticsParameter;
using engine::sdk::AnalyticsService;

namespace {
// A value outside the array gives an empty view; a negative one does too, as it becomes a huge
// size_t. The array passed in is a temporary, yet the result stays valid because it points at a
// string literal.
template <class E, std::size_t N>
std::string_view NameIn(E v, const std::array<std::string_view, N>& names) {
    const auto i = static_cast<std::size_t>(v);
    return i < N ? names[i] : std::string_view();
}

void Send(std::string_view event, std::vector<AnalyticsParameter> parameters) {
    AnalyticsService::Get().LogEvent(event, std::move(parameters));
}

std::string Text(std::string_view v) { return std::string(v); }
}  // namespace

std::string_view Name(ads_Type v) { return NameIn(v, std::array<std::string_view, 2>{"ads_type_rew", "ads_type_inter"}); }
std::string_view Name(ButtonType v) { return NameIn(v, std::array<std::string_view, 2>{"play_button", "x_button"}); }
std::string_view Name(position_currency v) {
    return NameIn(v, std::array<std::string_view, 6>{"buy_ticket", "upgrade_ticket", "upgrade_luck", "upgrade_speed",
                                                     "x2_coins", "ingame"});
}
std::string_view Name(FireBaseEventName v) {
    return NameIn(v, std::array<std::string_view, 7>{"Screen_Lobby", "Order_status", "Bike_status", "ads_status",
                                                     "Tutorials", "TE_status", "Rw_Telepot"});
}
std::string_view Name(TE_status v) {
    return NameIn(v, std::array<std::string_view, 10>{"Played_10s", "Played_20s", "Played_30s", "Played_45s",
                                                      "Played_60s", "Played_90s", "Played_120s", "Played_180s",
                                                      "Played_300s", "Played_600s"});
}
std::string_view Name(Order_status v) {
    return NameIn(v, std::array<std::string_view, 7>{"number", "check", "accept", "decline", "pick", "delivery", "claim"});
}
std::string_view Name(Bike_status v) { return NameIn(v, std::array<std::string_view, 2>{"click_shop", "buy_bike"}); }
std::string_view Name(Tutorials v) {
    return NameIn(v, std::array<std::string_view, 8>{"tutShowBike", "tutGetOnBike", "tutOpenPhone", "tutAcceptPhone",
                                                     "tutTurnOffPhone", "tutSwitchCam", "tutShop", "tutNight"});
}

void FirebaseAnalyticsControl::Awake() {
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void FirebaseAnalyticsControl::OnDestroy() {
    // Only the current holder clears Instance, so an older copy destroyed after a newer one's
    // Awake leaves the newer one reachable.
    if (Instance.get() == this) Instance.reset();
}

void FirebaseAnalyticsControl::LogEventAds(ads_Type ads, const std::string& pos, bool stat) {
    const bool online = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
    Send("ads_status", {{"position_ads", pos.empty() ? std::string("unknown") : pos},
                        {"ads_type", Text(Name(ads))},
                        {"ads_status", std::string(stat ? "success" : "fail")},
                        {"internet", std::string(online ? "online" : "offline")}});
}

void FirebaseAnalyticsControl::LogEventSpendVirtualCurrency(position_currency positionCurrency, double money) {
    // Logged ahead of the check, so a spending of 0 leaves a log line although no event goes out.
    engine::Debug::LogError("money spend " + engine::ToString(money));
    if (money <= 0.0) return;
    std::string position = Text(Name(positionCurrency));
    // The name is empty only for a value outside the enum.
    if (position.empty()) position = "unknown";
    Send("spend_virtual_currency", {{"position_currency", position}, {"spend_total", money}});
}

void FirebaseAnalyticsControl::LogEventEarn_virtual_currency(position_currency Position_currency, float moneyEarn) {
    engine::Debug::LogError("Earn_virtual_currency");
    std::string position = Text(Name(Position_currency));
    if (position.empty()) position = "unknown";
    // Unlike spending, an amount of 0 or less still sends an event: -20 goes out as 0.0 and 40 as
    // 40.0.
    Send("Earn_virtual_currency",
         {{"position_currency", position}, {"earn_total", static_cast<double>(moneyEarn > 0.f ? moneyEarn : 0.f)}});
}

void FirebaseAnalyticsControl::LogStartSession(bool isAfternoon) {
    const Frame::GameManager* gm = Frame::GameManager::instance.get();
    // The day comes from the GameManager, so without one no event is sent.
    if (!gm) return;
    const std::int64_t day = gm->currentDay;
    // Two shifts a day number the levels without gaps: day 1 gives 1 and 2, day 3 gives 5 and 6.
    // The level is sent as text, not as a number.
    const std::int64_t level = isAfternoon ? 2 * day : 2 * day - 1;
    Send("Start_game", {{"level", engine::ToString(level)}});
}

void FirebaseAnalyticsControl::LogEventButton_click(ButtonType button_Click) {
    Send("Button_click", {{"button", Text(Name(button_Click))}});
}

// The milestone's name is the parameter's key and its value is the constant 1, so Played_45s is
// sent as the pair Played_45s and 1. The order, bike and tutorial events use the same shape with
// the caller's text as the value.
void FirebaseAnalyticsControl::LogEventTime(TE_status time) { Send("TE_status", {{Text(Name(time)), std::int64_t{1}}}); }

void FirebaseAnalyticsControl::LogEventOrder(Order_status time, const std::string& value) {
    Send("Order_status", {{Text(Name(time)), value}});
}

void FirebaseAnalyticsControl::LogEventBike(Bike_status time, const std::string& value) {
    Send("Bike_status", {{Text(Name(time)), value}});
}

void FirebaseAnalyticsControl::LogEventTut(Tutorials tut, const std::string& value) {
    Send("Tutorials", {{Text(Name(tut)), value}});
}

void FirebaseAnalyticsControl::LogEventName(FireBaseEventName name) {
    const std::string n = Text(Name(name));
    // One text serves as event name, parameter key and parameter value.
    Send(n, {{n, n}});
}

void FirebaseAnalyticsControl::LogRw_Telepot() { Send("Rw_Telepot", {{"Rw_Telepot", std::int64_t{1}}}); }

void FirebaseAnalyticsControl::LogTimePlay() {
    if (engine::Prefs::HasKey("FIRST_PLAY")) return;
    StartCoroutine(TimePlay());
    // The flag is stored when the routine starts, not when it ends, so milestones still open when
    // the game quits are not taken up in the next run.
    engine::Prefs::SetInt("FIRST_PLAY", 1);
}

engine::Routine FirebaseAnalyticsControl::TimePlay() {
    // Seconds of game time between the milestones, from 10 s to 600 s after the start.
    static constexpr float kWaits[] = {10, 10, 10, 15, 15, 30, 30, 60, 120, 300};
    for (int i = 0; i < 10; ++i) {
        co_await engine::WaitForSeconds(kWaits[i]);
        // The loop index doubles as the enum value: the waits 10, 10, 10 and 15 add up to 45 s at
        // i = 3, which is Played_45s. A change to kWaits therefore needs the same change in
        // TE_status, its names and the loop bound.
        LogEventTime(static_cast<TE_status>(i));
    }
}

}  // namespace Services
