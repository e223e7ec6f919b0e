/*
 * Holds the program's state in static members and passes focus, pause and quit notices on to the
 * current world, if there is one. Setters that notify store the new state first, so a component
 * that asks during its notice reads the new value.
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// Sends no notices, even when focus or pause changes here.
void Application::Reset() {
    focused_ = true;
    paused_ = false;
    quitRequested_ = false;
    quitNotified_ = false;
    exitCode_ = 0;
    openedURLs_.clear();
    identifier_ = "com.busfare.game";
    version_ = "1.0";
    platform_ = RuntimePlatform::LinuxPlayer;
    runInBackground_ = true;
    reachability_ = NetworkReachability::NotReachable;
}

void Application::SetFocus(bool focus) {
    if (focus == focused_) return;
    focused_ = focus;
    if (World* w = World::TryCurrent()) w->SendApplicationFocus(focus);
}

void Application::SetPaused(bool pause) {
    if (pause == paused_) return;
    paused_ = pause;
    if (World* w = World::TryCurrent()) w->SendApplicationPause(pause);
}

void Application::EnterBackground() {
    SetFocus(false);
    SetPaused(true);
}

void Application::ReturnToForeground() {
    SetPaused(false);
    SetFocus(true);
}

void Application::Quit(int code) {
    // The first request wins; a later exit code is dropped.
    if (quitRequested_) return;
    quitRequested_ = true;
    exitCode_ = code;
    Debug::Log("Application quit requested");
}

void Application::NotifyQuit() {
    if (quitNotified_) return;
    // Set even when no world is there to hear it, so a world created afterwards gets no quit
    // notice until Reset.
    quitNotified_ = true;
    if (World* w = World::TryCurrent()) w->SendApplicationQuit();
}

bool Application::isPlaying() { return World::TryCurrent() != nullptr; }

void Application::OpenURL(std::string_view url) {
    openedURLs_.emplace_back(url);
    Debug::Log("Application.OpenURL: " + std::string(url));
}

int Application::targetFrameRate() { return Time::targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Time::targetFrameRate = fps; }

}  // namespace engine
