#include "game/services/NotificationControl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/services/MyNotification.h"

namespace Services {

namespace {
// Days after today at 08:00:00 (0.167 day is 4 h 0 min 28.8 s, so x.167 lands at 12:00:28.8).
struct Row {
    const char* id;
    double offset;
};
constexpr Row kLater[] = {
    {"d1", 1},       {"d1-1", 1.167},   {"d1-2", 1.5},   {"d2", 2},       {"d3", 3},         {"d5", 5},
    {"d7", 7},       {"d7-1", 7.167},   {"d7-2", 7.5},   {"d14", 14},     {"d14-1", 14.167}, {"d14-2", 14.5},
    {"d21", 21},     {"d21-1", 21.167}, {"d21-2", 21.5}, {"d30", 30},     {"d30-1", 30.167}, {"d30-2", 30.5},
    {"d40", 40},     {"d40-1", 40.167}, {"d40-2", 40.5}, {"d50", 50},     {"d50-1", 50.167}, {"d50-2", 50.5},
    {"d60", 60},     {"d60-1", 60.167}, {"d60-2", 60.5},
};
}  // namespace

void NotificationControl::Start() {
    StartCoroutine(MyNotification::RequestAuthorizationAndroid());
    MyNotification::CreateChannel();
    MyNotification::CancelAll();
    Invoke([this] { PushNotification(); }, 2.f);
}

void NotificationControl::PusNoti(const std::string& title, const std::string& t, engine::DateTime d,
                                  const std::string& id) {
    MyNotification::SendPush(title, t, d, id);
}

void NotificationControl::PushNotification() {
    // A pair is drawn from the length both lists have.
    const std::size_t pairs = std::min(txtDes.size(), txtTitle.size());
    if (pairs == 0) {
        engine::Debug::LogError("NotificationControl: no notification texts; nothing is scheduled");
        return;
    }
    const engine::DateTime now = engine::DateTime::Now();
    const engine::DateTime base = now.Date().AddHours(8);
    const int hour = now.Hour();
    // The texts are drawn from a generator of their own, seeded by one draw: how many are drawn
    // depends on the hour, and the game's own draws must not (a seeded run repeats at any hour).
    engine::Rng texts;
    auto push = [&](const char* id, double offset) {
        const auto i = static_cast<std::size_t>(texts.Range(0, static_cast<int>(pairs)));
        PusNoti(txtTitle[i], txtDes[i], base.AddDays(offset), id);
    };
    if (hour <= 8) {
        push("d0", 0.167);
        push("d0-1", 0.5);
    } else if (hour <= 14) {
        push("d0", 0.5);
    }
    for (const Row& r : kLater) push(r.id, r.offset);
}

}  // namespace Services
