// The front door played through the platform's input: the main menu's play for a first-time and
// a returning player, the credits' timing, the inspector figure's clicks, the options stored and
// applied at the next start, a rebinding kept across a restart and a reset, the CJK font, and
// the pause menu of a route scene (saving, the hub, the options' effects volume while paused).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/DataPath.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/platform/Application.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/camera/VirtualCamera.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/SuddenRulesManager.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/SoundController.h"
#include "game/hub/Menus.h"
#include "game/hub/OptionsMenu.h"
#include "game/player/CameraController.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/LaunchObjects.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/pieces/MenuPieces.h"
#include "tests/support/InputPlayer.h"
#include "tests/support/RouteHarness.h"

namespace {

using engine::Prefs;
using testing_support::InputPlayer;
using testing_support::PlayDevice;

// One frame at 60 a second. The fixed step makes the times measured below repeatable.
constexpr float kDt = 1.f / 60.f;

// Stand-ins for the hub and the tutorial where the game has none yet: the tests check which
// index the menus ask for.
struct StandInScenes {
    // The indices registered by this object, kept so that the destructor leaves a scene registered
    // elsewhere alone.
    std::vector<int> added;
    StandInScenes() {
        for (int index : {Scenes::kHubScene, Scenes::kTutorialScene})
            if (!engine::SceneManager::IsRegistered(index)) {
                engine::SceneManager::Register(index, "StandIn", [] {});
                added.push_back(index);
            }
    }
    ~StandInScenes() {
        for (int index : added) engine::SceneManager::Unregister(index);
    }
};

// Plays the menus the way a player does: a test queues input, runs frames until it is delivered,
// and then looks at the menus, the stored preferences and the engine's state. Start and Quit can
// be called several times in one test, which is how restarts are played.
struct MenusTest : testing::Test {
    engine::ScopedDataFolder data;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<InputPlayer> input;
    StandInScenes standIns;

    MenusTest() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        // Clicks are given in screen positions, so the layout needs a known size.
        engine::Screen::ReportSize(1280, 720);
    }
    // Takes the input player and the world down first, then resets the static state they worked
    // on, so that a test that ends paused or in full screen does not pass that on.
    ~MenusTest() override {
        input.reset();
        world.reset();
        engine::Screen::Reset();
        engine::QualitySettings::Reset();
        engine::Cursor::Reset();
        GameEnd::GameEndManager::IsGameEnd = false;
        Menus::PauseMenu::IsPaused = false;
        engine::Time::timeScale = 1.f;
        engine::Application::Reset();
    }

    /// A start of the game: a new world, the run-long services, then the scene.
    void Start(int scene = Scenes::kMainMenuScene, PlayDevice device = PlayDevice::KeyboardMouse) {
        input.reset();
        world.reset();
        world = std::make_unique<engine::World>();
        // Said again on each start, because tests that restart the game reset the screen in
        // between.
        engine::Screen::ReportSize(1280, 720);
        Scenes::BuildLaunchObjects();
        world->LoadSceneNow(scene);
        input = std::make_unique<InputPlayer>(device);
    }
    /// The game ends: what it stored reaches the disk, and the next start reads it again.
    void Quit() {
        engine::Application::NotifyQuit();
        Prefs::Save();
        engine::BackgroundWriter::Drain();
        input.reset();
        world.reset();
        Prefs::Reload();
    }
    // The input comes before the world's step, so events sent for a frame are seen in that same
    // frame.
    void Step() {
        input->Frame();
        world->Step(kDt);
    }
    // Runs frames until the condition holds and returns whether it did. The condition is tested
    // before each step, so one that already holds costs no frame, and once more after the last.
    // The limit is in unscaled time, which still advances while the game is paused with a time
    // scale of 0.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double until = engine::Time::unscaledTime + seconds;
        while (engine::Time::unscaledTime < until) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Runs until the queued input is delivered, for at most ten seconds. The fatal assertion
    // leaves this helper alone: the test is marked as failed, but its body goes on.
    void Play() { ASSERT_TRUE(RunUntil([&] { return !input->busy(); }, 10.0)); }
    void Click(const engine::Component* c) {
        ASSERT_NE(c, nullptr);
        input->Click(c->gameObject());
        Play();
    }
    // The extra step after the key gives the menus a frame to act on it before the test looks.
    void Tap(SDL_Scancode key) {
        input->Tap(key);
        Play();
        Step();
    }
    static int ActiveScene() { return engine::SceneManager::GetActiveScene().buildIndex; }
    // Null both when there is no event system and when nothing is selected.
    static engine::GameObject* Selected() {
        auto* es = engine::EventSystem::current();
        return es ? es->currentSelectedGameObject() : nullptr;
    }
    static Menus::MainMenu* Menu() { return engine::FindObjectOfType<Menus::MainMenu>(); }
    // Searches inactive objects too, since the options are looked up while their panel is closed.
    static Menus::OptionsMenu* Options() { return engine::FindObjectOfType<Menus::OptionsMenu>(true); }
    /// The button of that name; the shown one first (the credits and the options each have a
    /// back button).
    static engine::Button* ButtonNamed(const char* name) {
        engine::Button* hidden = nullptr;
        for (auto* b : engine::FindObjectsOfType<engine::Button>(true))
            if (b->gameObject().name() == name) {
                if (b->gameObject().activeInHierarchy()) return b;
                hidden = hidden ? hidden : b;
            }
        return hidden;
    }
    /// Presses a slider at `fraction` of its length.
    void SlideTo(engine::Slider* slider, float fraction) {
        ASSERT_NE(slider, nullptr);
        const engine::Rect r =
            engine::RectTransformUtility::ScreenRect(*slider->gameObject().GetComponent<engine::RectTransform>(), nullptr);
        input->ClickAt({r.x + r.width * fraction, r.y + r.height / 2.f});
        Play();
    }
};

