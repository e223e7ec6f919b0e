/*
 * Runs the service in successive worlds over one data folder, which imitates the game being closed
 * and started again. Due notifications are sorted out only while the service is constructed, so a
 * test that depends on the time sets the clock before it makes the world. WaitIdle puts the
 * schedule on disk for the next world, and a step lets the end of the frame show the notice or the
 * queue deliver a permission answer.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/sdk/NotificationService.h"
#include "engine/sdk/SdkNotice.h"
#include "engine/ui/Label.h"

using namespace engine;
using engine::sdk::LocalNotification;
using engine::sdk::NotificationService;
using engine::sdk::PermissionStatus;

namespace {

struct NotificationServiceTest : testing::Test {
    ScopedDataFolder data;
    // The test clock is static and would carry over into later tests; the destructor resets it
    // even when an ASSERT ends a test early.
    ~NotificationServiceTest() override { DateTime::SetTestClock(std::nullopt); }
    static LocalNotification At(const DateTime& when, std::string id) {
        LocalNotification n;
        n.title = "Title " + id;
        n.text = "Text " + id;
        n.smallIcon = "smallicon";
        n.largeIcon = "largeicon";
        n.fireTime = when;
        // The id is moved only here, after the title and text have used it.
        n.intentData = std::move(id);
        n.channelId = "default_channel";
        return n;
    }
};

TEST_F(NotificationServiceTest, WhatCameDueWhileClosedIsDeliveredAsANoticeAndTheRestStaysScheduled) {
    DateTime::SetTestClock(DateTime(2024, 5, 1, 7, 30));
    {
        World world;
        auto& n = NotificationService::Get();
        n.RegisterChannel({"default_channel", "Default Channel", "Generic notifications"});
        // The odd seconds and milliseconds show that the exact time survives the file.
        n.Schedule(At(DateTime(2024, 5, 1, 12, 0, 28, 800), "d0"));
        n.Schedule(At(DateTime(2024, 5, 1, 20, 0), "d0-1"));
        n.Schedule(At(DateTime(2024, 5, 2, 8, 0), "d1"));
        // Without this the file might not be written before the second world reads it.
        n.WaitIdle();
        world.Step(1 / 60.f);
        EXPECT_TRUE(FindObjectsOfType<sdk::SdkNotice>().empty()) << "nothing had come due at this start";
    }
    // The game starts again at 21:00: two of three have been shown meanwhile.
    DateTime::SetTestClock(DateTime(2024, 5, 1, 21, 0));
    World world;
    auto& n = NotificationService::Get();
    ASSERT_EQ(n.delivered().size(), 2u);
    EXPECT_EQ(n.delivered()[0].intentData, "d0");
    EXPECT_EQ(n.delivered()[0].fireTime, DateTime(2024, 5, 1, 12, 0, 28, 800));
    EXPECT_EQ(n.delivered()[1].intentData, "d0-1");
    ASSERT_EQ(n.scheduled().size(), 1u);
    EXPECT_EQ(n.scheduled()[0].intentData, "d1");
    EXPECT_EQ(n.scheduled()[0].largeIcon, "largeicon");
    // The game empties the tray at once; the notice shows the newest all the same.
    n.CancelAllDisplayed();
    // The notice appears at the end of this frame, from the copy made at construction, although
    // delivered() is already empty.
    world.Step(1 / 60.f);
    auto notices = FindObjectsOfType<sdk::SdkNotice>();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->titleLabel->text(), "Title d0-1");
    EXPECT_EQ(notices[0]->textLabel->text(), "Text d0-1");
    // Two were delivered and the newest is the one shown, which leaves one more.
    EXPECT_NE(notices[0]->headingLabel->text().find("1 more"), std::string::npos);
    // It goes by itself after a while.
    world.StepSeconds(9.f);
    // Nine seconds is longer than the eight the service gives a notice.
    EXPECT_TRUE(FindObjectsOfType<sdk::SdkNotice>().empty());
    // Delivered ones left the file.
    n.WaitIdle();
    // Only d1 is left: finding due entries marked the schedule as changed, so it was written again
    // without them.
    EXPECT_EQ(NotificationService::ReadSchedule(n.file()).size(), 1u);
}

TEST_F(NotificationServiceTest, CancellingEmptiesTheKeptSchedule) {
    DateTime::SetTestClock(DateTime(2024, 5, 1, 9, 0));
    {
        World world;
        auto& n = NotificationService::Get();
        n.Schedule(At(DateTime(2024, 5, 3, 8, 0), "d2"));
        n.CancelAllScheduled();
        n.WaitIdle();
    }
    // This is well past the time of d2. Had it stayed in the file it would now be delivered, so
    // two empty lists prove that it is gone.
    DateTime::SetTestClock(DateTime(2024, 6, 1, 9, 0));
    World world;
    EXPECT_TRUE(NotificationService::Get().delivered().empty());
    EXPECT_TRUE(NotificationService::Get().scheduled().empty());
}

TEST_F(NotificationServiceTest, AnUnreadableScheduleIsStartedAgainAndBadEntriesAreSkipped) {
    // The 1 is not an object, "x" has no text or ticks, and the ticks of "far" do not fit in 64
    // bits, so only "ok" is kept.
    ScopedDataFolder::WriteFile(data.path() / "notifications.json", "{\"scheduled\": [1, {\"title\": \"x\"}, "
                                "{\"title\": \"ok\", \"text\": \"t\", \"fireTicks\": 638500000000000000}, "
                                "{\"title\": \"far\", \"text\": \"t\", \"fireTicks\": 99999999999999999999}]}");
    {
        World world;
        // No test clock is set, so the sum is checked and it does not matter whether "ok" is
        // already due.
        EXPECT_EQ(NotificationService::Get().scheduled().size() + NotificationService::Get().delivered().size(), 1u);
    }
    ScopedDataFolder::WriteFile(data.path() / "notifications.json", "{{{ not json");
    // The capture starts before the world so that it sees an error logged during construction.
    LogCapture log;
    World world;
    EXPECT_TRUE(NotificationService::Get().scheduled().empty());
    EXPECT_TRUE(log.Contains("does not read", LogLevel::Error));
}

TEST_F(NotificationServiceTest, ThePermissionIsAnsweredLaterOnTheMainThread) {
    struct Case {
        PermissionStatus answer;
    };
    for (Case c : {Case{PermissionStatus::Allowed}, Case{PermissionStatus::Denied}, Case{PermissionStatus::Pending}}) {
        World world;
        auto& n = NotificationService::Get();
        // Set before the request, because RequestPermission reads the answer at the moment it is
        // called.
        n.SetBehaviour({c.answer, 0.0});
        auto request = n.RequestPermission();
        // Even with no latency, the answer must not arrive inside the call.
        EXPECT_EQ(request->status, PermissionStatus::Pending);
        n.WaitIdle();
        world.Step(1 / 60.f);
        // For the Pending case this shows that the request is still unanswered after the step.
        EXPECT_EQ(request->status, c.answer);
    }
}

}  // namespace
