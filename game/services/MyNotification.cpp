/*
 * Thin static wrappers over the notification service; the one piece of state kept between calls is
 * the launch counter in the preferences. A notification names its channel with the same literal
 * that registers it, so the two strings have to change together. The permission routine suspends
 * before it steps the counter, so a run that ends without an answer leaves the stored value as it
 * was.
 */
#include "game/services/MyNotification.h"

#include "engine/io/Prefs.h"
#include "engine/sdk/NotificationService.h"

namespace Services {

using engine::sdk::NotificationService;
using engine::sdk::PermissionStatus;

void MyNotification::CreateChannel() {
    NotificationService::Get().RegisterChannel({"default_channel", "Default Channel", "Generic notifications", 3});
}

engine::Routine MyNotification::RequestAuthorizationAndroid() {
    if (engine::Prefs::GetInt(count_permission_noti, 0) == 0) {
        // The routine's frame holds the request, so the raw pointer polled by the wait stays valid
        // until the answer.
        auto request = NotificationService::Get().RequestPermission();
        const engine::sdk::PermissionRequest* r = request.get();
        // Whatever the answer, the routine goes on once there is one.
        engine::WaitWhile pending([r] { return r->status == PermissionStatus::Pending; });
        co_await pending;
    }
    const int count = engine::Prefs::GetInt(count_permission_noti, 0);
    engine::Prefs::SetInt(count_permission_noti, count > 9 ? 0 : count + 1);
}

void MyNotification::SendPush(const std::string& title, const std::string& des, engine::DateTime timeDelay,
                              const std::string& callBack) {
    engine::sdk::LocalNotification n;
    n.title = title;
    n.text = des;
    n.smallIcon = "smallicon";
    n.largeIcon = "largeicon";
    n.fireTime = timeDelay;
    n.intentData = callBack;
    n.channelId = "default_channel";
    NotificationService::Get().Schedule(n);
}

void MyNotification::CancelAll() {
    NotificationService::Get().CancelAllDisplayed();
    NotificationService::Get().CancelAllScheduled();
}

void MyNotification::CancelAllScheduleNotification() { CancelAll(); }

}  // namespace Services
