/*
 * Keeps the game's local notifications in a JSON file and, at the next start, splits what it reads
 * into those already due and those still waiting. The constructor makes that split and prepares a
 * notice from the newest due one, which the first OnEndOfFrame shows. Changes to the schedule only
 * set dirty_; the whole file is then rewritten at the end of the frame, in WaitIdle or in the
 * destructor. Permission answers take a separate path, through the worker into a request object
 * shared with the caller.
 */
#include "engine/sdk/NotificationService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/DataPath.h"
#include "engine/io/JsonHelpers.h"
#include "engine/sdk/SdkNotice.h"
#include "engine/sdk/SdkSettings.h"

namespace engine::sdk {

namespace {
constexpr float kNoticeSeconds = 8.f;

// Leaves out untouched when the key is missing or not text, so an optional field simply stays
// empty.
bool Text(const Json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}
}  // namespace

NotificationService::ReadResult NotificationService::ReadBehaviour(const Json& settings) {
    ReadResult r;
    SettingsReader s(settings, "sdk/notifications.json");
    s.Choice("permission", r.behaviour.permission,
             {{"allowed", PermissionStatus::Allowed}, {"denied", PermissionStatus::Denied},
              {"pending", PermissionStatus::Pending}});
    s.Number("latencySeconds", r.behaviour.latencySeconds);
    r.problems = s.problems();
    return r;
}

NotificationService::NotificationService() : file_(DataPath::Get() / kFileName), worker_(World::Current()) {
    // If there are no settings, the defaults of Behaviour stand: allowed, with no latency.
    if (auto json = ReadSettings("notifications")) behaviour_ = ReadBehaviour(*json).behaviour;
    std::vector<LocalNotification> kept = ReadSchedule(file_);
    const DateTime now = DateTime::Now();
    // A time equal to now counts as due. At 21:00, entries for 12:00 and 20:00 the same day are
    // delivered and one for 08:00 the next day stays scheduled.
    for (LocalNotification& n : kept) (n.fireTime <= now ? delivered_ : scheduled_).push_back(std::move(n));
    // Puts the newest last, where back() finds it below. Entries with equal times keep their order
    // from the file.
    std::stable_sort(delivered_.begin(), delivered_.end(),
                     [](const LocalNotification& a, const LocalNotification& b) { return a.fireTime < b.fireTime; });
    // Delivered entries must leave the file, or the next start would deliver them again.
    dirty_ = !delivered_.empty();
    if (!delivered_.empty()) {
        // The notice copies its texts, because the game may clear delivered_ before the frame
        // ends.
        const LocalNotification& newest = delivered_.back();
        notice_.heading = "busfare  ·  " + newest.fireTime.ToString("dd/MM HH:mm");
        // The newest is not counted among the others: two delivered give "1 more".
        if (delivered_.size() > 1) notice_.heading += "  ·  " + std::to_string(delivered_.size() - 1) + " more";
        notice_.title = newest.title;
        notice_.text = newest.text;
        noticePending_ = true;
    }
}

NotificationService::~NotificationService() {
    // Catches a change made after the last end of frame.
    if (dirty_) Write();
}

NotificationService& NotificationService::Get() { return World::Current().GetSystem<NotificationService>(); }

std::vector<LocalNotification> NotificationService::ReadSchedule(const std::filesystem::path& file) {
    std::vector<LocalNotification> out;
    std::error_code ec;
    // A missing file means an empty schedule and logs no error.
    if (!std::filesystem::exists(file, ec)) return out;
    auto bytes = AtomicFile::Read(file, nullptr, 4u << 20);
    std::string error;
    // A failed read and a failed parse both leave json empty and so end in the same error below.
    auto json = bytes ? ParseJson(*bytes, &error, JsonLimits{4u << 20, 8}) : std::nullopt;
    if (!json || !json->is_object()) {
        Debug::LogError("The notification schedule " + file.string() + " does not read; it is started again");
        return out;
    }
    auto list = json->find("scheduled");
    if (list == json->end() || !list->is_array()) return out;
    for (const Json& e : *list) {
        if (out.size() >= kMaxKept) break;
        if (!e.is_object()) continue;
        LocalNotification n;
        auto ticks = e.find("fireTicks");
        if (ticks == e.end() || !ticks->is_number_integer()) continue;
        const auto t = ticks->get<std::int64_t>();
        // Checked before the conversion, so FromTicks gets only values a DateTime can hold.
        if (t < DateTime::MinValue().ticks() || t > DateTime::MaxValue().ticks()) continue;
        n.fireTime = DateTime::FromTicks(t);
        // Title and text are required; the icons, intent data and channel may be missing.
        if (!Text(e, "title", n.title) || !Text(e, "text", n.text)) continue;
        Text(e, "smallIcon", n.smallIcon);
        Text(e, "largeIcon", n.largeIcon);
        Text(e, "intentData", n.intentData);
        Text(e, "channel", n.channelId);
        out.push_back(std::move(n));
    }
    return out;
}

void NotificationService::Write() {
    dirty_ = false;
    OrderedJson list = OrderedJson::array();
    // Only scheduled_ is written, which is how delivered and cancelled entries disappear from the
    // file.
    for (const LocalNotification& n : scheduled_) {
        OrderedJson e = OrderedJson::object();
        e["intentData"] = n.intentData;
        // ReadSchedule ignores this text and takes the time from fireTicks.
        e["fireTime"] = n.fireTime.ToString("yyyy-MM-dd'T'HH:mm:ss.fff");
        e["fireTicks"] = n.fireTime.ticks();
        e["title"] = n.title;
        e["text"] = n.text;
        e["channel"] = n.channelId;
        e["smallIcon"] = n.smallIcon;
        e["largeIcon"] = n.largeIcon;
        list.push_back(std::move(e));
    }
    OrderedJson doc = OrderedJson::object();
    doc["scheduled"] = std::move(list);
    std::string bytes = doc.dump(2);
    // The task uses a copy of the path and not this, since the destructor also queues a write that
    // can run after the service is gone.
    const std::filesystem::path file = file_;
    BackgroundWriter::EnqueueNewest(file.string(), [file, bytes = std::move(bytes)] {
        std::string error;
        if (!AtomicFile::Write(file, bytes, &error))
            Debug::LogError("The notification schedule could not be written: " + error);
    });
}

void NotificationService::OnEndOfFrame() {
    // Comes before the early return, so the schedule is saved in frames without a notice too.
    if (dirty_) Write();
    if (!noticePending_) return;
    noticePending_ = false;
    SdkNotice::Show(notice_.heading, notice_.title, notice_.text, kNoticeSeconds);
}

void NotificationService::RegisterChannel(const NotificationChannel& channel) {
    // Registering a known id replaces that channel in place, so ids stay unique.
    for (NotificationChannel& c : channels_)
        if (c.id == channel.id) {
            c = channel;
            return;
        }
    channels_.push_back(channel);
}

std::shared_ptr<const PermissionRequest> NotificationService::RequestPermission() {
    ++permissionRequests_;
    auto request = std::make_shared<PermissionRequest>();
    const PermissionStatus answer = behaviour_.permission;
    // With Pending set, no answer is queued and the request stays pending. Otherwise the task
    // shares ownership of the request, so it stays valid even if the caller drops it.
    if (answer != PermissionStatus::Pending)
        worker_.Answer(behaviour_.latencySeconds, [request, answer] { request->status = answer; });
    return request;
}

int NotificationService::Schedule(const LocalNotification& notification) {
    const bool known = std::any_of(channels_.begin(), channels_.end(),
                                   [&](const NotificationChannel& c) { return c.id == notification.channelId; });
    // An unknown channel only causes a warning; the notification is scheduled all the same.
    if (!known) Debug::LogWarning("A notification was scheduled on the unknown channel " + notification.channelId);
    scheduled_.push_back(notification);
    ++scheduleCalls_;
    dirty_ = true;
    // The number is how many are waiting now, including those read from the file: with two kept,
    // the first new one returns 3.
    return static_cast<int>(scheduled_.size());
}

void NotificationService::CancelAllScheduled() {
    // With nothing to cancel, the file is not rewritten.
    if (scheduled_.empty()) return;
    scheduled_.clear();
    dirty_ = true;
}

// What was shown stays on the notice card until it goes; the phone's tray is emptied.
void NotificationService::CancelAllDisplayed() { delivered_.clear(); }

void NotificationService::WaitIdle() {
    worker_.WaitIdle();
    // The write must be queued before the wait below, or the wait would not cover it.
    if (dirty_) Write();
    BackgroundWriter::WaitFor(file_.string());
}

}  // namespace engine::sdk