// --- Play ------------------------------------------------------------------------------------

TEST_F(MenusTest, PlayTakesAFirstTimePlayerToTheTutorialAndAReturningOneToTheHub) {
    struct Case {
        const char* stored;  // "notFirstTime": "" absent
        PlayDevice device;
        int scene;
    };
    // An absent key and a stored 0 both mean a first-time player; a stored 1 leads to the hub. The
    // second case also plays the menu with a gamepad.
    const Case cases[] = {{"", PlayDevice::KeyboardMouse, Scenes::kTutorialScene},
                          {"0", PlayDevice::Gamepad, Scenes::kTutorialScene},
                          {"1", PlayDevice::KeyboardMouse, Scenes::kHubScene}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("notFirstTime ") + c.stored);
        // Clears what the case before stored, so an absent key is really absent.
        Prefs::DeleteKey("notFirstTime");
        if (*c.stored) Prefs::SetInt("notFirstTime", std::atoi(c.stored));
        Start(Scenes::kMainMenuScene, c.device);
        ASSERT_EQ(ActiveScene(), Scenes::kMainMenuScene);
        ASSERT_NE(Menu(), nullptr);
        input->Click(ButtonNamed("PlayButton")->gameObject());
        Play();
        // The scene changes some frames after the click, so the test waits for it to leave the
        // menu and checks afterwards where it went.
        ASSERT_TRUE(RunUntil([&] { return ActiveScene() != Scenes::kMainMenuScene; }, 3.0));
        EXPECT_EQ(ActiveScene(), c.scene);
    }
}

TEST_F(MenusTest, TheFirstKeyPressSelectsPlayAndTheNextMovesOn) {
    Start();
    Step();
    // Nothing is selected before the first key, which is why the first press has to be spent on
    // selecting.
    EXPECT_EQ(Selected(), nullptr);
    Tap(SDL_SCANCODE_DOWN);
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->name(), "PlayButton") << "the press that selects does not also move past the first item";
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(Selected()->name(), "OptionsButton");
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_NE(Options(), nullptr);
    EXPECT_TRUE(Options()->OptionsPanelActiveSelf());
    EXPECT_FALSE(Menu()->mainMenuPanel->activeSelf());
}

// --- Credits ---------------------------------------------------------------------------------

