/*
 * Takes review flows from request to launch, with the good and the failing answers, and checks the
 * notice cards they leave in the world. Requests and launches need Deliver before their result can
 * be read; a store link does not.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/sdk/ReviewService.h"
#include "engine/sdk/SdkNotice.h"
#include "engine/ui/Label.h"

using namespace engine;
using engine::sdk::ReviewService;

namespace {

struct ReviewServiceTest : testing::Test {
    World world;
    ReviewService& svc = ReviewService::Get();
    // The store link test compares the whole list of opened URLs, so each test starts from a reset
    // Application.
    ReviewServiceTest() { Application::Reset(); }
    void Deliver() {
        svc.WaitIdle();
        world.Step(1 / 60.f);
    }
};

TEST_F(ReviewServiceTest, InfoFromARequestLaunchesTheFlowOnceAndTheAnswerIsShown) {
    // In order: the request gives info, the launch succeeds, no latency, four seconds of notice.
    svc.SetBehaviour({true, true, 0.0, 4.f});
    auto request = svc.RequestReviewFlow();
    EXPECT_FALSE(request->isDone);
    Deliver();
    ASSERT_TRUE(request->isDone);
    ASSERT_TRUE(request->info);
    auto launch = svc.LaunchReviewFlow(*request->info);
    Deliver();
    ASSERT_TRUE(launch->isDone);
    EXPECT_EQ(launch->error, "");
    auto notices = FindObjectsOfType<sdk::SdkNotice>();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->titleLabel->text(), "Thanks for your review!");
    // The same info a second time is refused.
    auto again = svc.LaunchReviewFlow(*request->info);
    Deliver();
    // The first launch took the token out of issued_, so this one fails although the behaviour
    // says launches succeed.
    EXPECT_NE(again->error, "");
}

TEST_F(ReviewServiceTest, FailuresComeBackAsErrors) {
    svc.SetBehaviour({false, true, 0.0, 4.f});
    auto request = svc.RequestReviewFlow();
    Deliver();
    EXPECT_TRUE(request->isDone);
    EXPECT_FALSE(request->info);
    EXPECT_NE(request->error, "");

    // Now the request works and the launch fails. The token is valid here, so the error comes from
    // the behaviour alone.
    svc.SetBehaviour({true, false, 0.0, 4.f});
    auto ok = svc.RequestReviewFlow();
    Deliver();
    ASSERT_TRUE(ok->info);
    auto launch = svc.LaunchReviewFlow(*ok->info);
    Deliver();
    EXPECT_TRUE(launch->isDone);
    EXPECT_NE(launch->error, "");
}

TEST_F(ReviewServiceTest, AStoreLinkIsRecordedAndShown) {
    svc.OpenStoreLink("market://details?id=com.busfare.game");
    // Checked without Deliver, because OpenStoreLink records, opens and shows before it returns.
    EXPECT_EQ(svc.storeLinks(), std::vector<std::string>{"market://details?id=com.busfare.game"});
    EXPECT_EQ(Application::openedURLs(), std::vector<std::string>{"market://details?id=com.busfare.game"});
    EXPECT_EQ(FindObjectsOfType<sdk::SdkNotice>().size(), 1u);
}

}  // namespace
