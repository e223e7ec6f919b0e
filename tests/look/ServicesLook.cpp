// Looks at the services layer's screens in a window: the rating prompt over a Suburbs day
// (scene 95, four stars chosen) and the notice of notifications that came while the game was
// closed (scene 94, over the same route). Run it like the game:
//   services_look --scene 95 --frames 120 --screenshot rate.png --data-dir "$(mktemp -d)"
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/io/DataPath.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/DateTime.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/sdk/NotificationService.h"
#include "game/player/UIManager.h"
#include "game/scenes/RouteScene.h"
#include "game/services/RatePanel.h"

namespace {

using namespace engine;

// Opens the rating prompt on its first frame and chooses four stars a little later.
struct OpenThePrompt : Component {
    int frame = 0;
    void Update() override {
        ++frame;
        auto* hud = Player::UIManager::instance.get();
        if (!hud) return;
        if (frame == 5) hud->OpenRatePanel();
        if (frame == 40 && hud->ratePanel)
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
        Make("OpenThePrompt").With<OpenThePrompt>();
    });
    SceneManager::Register(94, "NotificationNotice", [] { Scenes::BuildRouteScene(Scenes::kSuburbsDayLayout); });
    if (opt.scene == 94) {
        if (!opt.dataDir.empty()) DataPath::Set(opt.dataDir);
        ScheduleWhileClosed(DataPath::Get());
    }
    return busfare::Run(opt);
}