TEST_F(MenusTest, CreditsCloseThemselvesAfterTwentySecondsAndAScrollHoldsThemThree) {
    Start();
    auto* credits = engine::FindObjectOfType<Menus::Credits>(true);
    ASSERT_NE(credits, nullptr);
    // Asks for the state in the hierarchy, so the panel also counts as hidden when a parent is
    // switched off.
    auto shown = [&] { return credits->creditsPanel->activeInHierarchy(); };

    Click(ButtonNamed("CreditsButton"));
    ASSERT_TRUE(shown());
    EXPECT_FALSE(Menu()->mainMenuPanel->activeSelf());
    double opened = engine::Time::unscaledTime;
    ASSERT_TRUE(RunUntil([&] { return !shown(); }, 25.0));
    // The time is taken after the click has been played, and the end is noticed at a frame's edge;
    // the tolerance covers both.
    EXPECT_NEAR(engine::Time::unscaledTime - opened, 20.0, 0.1);
    EXPECT_TRUE(Menu()->mainMenuPanel->activeSelf()) << "the main menu comes back";

    // The down arrow held for a frame, five seconds in: three seconds more.
    Click(ButtonNamed("CreditsButton"));
    opened = engine::Time::unscaledTime;
    // Here running into the time limit is the expected result: the credits must still be open
    // after five seconds.
    ASSERT_FALSE(RunUntil([&] { return !shown(); }, 5.0));
    input->Tap(SDL_SCANCODE_DOWN);
    // The key press has to stop the automatic scroll. The hold that follows is added to the
    // closing time.
    ASSERT_TRUE(RunUntil([&] { return !credits->IsAutoScrolling(); }, 1.0));
    ASSERT_TRUE(RunUntil([&] { return !shown(); }, 30.0));
    // The usual 20 seconds plus the 3 of the hold.
    EXPECT_NEAR(engine::Time::unscaledTime - opened, 23.0, 0.2);

    // Escape closes them at once.
    Click(ButtonNamed("CreditsButton"));
    ASSERT_TRUE(shown());
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(Menu()->mainMenuPanel->activeSelf());
}

// --- The inspector figure --------------------------------------------------------------------

TEST_F(MenusTest, TheFigureShiesFromThreeClicksAndFallsForGoodAtTheFourth) {
    Start();
    auto* figure = engine::FindObjectOfType<Menus::MainMenuController>();
    ASSERT_NE(figure, nullptr);
    // Aims one unit above the figure's position and turns that point into a screen position; the
    // result is empty when the point is not in view.
    const auto at = InputPlayer::OnScreen(figure->transform().position() + engine::Vector3(0.f, 1.0f, 0.f));
    ASSERT_TRUE(at.has_value()) << "the figure is in view";
    // The panel's second child must not take a click at this point, or the clicks would go to the
    // menu and not to the figure.
    ASSERT_FALSE(InputPlayer::TakesClickAt(Menu()->mainMenuPanel.get()->transform().GetChild(1)->gameObject(), *at));
    // One click that counts: it waits a little longer than the cooldown, so the next click is not
    // swallowed.
    auto click = [&] {
        input->ClickAt(*at);
        Play();
        input->Wait(figure->clickCooldown + 0.1f);
        Play();
    };
    // Two clicks inside the cooldown count once.
    input->ClickAt(*at);
    input->ClickAt(*at);
    Play();
    // Two clicks were sent, but the second fell within the cooldown.
    EXPECT_EQ(figure->TimesClicked(), 1);
    input->Wait(figure->clickCooldown + 0.1f);
    Play();
    click();
    click();
    // One from the pair above and two from the calls. The figure still stands at three.
    EXPECT_EQ(figure->TimesClicked(), 3);
    EXPECT_FALSE(figure->Fell());
    click();
    EXPECT_TRUE(figure->Fell());
    // The fall sets the count back to 0, so the number of clicks alone does not show that the
    // figure fell; Fell() does.
    EXPECT_EQ(figure->TimesClicked(), 0);
    EXPECT_TRUE(figure->animator->GetBool("Fall"));
    EXPECT_FALSE(figure->animator->GetBool("ChickenDance"));
    click();
    EXPECT_EQ(figure->TimesClicked(), 0) << "a fallen figure takes no clicks";

    // A click on a menu button is not a click on the figure behind it.
    Start();
    // The second start made a new world, so the figure has to be looked up again; the old pointer
    // belongs to a scene that is gone.
    figure = engine::FindObjectOfType<Menus::MainMenuController>();
    const auto play = InputPlayer::DrawnCentre(ButtonNamed("QuitButton")->gameObject());
    ASSERT_TRUE(play.has_value());
    EXPECT_FALSE(figure->IsMouseOver());
}

// --- Options ---------------------------------------------------------------------------------

