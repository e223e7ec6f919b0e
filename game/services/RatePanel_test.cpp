/*
 * Checks the rating prompt together with RateControl against a review service whose behaviour each
 * fixture chooses. The base fixture builds both objects and a five-star panel by hand, then
 * settles, so the start-up preparation has ended before a test body begins. Two derived fixtures
 * make the request or the launch fail. The tests then compare the service's counts of requests,
 * launches and store links with the path that LaunchReview() should have taken.
 */
#include "game/services/RatePanel.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Application.h"
#include "engine/scene/UiBuilder.h"
#include "engine/sdk/ReviewService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/services/RateControl.h"

namespace {

using engine::sdk::ReviewService;
using Services::RateControl;
using Services::ratePanel;

// The review service is a process-wide object, so each fixture sets its behaviour before
// RateControl can send a request. The first flag decides whether a request gives info, the second
// whether the launched flow shows.
struct ServiceRating : testing::Test {
    engine::ScopedDataFolder data;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    ReviewService& review = ReviewService::Get();
    ratePanel* panel = nullptr;
    RateControl* rate = nullptr;
    engine::Button* changeShift = nullptr;
    engine::Button* closeShift = nullptr;

    explicit ServiceRating(ReviewService::Behaviour b = {true, true, 0.0, 4.f}) {
        engine::Application::Reset();
        review.SetBehaviour(b);
        rate = engine::GameObject::Create("RateControl")->AddComponent<RateControl>();
        rate->packageId = "com.busfare.game";
        auto root = engine::MakeUi("RatePanel", static_cast<engine::Transform*>(nullptr));
        panel = root.Add<ratePanel>();
        panel->selectedSprite = "on";
        panel->disabledSprite = "off";
        // Every star starts with the unlit sprite, and the order of creation is the order of the
        // indices SelectStar() compares.
        for (int i = 0; i < 5; ++i) {
            auto star = engine::MakeUi("Star", &root.transform());
            star.AddImage(engine::Color::white(), "off");
            panel->buttons.emplace_back(star.AddButton());
        }
        auto submit = engine::MakeUi("Submit", &root.transform());
        // Submit starts hidden, otherwise the tests could not tell when Open() or SelectStar()
        // shows it.
        submit.Active(false);
        panel->submitButton = submit.go();
        auto controller = std::make_shared<engine::AnimatorController>();
        // Open() plays "OpenRate" by name, so the controller needs a state of that name; "Idle"
        // comes first, which keeps the two distinguishable.
        for (const char* s : {"Idle", "OpenRate"}) {
            engine::AnimatorStateData d;
            d.name = s;
            controller->states.push_back(d);
        }
        auto* animator = root.Add<engine::Animator>();
        animator->SetController(controller);
        panel->Animator_ = animator;
        changeShift = engine::MakeUi("ChangeShift", static_cast<engine::Transform*>(nullptr)).AddButton();
        closeShift = engine::MakeUi("CloseShift", static_cast<engine::Transform*>(nullptr)).AddButton();
        panel->changeShiftButton = changeShift;
        panel->closeShiftButton = closeShift;
        root.Active(false);
        // Runs RateControl::Start() and its unforced request to the end, which is why the tests
        // count one request before they submit anything.
        Settle();
    }
    ~ServiceRating() override {
        // The world goes first, while the application state its objects may use is still in place.
        world.reset();
        engine::Application::Reset();
    }
    // Waiting lets the service finish, and the step lets the coroutine see isDone and go on.
    // Several rounds are needed because a forced request or a launch begins only after an earlier
    // step.
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            review.WaitIdle();
            world->Step(1 / 60.f);
        }
    }
    std::vector<std::string> Sprites() const {
        std::vector<std::string> out;
        for (auto& b : panel->buttons) out.push_back(b->GetComponent<engine::Image>()->sprite);
        return out;
    }
};

TEST_F(ServiceRating, TheThirdStarLightsTheFirstThreeAndShowsTheSubmitButton) {
    panel->Open();
    world->Step(1 / 60.f);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(panel->Animator_->GetCurrentAnimatorStateInfo(0).name, "OpenRate");
    panel->SelectStar(2);
    EXPECT_EQ(Sprites(), (std::vector<std::string>{"on", "on", "on", "off", "off"}));
    EXPECT_TRUE(panel->submitButton->activeSelf());
    // Choosing a lower star must darken those lit before: going from 2 to 0 turns indices 1 and 2
    // off again.
    panel->SelectStar(0);
    EXPECT_EQ(Sprites(), (std::vector<std::string>{"on", "off", "off", "off", "off"}));
}

TEST_F(ServiceRating, TheSubmitButtonComesThreeRealSecondsAfterOpeningAndSubmittingStillRecordsTheRating) {
    engine::Time::timeScale = 0.f;  // real time goes on under a pause
    panel->Open();
    // The two steps straddle the delay: 2.9 s is short of 3 s, and 2.9 + 0.2 = 3.1 s is past it.
    world->StepSeconds(2.9f);
    EXPECT_FALSE(panel->submitButton->activeSelf());
    world->StepSeconds(0.2f);
    EXPECT_TRUE(panel->submitButton->activeSelf());
    engine::Time::timeScale = 1.f;

    // The buttons are held by hand here, so that the later checks prove Close() frees them.
    panel->SetChangeShiftButtonsInteractable(false);
    panel->Rate();
    EXPECT_EQ(engine::Prefs::GetInt("hasRate", 0), 1);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_TRUE(changeShift->interactable());
    EXPECT_TRUE(closeShift->interactable());
    Settle();
    EXPECT_EQ(review.launches(), 1) << "the review prepared at the start is launched";
    EXPECT_EQ(review.requests(), 1);
    EXPECT_TRUE(review.storeLinks().empty());
    EXPECT_FALSE(rate->playReviewInfo) << "a used review info is forgotten";
}

struct ServiceRatingWithoutReview : ServiceRating {
    ServiceRatingWithoutReview() : ServiceRating({false, true, 0.0, 4.f}) {}
};

TEST_F(ServiceRatingWithoutReview, SubmittingOpensTheStorePageOnce) {
    ASSERT_EQ(review.requests(), 1) << "the preparation at the start failed silently";
    EXPECT_TRUE(review.storeLinks().empty());
    panel->Open();
    panel->Rate();
    Settle();
    // The first request is the silent one at the start; the second is the forced one, which opens
    // the link and ends LaunchReview() before any launch.
    EXPECT_EQ(review.requests(), 2);
    EXPECT_EQ(review.launches(), 0);
    EXPECT_EQ(review.storeLinks(), std::vector<std::string>{"market://details?id=com.busfare.game"});
    EXPECT_EQ(engine::Application::openedURLs().size(), 1u);
}

struct ServiceRatingWithAFailingFlow : ServiceRating {
    ServiceRatingWithAFailingFlow() : ServiceRating({true, false, 0.0, 4.f}) {}
};

TEST_F(ServiceRatingWithAFailingFlow, AFlowThatFailsToShowOpensTheStorePage) {
    // The callback captures this local by reference, so Settle() must finish the coroutine before
    // the test returns.
    bool ran = false;
    rate->RateAndReview([&] { ran = true; });
    Settle();
    EXPECT_EQ(review.launches(), 1);
    EXPECT_EQ(review.storeLinks().size(), 1u);
    EXPECT_TRUE(ran) << "the completion runs after the store page";
}

}  // namespace
