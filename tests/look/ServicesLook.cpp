// Looks at the services layer's screens in a window: the rating prompt a second after the
// Suburbs day shift is won (scene 95, four stars chosen) and the notice of notifications that
// came while the game was closed (scene 94, over the same route). Run it like the game:
//   services_look --scene 95 --frames 160 --screenshot rate.png --data-dir "$(mktemp -d)"
//   services_look --scene 94 --frames 12 --screenshot notice.png --data-dir "$(mktemp -d)"
// (the notice goes after 8 s of real time).
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/io/DataPath.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/DateTime.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/sdk/NotificationService.h"
#include "game/bus/GameEndManager.h"
#include "game/player/UIManager.h"
#include "game/scenes/RouteScene.h"
#include "game/services/RatePanel.h"

namespace {

using namespace engine;

// Ends the day shift as won, as the route's last stop does, and chooses four stars once the
// prompt is up.
struct WinTheDay : Component {
    int frame = 0;
    void Update() override {
        ++frame;
        auto* hud = Player::UIManager::instance.get();
        if (!hud) return;
        if (frame == 5)
            if (auto* end = FindObjectOfType<GameEnd::GameEndManager>()) end->EndGame(true, false);
        if (frame == 110 && hud->ratePanel)
            if (auto* p = hud->ratePanel->GetComponent<Services::ratePanel>()) p->SelectStar(3);
    }
};

// Two notifications whose time came an hour and a day ago, in the data folder's schedule.
void ScheduleWhileClosed(const std::filesystem::path& folder) {
    const DateTime now = DateTime::Now();
    auto entry = [](const char* id, DateTime at, const char* title, const char* text) {
        return std::string("{\"intentData\":\"") + id + "\",\"fireTicks\":" + std::to_string(at.ticks()) +
               ",\"title\":\"" + title + "\",\"text\":\"" + text +
               "\",\"channel\":\"default_channel\",\"smallIcon\":\"smallicon\",\"largeIcon\":\"largeicon\"}";
    };
    const std::string doc =
        "{\"scheduled\":[" +
        entry("d1", now.AddDays(-1), "Tickets, please!", "Fare dodgers are riding for free while you are away.") + "," +
        entry("d1-1", now.AddHours(-1), "Passengers are waiting",
              "A crowd has gathered at the first stop. Come and sell them their tickets.") +
        "]}";
    ScopedDataFolder::WriteFile(folder / sdk::NotificationService::kFileName, doc);
}

}  // namespace

int main(int argc, char** argv) {
    busfare::Options opt;
    std::string error;
    if (!busfare::ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "services_look: %s\n", error.c_str());
        return 2;
    }
    SceneManager::Register(95, "RatingPrompt", [] {
        Scenes::BuildRouteScene(Scenes::kSuburbsDayLayout);
        BuildScope scope;
        Make("WinTheDay").With<WinTheDay>();
    });
    SceneManager::Register(94, "NotificationNotice", [] { Scenes::BuildRouteScene(Scenes::kSuburbsDayLayout); });
    if (opt.scene == 94) {
        if (!opt.dataDir.empty()) DataPath::Set(opt.dataDir);
        ScheduleWhileClosed(DataPath::Get());
    }
    return busfare::Run(opt);
}