TEST_F(MenusTest, EveryOptionIsStoredAndAppliedAtTheNextStart) {
    // Three known sizes, so that a stored index has a known meaning: index 1 is 1600 by 900.
    engine::Screen::SetResolutions({{1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}});
    Start();
    Click(ButtonNamed("OptionsButton"));
    Menus::OptionsMenu* o = Options();
    ASSERT_TRUE(o->OptionsPanelActiveSelf());
    // General: the language twice (Chinese, traditional Chinese), the sensitivities, the switches.
    Click(ButtonNamed("GeneralTab"));
    // The label showing the language sits inside the button that moves on to the next one, hence
    // the way through the parent. Two presses end at index 2.
    Click(o->localeValue->transform().parent()->gameObject().GetComponent<engine::Button>());
    Click(o->localeValue->transform().parent()->gameObject().GetComponent<engine::Button>());
    SlideTo(o->lookSensitivitySlider.get(), 0.5f);
    SlideTo(o->interactSensitivitySlider.get(), 0.25f);
    for (auto* t : {o->screenshakeToggle.get(), o->exitWarningsToggle.get(), o->invertXAxisToggle.get(),
                    o->invertYAxisToggle.get()})
        Click(t);
    // Graphics: the second size, full screen, vsync, the field of view, the frame rate.
    Click(ButtonNamed("GraphicsTab"));
    // One press moves from the first size to the second.
    Click(o->resolutionValue->transform().parent()->gameObject().GetComponent<engine::Button>());
    Click(o->displayModeToggle.get());
    Click(o->vSyncToggle.get());
    SlideTo(o->fovSlider.get(), 0.5f);
    Click(o->targetFramerateValue->transform().parent()->gameObject().GetComponent<engine::Button>());
    // Audio: the three levels.
    Click(ButtonNamed("AudioTab"));
    SlideTo(o->masterVolumeSlider.get(), 0.5f);
    SlideTo(o->musicVolumeSlider.get(), 0.25f);
    SlideTo(o->sfxVolumeSlider.get(), 0.75f);

    // Read from the slider and not assumed to be 0.5, because this exact value must come back
    // after the restart.
    const float master = o->masterVolumeSlider->value();
    EXPECT_NEAR(master, 0.5f, 0.03f);
    EXPECT_EQ(Prefs::GetInt("locale"), 2);
    // The default of -1 shows a missing key, which would otherwise read like the first index.
    EXPECT_EQ(Prefs::GetInt("resolution", -1), 1);
    EXPECT_EQ(engine::Screen::width(), 1600);
    EXPECT_TRUE(engine::Screen::fullScreen());
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 1);
    // The values after one press each: the screenshake and the exit warnings go off, the other
    // switches go on. The frame rate is an index, not a switch.
    const struct {
        const char* key;
        int value;
    } switches[] = {{"screenshake", 0}, {"exitWarnings", 0}, {"invertXAxis", 1}, {"invertYAxis", 1},
                    {"displaymode", 1}, {"vsync", 1},        {"targetframerate", 2}};
    for (const auto& s : switches) EXPECT_EQ(Prefs::GetInt(s.key, -1), s.value) << s.key;
    // The stored values are noted before the game quits, to compare with the sliders, the mixer
    // and the camera of the next start.
    const float look = Prefs::GetFloat("lookSensitivity"), hand = Prefs::GetFloat("interactSensitivity");
    const float fov = Prefs::GetFloat("fov"), music = Prefs::GetFloat("musicVolume"), sfx = Prefs::GetFloat("sfxVolume");
    EXPECT_NEAR(fov, 70.f, 1.f);
    Quit();
    // Clears the applied size, full screen and vsync, so that finding them again below proves the
    // new start applied them from storage. The list of sizes must be the same one, because the
    // stored resolution is an index into it.
    engine::Screen::Reset();
    engine::QualitySettings::Reset();
    engine::Screen::SetResolutions({{1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}});

    // The next start, in a route scene: every option holds before anything is touched.
    Start(Scenes::kSuburbsDayScene);
    // The panel is not opened from here on, so the values below were applied by the start of the
    // scene and not by showing the options.
    o = Options();
    ASSERT_NE(o, nullptr) << "the pause menu holds the options";
    float db = 0.f;
    ASSERT_TRUE(o->audioMixer->GetFloat("masterVolume", db));
    // The mixer holds decibels while the slider holds a linear value: 20 * log10(0.5) is about
    // -6.02 dB, and 0.25 gives about -12.04 dB.
    EXPECT_NEAR(db, 20.f * std::log10(master), 0.01f);
    ASSERT_TRUE(o->audioMixer->GetFloat("musicVolume", db));
    EXPECT_NEAR(db, 20.f * std::log10(music), 0.01f);
    ASSERT_TRUE(o->audioMixer->GetFloat("sfxVolume", db));
    EXPECT_NEAR(db, 20.f * std::log10(sfx), 0.01f);
    EXPECT_FLOAT_EQ(o->masterVolumeSlider->value(), master);
    EXPECT_EQ(o->masterVolumeValue->text(), Menus::OptionsMenu::VolumeLabel(master));
    EXPECT_FLOAT_EQ(o->lookSensitivitySlider->value(), look);
    // The slider alone is not enough: the camera controller has to hold the same sensitivity, and
    // further down the camera the same field of view.
    EXPECT_FLOAT_EQ(o->cameraController->MouseSensitivity(), look);
    EXPECT_FLOAT_EQ(o->interactSensitivitySlider->value(), hand);
    EXPECT_FLOAT_EQ(o->fovSlider->value(), fov);
    EXPECT_FLOAT_EQ(o->cameraController->regularVirtualCamera->lens.fieldOfView, fov);
    EXPECT_FALSE(o->screenshakeToggle->isOn());
    EXPECT_FALSE(o->exitWarningsToggle->isOn());
    EXPECT_TRUE(o->invertXAxisToggle->isOn());
    EXPECT_TRUE(o->invertYAxisToggle->isOn());
    EXPECT_TRUE(o->displayModeToggle->isOn());
    EXPECT_TRUE(o->vSyncToggle->isOn());
    EXPECT_EQ(o->CurrentTargetFramerate(), 2);
    EXPECT_EQ(engine::Screen::width(), 1600);
    EXPECT_TRUE(engine::Screen::fullScreen());
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 1);
    // The language is checked after two frames, unlike the options above, which hold right after
    // the start.
    Step();
    Step();
    EXPECT_EQ(engine::LocalizationSettings::Instance().selectedLocaleIndex(), 2);
}

