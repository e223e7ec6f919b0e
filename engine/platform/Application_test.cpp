/*
 * Checks the notices, quit request and settings of Application, and the resolution, window mode
 * and vertical sync settings beside them. The state under test is static and outlives a single
 * test, so the fixture resets it on both sides. Recorder components write "id:event" lines into
 * one log, which shows both who was told and in which order.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"

using namespace engine;

namespace {

// log must be set before the first notice, since the callbacks use it unchecked; Make does so
// right after creating the component.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void OnApplicationFocus(bool f) override { log->push_back(id + (f ? ":focus" : ":blur")); }
    void OnApplicationPause(bool p) override { log->push_back(id + (p ? ":pause" : ":resume")); }
    void OnApplicationQuit() override { log->push_back(id + ":quit"); }
};

class ApplicationTest : public ::testing::Test {
protected:
    // Resetting before as well as after keeps values left by other tests in the same process out
    // of this one.
    void SetUp() override {
        Application::Reset();
        Screen::Reset();
        QualitySettings::Reset();
    }
    void TearDown() override {
        Application::Reset();
        Screen::Reset();
        QualitySettings::Reset();
    }
    Recorder* Make(const std::string& id) {
        auto* r = GameObject::Create(id)->AddComponent<Recorder>();
        r->log = &log_;
        r->id = id;
        return r;
    }
    World world_;
    std::vector<std::string> log_;
};

}  // namespace

// A notice reaches a and then b before the next kind is sent, so the log reads blur, blur, pause,
// pause and not blur, pause for each object. The way back runs in the opposite order, resume
// before focus.
TEST_F(ApplicationTest, BackgroundAndForegroundNoticesInFixedOrder) {
    Make("a");
    Make("b");
    Recorder* off = Make("off");
    off->gameObject().SetActive(false);  // inactive objects hear nothing
    Application::EnterBackground();
    Application::EnterBackground();  // already there: nothing more
    EXPECT_FALSE(Application::isFocused());
    EXPECT_TRUE(Application::isPaused());
    Application::ReturnToForeground();
    EXPECT_EQ(log_, (std::vector<std::string>{"a:blur", "b:blur", "a:pause", "b:pause", "a:resume", "b:resume",
                                              "a:focus", "b:focus"}));
    log_.clear();
    Application::SetFocus(true);  // no change
    Application::SetFocus(false);
    EXPECT_EQ(log_, (std::vector<std::string>{"a:blur", "b:blur"}));
}

TEST_F(ApplicationTest, QuitIsRequestedAndNoticedOnce) {
    Make("a");
    LogCapture capture;
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit(3);
    // Quit returns early once a request stands, so the exit code stays 3.
    Application::Quit(5);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::exitCode(), 3);
    EXPECT_TRUE(log_.empty());  // the main loop ends the frame first
    Application::NotifyQuit();
    Application::NotifyQuit();
    EXPECT_EQ(log_, (std::vector<std::string>{"a:quit"}));
}

TEST_F(ApplicationTest, SettingsAndLinks) {
    LogCapture capture;
    Application::OpenURL("market://details?id=" + Application::identifier());
    ASSERT_EQ(Application::openedURLs().size(), 1u);
    // The identifier comes from Reset, which is why the full link can be written out here.
    EXPECT_EQ(Application::openedURLs()[0], "market://details?id=com.busfare.game");
    EXPECT_TRUE(capture.Contains("market://details?id=com.busfare.game", LogLevel::Info));

    Application::SetTargetFrameRate(90);
    // Application keeps no copy of the frame rate; its setter and getter both go to
    // Time::targetFrameRate.
    EXPECT_EQ(Time::targetFrameRate, 90);
    EXPECT_EQ(Application::targetFrameRate(), 90);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);  // offline here
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(Application::isPlaying());
    // Reset leaves the platform at LinuxPlayer; only Android and IPhonePlayer count as mobile.
    EXPECT_FALSE(Application::isMobilePlatform());
    Application::SetPlatform(RuntimePlatform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
}

TEST_F(ApplicationTest, ScreenResolutionAndModes) {
    int notices = 0;
    // Counts change notices. The lambda refers to a local variable, so Screen must not send any
    // once this test has returned.
    Screen::changed.Add([&] { ++notices; });
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_TRUE(Screen::fullScreen());
    Screen::SetResolution(1280, 720, Screen::fullScreen());
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_TRUE(Screen::fullScreen());
    Screen::SetFullScreen(false);
    EXPECT_EQ(Screen::fullScreenMode(), FullScreenMode::Windowed);
    Screen::SetFullScreen(false);  // no change
    // One for the new resolution and one for leaving full screen; the repeated call adds none.
    EXPECT_EQ(notices, 2);
    LogCapture capture;
    // A width of 0 is refused as a whole: the old size stays and one error is logged.
    Screen::SetResolution(0, 720, FullScreenMode::Windowed);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);

    Screen::SetResolutions({{1920, 1080, 60}, {1920, 1080, 144}});
    EXPECT_EQ(Screen::resolutions()[1].ToString(), "1920 x 1080 @ 144Hz");
    QualitySettings::SetVSyncCount(1);
    EXPECT_EQ(QualitySettings::vSyncCount(), 1);
    // A negative count ends up as 0.
    QualitySettings::SetVSyncCount(-2);
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
}
