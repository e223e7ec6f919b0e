#pragma once
// The phone's local notifications as the game uses them: the "default_channel" channel, the
// runtime permission (asked on the first launch and then on every 11th), scheduling one
// notification with the two icons, and cancelling everything.

#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/platform/DateTime.h"

namespace Services {

class MyNotification {
public:
    /// The preference that counts launches between permission requests (0 to 10).
    static constexpr std::string_view count_permission_noti = "count_permission_noti";

    /// Registers the channel "default_channel".
    static void CreateChannel();
    /// Asks for the permission when the counter is 0 and waits for the answer, then steps the
    /// counter (10 goes back to 0). Start it on a component.
    static engine::Routine RequestAuthorizationAndroid();
    /// Schedules one notification to show at `timeDelay` (local time); `callBack` is its id.
    static void SendPush(const std::string& title, const std::string& des, engine::DateTime timeDelay,
                         const std::string& callBack);
    /// Cancels every notification of the app, shown and scheduled.
    static void CancelAll();
    static void CancelAllScheduleNotification();
    static std::string GetNotificationCallback() { return {}; }
};

}  // namespace Services