TEST_F(MenusTest, AStoredHalfVolumeStartsTheMixerAtMinusSixDbAndTheSliderMovesByItsStep) {
    Prefs::SetFloat("masterVolume", 0.5f);
    Start();
    Menus::OptionsMenu* o = Options();
    float db = 0.f;
    ASSERT_TRUE(o->audioMixer->GetFloat("masterVolume", db));
    EXPECT_NEAR(db, -6.02f, 0.01f);
    EXPECT_FLOAT_EQ(o->masterVolumeSlider->value(), 0.5f);
    EXPECT_EQ(o->masterVolumeValue->text(), "50");
    EXPECT_EQ(Menus::OptionsMenu::VolumeLabel(1.f), "100");
    // 0.0001 is 0.01 percent, shown as 0. On the mixer's scale it is -80 dB, whereas a true 0
    // would have no finite value in decibels.
    EXPECT_EQ(Menus::OptionsMenu::VolumeLabel(0.0001f), "0");

    // By keys only: options, the audio tab, down to the master level, into its edit mode, right.
    Tap(SDL_SCANCODE_DOWN);
    // The first press selects the play button, so it takes the second to reach the options.
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(o->OptionsPanelActiveSelf());
    Tap(SDL_SCANCODE_DOWN);  // selects the first tab
    // From the first tab, three steps to the right reach the audio tab; Return then opens it.
    for (int i = 0; i < 3; ++i) Tap(SDL_SCANCODE_RIGHT);
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(o->audioSectionPanel->activeSelf());
    Tap(SDL_SCANCODE_DOWN);
    ASSERT_EQ(Selected(), &o->masterVolumeSlider->gameObject());
    // Return on a slider starts editing it. From then on the right arrow changes the value instead
    // of moving the selection.
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_RIGHT);
    // One step is 0.05, so 0.5 becomes 0.55, and it is stored at once without closing the menu.
    EXPECT_NEAR(o->masterVolumeSlider->value(), 0.55f, 0.001f);
    EXPECT_NEAR(Prefs::GetFloat("masterVolume"), 0.55f, 0.001f);
    // Ends the editing without closing the options: the arrows move the selection again, and the
    // third press reaches the back button.
    Tap(SDL_SCANCODE_ESCAPE);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->name(), "BackButton");
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(o->OptionsPanelActiveSelf());
    EXPECT_TRUE(Menu()->mainMenuPanel->activeSelf());
}

