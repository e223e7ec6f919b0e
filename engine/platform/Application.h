#pragma once
// The running program as the game sees it: focus and pause changes (delivered to every active
// component of the world, in creation order), the quit request, opened links, the package
// identity and version, the frame-rate target and network reachability.
//
// Losing the foreground always gives focus-lost then paused; coming back gives un-paused then
// focus-gained. A change to the state it is already in sends nothing.

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PlatformTypes.h"

namespace engine {

class Application {
public:
    /// Back to the start-up state (tests).
    static void Reset();

    // Focus and pause.
    static bool isFocused() { return focused_; }
    static bool isPaused() { return paused_; }
    /// Sets the focus; on a change every component gets OnApplicationFocus(focus).
    static void SetFocus(bool focus);
    /// Sets the pause; on a change every component gets OnApplicationPause(pause).
    static void SetPaused(bool pause);
    /// The program goes to the background: focus lost, then paused.
    static void EnterBackground();
    /// The program comes back: un-paused, then focus gained.
    static void ReturnToForeground();

    // Quitting.
    /// Asks the program to end after this frame (the main loop reads quitRequested()).
    static void Quit(int exitCode = 0);
    static bool quitRequested() { return quitRequested_; }
    static int exitCode() { return exitCode_; }
    /// Sends OnApplicationQuit to every component, once per run; the main loop calls it on the
    /// way out.
    static void NotifyQuit();

    /// True while a world runs.
    static bool isPlaying();

    /// Records and logs the address; nothing is launched.
    static void OpenURL(std::string_view url);
    static const std::vector<std::string>& openedURLs() { return openedURLs_; }

    // Settings.
    /// The package identifier ("com.example.game"), used in store links.
    static const std::string& identifier() { return identifier_; }
    static void SetIdentifier(std::string id) { identifier_ = std::move(id); }
    static const std::string& version() { return version_; }
    static void SetVersion(std::string v) { version_ = std::move(v); }
    static RuntimePlatform platform() { return platform_; }
    static void SetPlatform(RuntimePlatform p) { platform_ = p; }
    static bool isMobilePlatform() {
        return platform_ == RuntimePlatform::Android || platform_ == RuntimePlatform::IPhonePlayer;
    }
    /// Keep running while not focused.
    static bool runInBackground() { return runInBackground_; }
    static void SetRunInBackground(bool on) { runInBackground_ = on; }

    /// Frames per second the main loop aims at (-1: as fast as the display allows); the same
    /// value as Time::targetFrameRate.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    /// How the internet can be reached; a setting here, NotReachable unless set.
    static NetworkReachability internetReachability() { return reachability_; }
    static void SetInternetReachability(NetworkReachability r) { reachability_ = r; }

private:
    static inline bool focused_ = true;
    static inline bool paused_ = false;
    static inline bool quitRequested_ = false;
    static inline bool quitNotified_ = false;
    static inline int exitCode_ = 0;
    static inline std::vector<std::string> openedURLs_;
    static inline std::string identifier_ = "com.busfare.game";
    static inline std::string version_ = "1.0";
    static inline RuntimePlatform platform_ = RuntimePlatform::LinuxPlayer;
    static inline bool runInBackground_ = true;
    static inline NetworkReachability reachability_ = NetworkReachability::NotReachable;
};

}  // namespace engine
