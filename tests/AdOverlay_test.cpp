// The stand-in networks' ads as a player meets them in a window: a full-screen card over the
// game whose close control comes after its time, a rewarded card that grants only when watched
// to its end, each closed by mouse, touch, keyboard or gamepad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/sdk/AdNetworkService.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"
#include "tests/support/InputPlayer.h"

namespace {

using engine::sdk::AdFormat;
using engine::sdk::AdNetworkService;
using engine::sdk::FirstAdNetwork;
using testing_support::InputPlayer;
using testing_support::PlayDevice;

// Drives one network's ad overlay in a bare world. The callbacks given to Show append to events in
// the order they arrive, so a test compares the whole sequence at once.
struct Overlay {
    engine::World world;
    FirstAdNetwork& net = FirstAdNetwork::Get();
    std::vector<std::string> events;

    Overlay() {
        engine::UISystem::Get().SetScreenSize({1280.f, 720.f});
        engine::Make("EventSystem").Add<engine::EventSystem>();
        engine::sdk::AdNetworkBehaviour b;
        b.name = "First";
        b.latencySeconds = 0.0;
        // At the 1/60 s step used here, one second is about 60 frames; the frame counts in the
        // tests are chosen on either side of it.
        b.closeAfterSeconds = 1.0;
        b.rewardSeconds = 1.0;
        net.SetBehaviour(b);
        AdNetworkService::playerWatches = true;
    }
    // The flag is static and would otherwise stay set for later tests in the same process.
    ~Overlay() { AdNetworkService::playerWatches = false; }

    void Frame(InputPlayer* input = nullptr) {
        if (input) input->Frame();
        // Waits for the network's pending work before the step, so the outcome does not hang on
        // thread timing.
        net.WaitIdle();
        world.Step(1 / 60.f);
    }
    void Frames(int n, InputPlayer* input = nullptr) {
        for (int i = 0; i < n; ++i) Frame(input);
    }
    void Show(AdFormat format) {
        AdNetworkService::AdId ad = 0;
        // The callback writes to a local by reference, so the load has to answer before this
        // function returns; zero latency and the two frames below see to that.
        net.Load(format, "unit", [&](const AdNetworkService::LoadResult& r) { ad = r.ad; });
        Frames(2);
        ASSERT_TRUE(net.IsReady(ad));
        AdNetworkService::ShowEvents e;
        e.displayed = [this] { events.push_back("displayed"); };
        e.paid = [this](const AdNetworkService::Paid&) { events.push_back("paid"); };
        e.rewarded = [this] { events.push_back("rewarded"); };
        e.hidden = [this] { events.push_back("hidden"); };
        net.Show(ad, std::move(e));
    }
    // A control that exists but is inactive counts as absent, just like one that was never made.
    engine::GameObject* Control(const char* name) {
        auto* go = engine::World::Current().Find(name);
        return go && go->activeInHierarchy() ? go : nullptr;
    }
    // Plays `device`'s close: the close control where it is drawn, or the device's own button.
    void Close(InputPlayer& input, PlayDevice device, const char* control = "Close") {
        // The gamepad presses its button without looking for a control, so the control argument
        // matters only to the other devices.
        if (device == PlayDevice::Gamepad) input.Tap(SDL_CONTROLLER_BUTTON_A);
        else if (auto* go = Control(control)) input.Click(*go);
        // Runs until the press and release have been played, for at most 120 frames (2 s), and
        // then two more frames for the overlay to react.
        for (int i = 0; i < 120 && input.busy(); ++i) Frame(&input);
        Frames(2, &input);
    }
};

const char* Name(PlayDevice d) {
    return d == PlayDevice::Touch ? "touch" : d == PlayDevice::Gamepad ? "gamepad" : "keyboard and mouse";
}

TEST(AdOverlay, TheCloseControlComesAfterTheAdsTimeAndClosesItByEveryDevice) {
    for (PlayDevice device : {PlayDevice::KeyboardMouse, PlayDevice::Touch, PlayDevice::Gamepad}) {
        SCOPED_TRACE(Name(device));
        Overlay t;
        InputPlayer input(device);
        t.Show(AdFormat::Interstitial);
        t.Frames(3, &input);
        EXPECT_EQ(t.events, (std::vector<std::string>{"displayed", "paid"}));
        EXPECT_EQ(t.Control("Close"), nullptr) << "not before its time";
        input.Tap(SDL_SCANCODE_ESCAPE);
        // With the 3 frames above this makes 13, about 0.22 s, well short of the one second before
        // closing is allowed. The 60 frames that follow bring it to 73, about 1.2 s.
        t.Frames(10, &input);
        EXPECT_EQ(t.events.size(), 2u) << "nothing closes it early";
        t.Frames(60, &input);
        ASSERT_NE(t.Control("Close"), nullptr);
        t.Close(input, device);
        EXPECT_EQ(t.events, (std::vector<std::string>{"displayed", "paid", "hidden"}));
        EXPECT_EQ(engine::World::Current().Find("AdOverlay"), nullptr);
    }
    // Escape closes it too, once it may close.
    Overlay t;
    InputPlayer input(PlayDevice::KeyboardMouse);
    t.Show(AdFormat::AppOpen);
    // 70 frames are about 1.17 s, so Escape comes after the closing time here, unlike in the loop
    // above.
    t.Frames(70, &input);
    input.Tap(SDL_SCANCODE_ESCAPE);
    t.Frames(6, &input);
    EXPECT_EQ(t.events.back(), "hidden");
}

TEST(AdOverlay, ARewardedCardGrantsOnlyWhenWatchedToItsEnd) {
    {
        SCOPED_TRACE("skipped");
        Overlay t;
        InputPlayer input(PlayDevice::Touch);
        t.Show(AdFormat::Rewarded);
        // About 0.17 s of the one second needed for the reward, so the skip must end the ad
        // without a "rewarded" event.
        t.Frames(10, &input);
        t.Close(input, PlayDevice::Touch, "Skip");
        EXPECT_EQ(t.events, (std::vector<std::string>{"displayed", "paid", "hidden"}));
    }
    Overlay t;
    InputPlayer input(PlayDevice::KeyboardMouse);
    t.Show(AdFormat::Rewarded);
    // Past the reward time: the reward is granted before the card is closed, which is why
    // "rewarded" comes ahead of "hidden" below.
    t.Frames(70, &input);
    EXPECT_EQ(t.Control("Skip"), nullptr) << "no skipping a reward already granted";
    t.Close(input, PlayDevice::KeyboardMouse);
    EXPECT_EQ(t.events, (std::vector<std::string>{"displayed", "paid", "rewarded", "hidden"}));
}

}  // namespace