TEST_F(MenusTest, AStoredResolutionOutsideTheListChangesNothing) {
    struct Case {
        std::vector<engine::Resolution> supported;
        int stored;
        // The number of sizes the menu offers, which is smaller than the number supported when a
        // size occurs with several refresh rates.
        std::size_t listed;
        int width;
    };
    // Index 99 lies beyond the three sizes, so the width stays at 1280. In the second case the two
    // entries of 1280 by 720 merge into one, so index 1 means 1920 by 1080; counted in the
    // unmerged list it would be 1280 wide.
    const Case cases[] = {
        {{{1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}}, 99, 3, 1280},
        {{{1280, 720, 60}, {1280, 720, 30}, {1920, 1080, 60}}, 1, 2, 1920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::Screen::SetResolutions(c.supported);
        // Stored before the start, as the menu reads the index when it starts.
        Prefs::SetInt("resolution", c.stored);
        Start();
        Menus::OptionsMenu* o = Options();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->resolutions.size(), c.listed) << "one entry a size";
        EXPECT_EQ(engine::Screen::width(), c.width);
        EXPECT_EQ(Prefs::GetInt("resolution"), c.stored) << "nothing is written back";
        Quit();
        engine::Screen::Reset();
    }
}

TEST_F(MenusTest, ARebindingSurvivesARestartAndTheResetRemovesIt) {
    // Reads the key in force from the action asset, not from the menu, so it shows what the game
    // would react to. The effective path includes a rebinding. The first binding in the keyboard
    // group is used, and without one the result is empty.
    auto fightKey = [] {
        auto* action = engine::InputActionAsset::Load("controls")->FindAction("Player/Fight");
        for (const auto& b : action->bindings())
            if (b.InGroup("Keyboard&Mouse")) return b.effectivePath();
        return std::string();
    };
    Start();
    ASSERT_EQ(fightKey(), "<Keyboard>/f");
    Click(ButtonNamed("OptionsButton"));
    Click(ButtonNamed("ControlsTab"));
    // The rows share one type, so the right one is found by the action it rebinds.
    Scenes::RebindKeyButton* row = nullptr;
    for (auto* r : engine::FindObjectsOfType<Scenes::RebindKeyButton>())
        if (r->actionPath == "Player/Fight") row = r;
    ASSERT_NE(row, nullptr);
    Click(row);
    // After the click the row waits for a key, and the next key pressed becomes the binding.
    ASSERT_TRUE(row->waiting());
    Tap(SDL_SCANCODE_K);
    EXPECT_FALSE(row->waiting());
    EXPECT_EQ(fightKey(), "<Keyboard>/k");
    EXPECT_EQ(row->keyLabel->text(), "K");
    Quit();

    Start();
    // Checked before the options are opened: the start alone must bring the rebinding back.
    EXPECT_EQ(fightKey(), "<Keyboard>/k") << "kept across a restart";
    // The old row went with the old world. The search includes inactive objects this time, because
    // the panel is still closed.
    row = nullptr;
    for (auto* r : engine::FindObjectsOfType<Scenes::RebindKeyButton>(true))
        if (r->actionPath == "Player/Fight") row = r;
    ASSERT_NE(row, nullptr);
    Click(ButtonNamed("OptionsButton"));
    Click(ButtonNamed("ControlsTab"));
    // The reset lies below the list's window: the keys walk down to it and the list follows.
    engine::Button* reset = ButtonNamed("ResetKeys");
    ASSERT_NE(reset, nullptr);
    EXPECT_FALSE(InputPlayer::TakesClickAt(reset->gameObject(), *InputPlayer::DrawnCentre(reset->gameObject())))
        << "out of the list's window at first";
    // At most twelve presses, so a selection that does not reach the button ends in a failure and
    // not in an endless loop.
    for (int i = 0; i < 12 && Selected() != &reset->gameObject(); ++i) Tap(SDL_SCANCODE_DOWN);
    ASSERT_EQ(Selected(), &reset->gameObject());
    EXPECT_TRUE(InputPlayer::TakesClickAt(reset->gameObject(), *InputPlayer::DrawnCentre(reset->gameObject())))
        << "scrolled into view";
    Tap(SDL_SCANCODE_RETURN);
    // Both the action and the row's label must return to the default, which shows that the reset
    // also refreshes the open menu.
    EXPECT_EQ(fightKey(), "<Keyboard>/f");
    EXPECT_EQ(row->keyLabel->text(), "F");
    Quit();
    Start();
    EXPECT_EQ(fightKey(), "<Keyboard>/f") << "the reset is kept too";
}

