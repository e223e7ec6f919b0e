#pragma once
// Stand-in for the phone's local notifications: a channel, the runtime permission, notifications
// scheduled for a local date and time, and cancelling. The schedule is kept in
// "notifications.json" in the data folder. When a world next starts, the notifications whose
// time has come since are the ones the phone would have shown while the game was closed: they
// leave the schedule and the newest is shown as a notice over the game (SdkNotice).
//
// The permission's answer comes from the service's own thread after a latency, through the
// main-thread queue; the answer and the latency come from assets/sdk/notifications.json
// ("permission": "allowed" | "denied" | "pending", "latencySeconds").

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/System.h"
#include "engine/platform/DateTime.h"
#include "engine/sdk/SdkWorker.h"

namespace engine::sdk {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    /// 3: the default importance.
    int importance = 3;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    /// Local date and time at which it shows.
    DateTime fireTime;
    /// Handed back to the game when the player opens it.
    std::string intentData;
    std::string channelId;
};

enum class PermissionStatus { Pending, Allowed, Denied };

/// A runtime permission request; its status changes on the main thread.
struct PermissionRequest {
    PermissionStatus status = PermissionStatus::Pending;
};

class NotificationService final : public System {
public:
    static constexpr std::string_view kFileName = "notifications.json";
    /// More than this many scheduled notifications in the file are not read.
    static constexpr std::size_t kMaxKept = 500;

    struct Behaviour {
        PermissionStatus permission = PermissionStatus::Allowed;
        double latencySeconds = 0.0;
    };
    struct ReadResult {
        Behaviour behaviour;
        std::vector<std::string> problems;
    };
    static ReadResult ReadBehaviour(const Json& settings);

    /// Reads the schedule of the data folder; what has come due is delivered.
    NotificationService();
    ~NotificationService() override;
    SystemSlot slot() const override { return SystemSlot::Registry; }
    /// Writes the schedule when it changed this frame; shows the notice of what was delivered.
    void OnEndOfFrame() override;

    static NotificationService& Get();

    // ---- the platform's calls ------------------------------------------------------------
    void RegisterChannel(const NotificationChannel& channel);
    /// Asks the player for the permission to notify.
    std::shared_ptr<const PermissionRequest> RequestPermission();
    /// Schedules a notification on its channel; its number.
    int Schedule(const LocalNotification& notification);
    void CancelAllScheduled();
    void CancelAllDisplayed();

    // ---- what a test reads ---------------------------------------------------------------
    const std::vector<NotificationChannel>& channels() const { return channels_; }
    const std::vector<LocalNotification>& scheduled() const { return scheduled_; }
    /// The notifications that had come due when the world started, oldest first, until the
    /// displayed ones are cancelled.
    const std::vector<LocalNotification>& delivered() const { return delivered_; }
    int permissionRequests() const { return permissionRequests_; }
    /// Notifications scheduled in this world so far (cancelled ones included).
    int scheduleCalls() const { return scheduleCalls_; }
    void SetBehaviour(Behaviour b) { behaviour_ = b; }
    /// Waits until every answer is in the main-thread queue and the schedule is on disk.
    void WaitIdle();
    /// The file the schedule is kept in.
    const std::filesystem::path& file() const { return file_; }

    /// The schedule kept in a file; entries that do not read are skipped (outside text).
    static std::vector<LocalNotification> ReadSchedule(const std::filesystem::path& file);

private:
    void Write();

    Behaviour behaviour_;
    std::filesystem::path file_;
    std::vector<NotificationChannel> channels_;
    std::vector<LocalNotification> scheduled_;
    std::vector<LocalNotification> delivered_;
    int permissionRequests_ = 0;
    int scheduleCalls_ = 0;
    bool dirty_ = false;
    // The card of what was delivered, shown at the end of the first frame.
    struct Notice {
        std::string heading, title, text;
    };
    Notice notice_;
    bool noticePending_ = false;
    SdkWorker worker_;
};

}  // namespace engine::sdk
