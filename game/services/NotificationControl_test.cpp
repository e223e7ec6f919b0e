/*
 * Checks the notification series, the permission counter and the text lists through what the
 * notification service and the log have recorded. A test clock fixes the hour, because the length
 * of the series depends on it. Tests either call PushNotification directly or step a world past
 * the 2 s delay that Start sets; the direct calls stay well inside that delay, so the two series
 * do not mix.
 */
#include "game/services/NotificationControl.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/sdk/NotificationService.h"
#include "game/services/MyNotification.h"

namespace {

using engine::DateTime;
using engine::sdk::NotificationService;
using engine::sdk::PermissionStatus;
using Services::NotificationControl;

struct ServiceNotifications : testing::Test {
    engine::ScopedDataFolder data;
    // Held by pointer so that a test can drop it and build a world of its own for each case. Such
    // tests fetch the service again instead of using `svc`.
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    NotificationService& svc = NotificationService::Get();
    ~ServiceNotifications() override {
        // The world goes before the real clock returns, so nothing in it runs on a changed time.
        world.reset();
        DateTime::SetTestClock(std::nullopt);
    }
    // The lists are filled before any step, so they are complete when the component starts.
    NotificationControl* Make(std::vector<std::string> titles, std::vector<std::string> texts) {
        auto* c = engine::GameObject::Create("Notifications")->AddComponent<NotificationControl>();
        c->txtTitle = std::move(titles);
        c->txtDes = std::move(texts);
        return c;
    }
};

TEST_F(ServiceNotifications, TheSeriesDependsOnTheHourItIsScheduledAt) {
    struct Case {
        DateTime now;
        std::vector<std::pair<const char*, DateTime>> today;
        std::size_t total;
    };
    const DateTime may1(2024, 5, 1);
    // The rows sit on both sides of each limit. PushNotification compares whole hours, so 8:59
    // still counts as 8 and gets two for today, while 9:00 gets one; 14:59 gets one and 15:00
    // none. The totals are the 27 later rows plus 2, 1 or 0.
    const Case cases[] = {
        {DateTime(2024, 5, 1, 7, 30), {{"d0", DateTime(2024, 5, 1, 12, 0, 28, 800)}, {"d0-1", DateTime(2024, 5, 1, 20, 0)}}, 29},
        {DateTime(2024, 5, 1, 8, 59), {{"d0", DateTime(2024, 5, 1, 12, 0, 28, 800)}, {"d0-1", DateTime(2024, 5, 1, 20, 0)}}, 29},
        {DateTime(2024, 5, 1, 9, 0), {{"d0", DateTime(2024, 5, 1, 20, 0)}}, 28},
        {DateTime(2024, 5, 1, 14, 59), {{"d0", DateTime(2024, 5, 1, 20, 0)}}, 28},
        {DateTime(2024, 5, 1, 15, 0), {}, 27},
        {DateTime(2024, 5, 1, 23, 59), {}, 27},
    };
    world.reset();  // a world per case
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.ToString());
        DateTime::SetTestClock(c.now);
        engine::World w;
        auto& n = NotificationService::Get();
        auto* control = engine::GameObject::Create("Notifications")->AddComponent<NotificationControl>();
        control->txtTitle = {"T"};
        control->txtDes = {"D"};
        // This step lets Start run, with its cancelling, before the direct call. Its own series is
        // still about 2 s away, so the total counts one series.
        w.Step(1 / 60.f);
        control->PushNotification();
        const auto& s = n.scheduled();
        ASSERT_EQ(s.size(), c.total);
        // The list is read in the order of scheduling, so today's entries come first and the later
        // ones start at index `today.size()`.
        for (std::size_t i = 0; i < c.today.size(); ++i) {
            EXPECT_EQ(s[i].intentData, c.today[i].first);
            EXPECT_EQ(s[i].fireTime, c.today[i].second);
        }
        // Then the 27 later ones, starting tomorrow at 08:00 and ending 60.5 days on.
        const auto& first = s[c.today.size()];
        EXPECT_EQ(first.intentData, "d1");
        EXPECT_EQ(first.fireTime, may1.AddDays(1).AddHours(8));
        EXPECT_EQ(s[c.today.size() + 1].fireTime, DateTime(2024, 5, 2, 12, 0, 28, 800));
        EXPECT_EQ(s.back().intentData, "d60-2");
        // 1 May at 08:00 plus 60 days is 30 June at 08:00, and the half day makes it 20:00.
        EXPECT_EQ(s.back().fireTime, DateTime(2024, 6, 30, 20, 0));
        for (const auto& x : s) {
            EXPECT_EQ(x.channelId, "default_channel");
            EXPECT_EQ(x.smallIcon, "smallicon");
            EXPECT_EQ(x.largeIcon, "largeicon");
        }
    }
}