TEST_F(MenusTest, JapaneseTextGetsTheCjkFontAndEnglishTheFullOne) {
    Prefs::SetInt("locale", 3);  // ja
    Start();
    Step();
    Step();
    // The same label is kept through the whole test, as the language changes without loading the
    // scene again.
    auto* caption = ButtonNamed("PlayButton")->transform().Find("Caption")->gameObject().GetComponent<engine::Label>();
    ASSERT_EQ(engine::LocalizationSettings::Instance().selectedLocale()->code, "ja");
    EXPECT_EQ(caption->font, "WenQuanYiMicroHei");
    EXPECT_EQ(caption->text(), "プレイ");
    Click(ButtonNamed("OptionsButton"));
    Click(ButtonNamed("GeneralTab"));
    auto* language = Options()->localeValue->transform().parent()->gameObject().GetComponent<engine::Button>();
    // From ja, the first press gives ko, and the second comes round to en.
    Click(language);  // ko
    Click(language);  // en
    Step();
    ASSERT_EQ(engine::LocalizationSettings::Instance().selectedLocale()->code, "en");
    EXPECT_EQ(caption->font, "");
    Click(ButtonNamed("BackButton"));
    EXPECT_TRUE(Menu()->mainMenuPanel->activeSelf());
    EXPECT_FALSE(Options()->OptionsPanelActiveSelf());
    EXPECT_EQ(caption->text(), "Play");
}

// --- The pause menu --------------------------------------------------------------------------

struct PauseMenuTest : MenusTest {
    std::filesystem::path SaveFile() const { return engine::DataPath::Get() / "progress.save"; }
    // Waits for the background writer first. Without that, a save still being written would look
    // like no save.
    bool Saved() {
        engine::BackgroundWriter::Drain();
        return std::filesystem::exists(SaveFile());
    }
    // Includes inactive objects, so the menu is found whether or not it is shown.
    Menus::PauseMenu* Pause() { return engine::FindObjectOfType<Menus::PauseMenu>(true); }
};

TEST_F(PauseMenuTest, OnlyThePauseWithItsPanelSaves) {
    Start(Scenes::kSuburbsDayScene);
    Menus::PauseMenu* pause = Pause();
    ASSERT_NE(pause, nullptr);
    for (int i = 0; i < 10; ++i) Step();
    // Removes a save that the start may have made, so that finding the file later proves a save
    // since this point. A file that is not there is no error.
    std::filesystem::remove(SaveFile());
    // The silent pause of a new rule's announcement, which comes at a stop as the bus drives.
    ASSERT_TRUE(RunUntil([] { return Menus::PauseMenu::IsPaused; }, 300.0)) << "a new rule was announced";
    // Paused with the panel hidden: this is what sets the silent pause apart from the one the
    // player asks for.
    EXPECT_FALSE(pause->pausePanel->activeSelf());
    EXPECT_FALSE(Saved()) << "the silent pause does not save";
    // Closed with its button (it takes no press for its first moment), the game goes on.
    auto* rules = engine::FindObjectOfType<SuddenRules::SuddenRulesManager>();
    ASSERT_NE(rules, nullptr);
    engine::GameObject* announcement = rules->applySuddenRulePanel.get();
    ASSERT_TRUE(announcement && announcement->activeInHierarchy());
    // The announcement refuses presses at first. The wait works although the game is paused,
    // because RunUntil measures unscaled time.
    ASSERT_TRUE(RunUntil([&] { return rules->CanClosePanel(); }, 10.0));
    Click(announcement->GetComponentInChildren<engine::Button>());
    // The pause has to be over before Escape is pressed, so that the key opens a new pause.
    ASSERT_TRUE(RunUntil([] { return !Menus::PauseMenu::IsPaused; }, 5.0));
    Step();

    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(Menus::PauseMenu::IsPaused);
    EXPECT_EQ(engine::Time::timeScale, 0.f);
    EXPECT_TRUE(pause->pausePanel->activeSelf());
    EXPECT_TRUE(Saved()) << "the pause with its panel saves";
    Click(ButtonNamed("ResumeButton"));
    EXPECT_FALSE(Menus::PauseMenu::IsPaused);
    EXPECT_EQ(engine::Time::timeScale, 1.f);
}

TEST_F(PauseMenuTest, PauseThenHubLandsInTheHubUnpaused) {
    Start(Scenes::kSuburbsDayScene);
    for (int i = 0; i < 10; ++i) Step();
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Menus::PauseMenu::IsPaused);
    input->Click(ButtonNamed("HubButton")->gameObject());
    Play();
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() != Scenes::kSuburbsDayScene; }, 3.0));
    EXPECT_EQ(ActiveScene(), Scenes::kHubScene);
    // The paused flag and the time scale are static and outlive the scene. Left as they were, they
    // would leave the hub standing still.
    EXPECT_FALSE(Menus::PauseMenu::IsPaused);
    EXPECT_EQ(engine::Time::timeScale, 1.f);
}

TEST_F(PauseMenuTest, TheEffectsLevelChangedWhilePausedMovesOnlyItsLabelAndItsValue) {
    Start(Scenes::kSuburbsDayScene);
    for (int i = 0; i < 10; ++i) Step();
    Tap(SDL_SCANCODE_ESCAPE);
    Click(ButtonNamed("OptionsButton"));
    Menus::OptionsMenu* o = Options();
    ASSERT_TRUE(o->OptionsPanelActiveSelf());
    Click(ButtonNamed("AudioTab"));
    // The mixer's level before the slider moves, to show that the change does not reach it during
    // the pause.
    float before = 0.f;
    ASSERT_TRUE(o->audioMixer->GetFloat("sfxVolume", before));
    SlideTo(o->sfxVolumeSlider.get(), 0.25f);
    float after = 0.f;
    ASSERT_TRUE(o->audioMixer->GetFloat("sfxVolume", after));
    EXPECT_FLOAT_EQ(after, before);
    // The new value is stored even though the mixer does not follow yet.
    EXPECT_NEAR(Prefs::GetFloat("sfxVolume"), o->sfxVolumeSlider->value(), 1e-6f);
    EXPECT_EQ(o->sfxVolumeValue->text(), Menus::OptionsMenu::VolumeLabel(o->sfxVolumeSlider->value()));
    // Back in the pause panel, the sound switch mutes the effects and shows so.
    Click(ButtonNamed("BackButton"));
    auto* audio = engine::FindObjectOfType<Menus::AudioSettingsUI>();
    ASSERT_NE(audio, nullptr);
    Click(ButtonNamed("SoundButton"));
    // The switch and its two images are checked separately, since the images could show the
    // opposite of the state.
    EXPECT_FALSE(audio->IsSoundOn());
    EXPECT_TRUE(audio->soundOffImage->activeSelf());
    EXPECT_FALSE(audio->soundOnImage->activeSelf());
}

// The sound service lives for the run (the boot makes it before the first scene): each scene's
// switches show what it is muted to.
TEST_F(PauseMenuTest, TheMusicSwitchShowsTheMuteTheSoundServiceKeepsAcrossScenes) {
    Start(Scenes::kSuburbsDayScene);
    // Kept as a plain pointer to compare after the restart, when the same object must still be the
    // instance.
    Utils::soundController* sound = Utils::soundController::Instance.get();
    ASSERT_NE(sound, nullptr) << "the boot made the sound service";
    ASSERT_NE(sound->backGround.get(), nullptr);
    Step();
    Tap(SDL_SCANCODE_ESCAPE);
    auto* audio = engine::FindObjectOfType<Menus::AudioSettingsUI>();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->musicOnImage->activeSelf());
    Click(ButtonNamed("MusicButton"));
    EXPECT_TRUE(sound->backGround->mute);
    EXPECT_TRUE(audio->musicOffImage->activeSelf());

    // Restart: a new scene, a new panel, the same service.
    const engine::Ref<Menus::AudioSettingsUI> before(audio);
    // Becomes empty when the old panel is destroyed. The restart loads the same scene index, so
    // the active scene's number could not show that anything was loaded.
    input->Click(ButtonNamed("RestartButton")->gameObject());
    Play();
    ASSERT_TRUE(RunUntil([&] { return !before.get(); }, 3.0)) << "the scene was loaded again";
    for (int i = 0; i < 10; ++i) Step();
    ASSERT_EQ(Utils::soundController::Instance.get(), sound);
    Tap(SDL_SCANCODE_ESCAPE);
    audio = engine::FindObjectOfType<Menus::AudioSettingsUI>();
    ASSERT_NE(audio, nullptr);
    // Nothing has been pressed in the new panel yet, so it must have taken this state from the
    // sound service.
    EXPECT_FALSE(audio->IsMusicOn());
    EXPECT_TRUE(audio->musicOffImage->activeSelf());
    EXPECT_FALSE(audio->musicOnImage->activeSelf());
    // Muting the music leaves the effects on: the two switches are separate.
    EXPECT_TRUE(audio->IsSoundOn());
    Click(ButtonNamed("MusicButton"));
    EXPECT_FALSE(sound->backGround->mute) << "one press resumes the music";
    EXPECT_TRUE(audio->musicOnImage->activeSelf());
    // The service outlives scene loads, so the test removes it itself, and the step gives the
    // destruction a frame to take effect.
    engine::Destroy(&sound->gameObject());
    Step();
}

}  // namespace