// The series holds 27 to 29 notifications by the hour, and the game's random draws after it
// are the same at every hour: a seeded run repeats whenever it is played.
TEST_F(ServiceNotifications, TheGamesDrawsAfterTheSeriesDoNotDependOnTheHour) {
    std::vector<float> next;
    // At these hours the series has 29, 28 and 27 entries, so it draws a different number of texts
    // each time.
    for (const DateTime now : {DateTime(2024, 5, 1, 7, 0), DateTime(2024, 5, 1, 12, 0), DateTime(2024, 5, 1, 20, 0)}) {
        SCOPED_TRACE(now.ToString());
        DateTime::SetTestClock(now);
        // The same seed on each turn makes the hour the one thing that differs.
        engine::Random::InitState(11);
        auto* c = Make({"A", "B", "C"}, {"a", "b", "c"});
        c->PushNotification();
        next.push_back(engine::Random::value());
    }
    // Exact equality is right for these floats: the same generator state yields the same value.
    EXPECT_EQ(next[0], next[1]);
    EXPECT_EQ(next[1], next[2]);
}

TEST_F(ServiceNotifications, StartCancelsTheOldSeriesAndSchedulesANewOneTwoSecondsLater) {
    DateTime::SetTestClock(DateTime(2024, 5, 1, 16, 0));
    svc.RegisterChannel({"default_channel", "Default Channel", "Generic notifications", 3});
    // Dated two months ahead, so it can leave the list only by being cancelled, not by falling
    // due.
    svc.Schedule({"old", "old", "", "", DateTime(2024, 7, 1), "old", "default_channel"});
    Make({"T"}, {"D"});
    world->Step(1 / 60.f);
    EXPECT_TRUE(svc.scheduled().empty()) << "the old series is cancelled at the start";
    // The test and Start have both registered this channel, so a size of 1 shows that registering
    // the same id again adds no second entry.
    ASSERT_EQ(svc.channels().size(), 1u);
    EXPECT_EQ(svc.channels()[0].name, "Default Channel");
    EXPECT_EQ(svc.channels()[0].description, "Generic notifications");
    // About 1.92 s have passed after this step and about 2.12 s after the next, which puts the 2 s
    // delay between them. At 16:00 nothing is left for today, hence 27.
    world->StepSeconds(1.9f);
    EXPECT_TRUE(svc.scheduled().empty());
    world->StepSeconds(0.2f);
    EXPECT_EQ(svc.scheduled().size(), 27u);
}

TEST_F(ServiceNotifications, EmptyOrUnequalTextListsNeverDrawOutsideEitherList) {
    DateTime::SetTestClock(DateTime(2024, 5, 1, 7, 0));
    {
        engine::LogCapture log;
        auto* c = Make({"A", "B"}, {});
        world->Step(1 / 60.f);
        c->PushNotification();
        EXPECT_TRUE(svc.scheduled().empty());
        // One error, from the direct call: a single frame has passed, so the delayed series has
        // not been tried yet.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        // Now the other list is the empty one; the shorter length has to decide whichever it is.
        c->txtTitle.clear();
        c->txtDes = {"x"};
        c->PushNotification();
        EXPECT_TRUE(svc.scheduled().empty());
    }
    // Three titles, two texts: only the first two pairs are drawn, and they stay pairs.
    engine::Random::InitState(7);
    auto* c = Make({"A", "B", "C"}, {"a", "b"});
    // The new component's Start cancels first, and the direct call then schedules 27 later entries
    // and 2 for today. Both components' delayed series are still to come.
    world->Step(1 / 60.f);
    c->PushNotification();
    ASSERT_EQ(svc.scheduled().size(), 29u);
    std::set<std::string> titles;
    for (const auto& n : svc.scheduled()) {
        titles.insert(n.title);
        // Separate draws for title and text could give "A" with "b"; one index for both lists
        // rules that out.
        EXPECT_TRUE((n.title == "A" && n.text == "a") || (n.title == "B" && n.text == "b")) << n.title << n.text;
    }
    EXPECT_EQ(titles, (std::set<std::string>{"A", "B"})) << "both pairs are drawn over 29 draws";
}

TEST(NotificationTextsCheck, ListsThatAreEmptyOrOfUnequalLengthAreContentErrors) {
    struct Case {
        const char* json;
        bool error;
    };
    // Two empty lists are equally long, so the third row is caught by the rule on emptiness and
    // not by the one on length.
    for (const Case& c : {Case{R"({"txtTitle": ["a", "b"], "txtDes": ["x", "y"]})", false},
                          Case{R"({"txtTitle": ["a"], "txtDes": []})", true},
                          Case{R"({"txtTitle": [], "txtDes": []})", true},
                          Case{R"({"txtTitle": ["a", "b"], "txtDes": ["x"]})", true}}) {
        engine::LogCapture log;
        Services::NotificationTexts texts;
        engine::ReadFields(engine::Json::parse(c.json), texts, "data/notifications/texts.json");
        // Only the presence of an error is compared, so the number of messages may change.
        EXPECT_EQ(log.Count(engine::LogLevel::Error) > 0, c.error) << c.json;
    }
}

TEST_F(ServiceNotifications, ThePermissionIsAskedOnTheFirstLaunchAndThenOnEveryEleventh) {
    struct Launch {
        int counterBefore;
        bool asked;
        int counterAfter;
    };
    // The rows are single points of the cycle: 0 asks and becomes 1, 9 becomes 10 without asking,
    // and 10 returns to 0, so the launch after that asks again.
    const Launch launches[] = {{0, true, 1}, {1, false, 2}, {9, false, 10}, {10, false, 0}};
    DateTime::SetTestClock(DateTime(2024, 5, 1, 16, 0));
    world.reset();  // a world per launch
    for (const Launch& l : launches) {
        SCOPED_TRACE(l.counterBefore);
        engine::World w;
        auto& n = NotificationService::Get();
        n.SetBehaviour({PermissionStatus::Denied, 0.0});  // a refusal changes nothing in the flow
        // Stored before the component exists, since Start begins the routine that reads it.
        engine::Prefs::SetInt(Services::MyNotification::count_permission_noti, l.counterBefore);
        auto* c = engine::GameObject::Create("Notifications")->AddComponent<NotificationControl>();
        c->txtTitle = {"T"};
        c->txtDes = {"D"};
        // A few frames give the routine time to see the answer and go on to step the counter.
        for (int i = 0; i < 3; ++i) {
            n.WaitIdle();
            w.Step(1 / 60.f);
        }
        EXPECT_EQ(n.permissionRequests(), l.asked ? 1 : 0);
        // The default of -1 tells a missing counter from a stored 0, which is the expected value
        // in the last row.
        EXPECT_EQ(engine::Prefs::GetInt(Services::MyNotification::count_permission_noti, -1), l.counterAfter);
        w.StepSeconds(2.1f);
        EXPECT_EQ(n.scheduled().size(), 27u) << "the series is scheduled either way";
    }
}

TEST_F(ServiceNotifications, AnUnansweredRequestKeepsTheCounterSoTheNextLaunchAsksAgain) {
    // The status never leaves Pending, so the routine stays in its wait and does not reach the
    // step of the counter.
    svc.SetBehaviour({PermissionStatus::Pending, 0.0});
    engine::Prefs::SetInt(Services::MyNotification::count_permission_noti, 0);
    Make({"T"}, {"D"});
    world->StepSeconds(3.f);
    // One request after 3 s of frames: the wait polls the request it has and does not ask again.
    EXPECT_EQ(svc.permissionRequests(), 1);
    EXPECT_EQ(engine::Prefs::GetInt(Services::MyNotification::count_permission_noti, -1), 0);
}

}  // namespace
