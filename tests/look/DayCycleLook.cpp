// A look at the day cycle's panels in a window (not a test: run it under a display and view the
// shots): the change-shift panel, the day report of a won day, the upgrade shop, the more-money
// offer, the lost-shift panel caught and angry, and the report of a lost day.
//
//   day_cycle_look --size 1280x720 --locale en --out /tmp/shots/day
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/platform/Screen.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Window.h"
#include "game/bus/AssessmentManager.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/GameManager.h"
#include "game/hub/GameEndMenu.h"
#include "game/player/UIManager.h"
#include "game/scenes/GameContent.h"

namespace {

using namespace engine;

constexpr float kDt = 1.f / 60.f;

bool ParseSize(const std::string& s, int& w, int& h) { return std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0; }

}  // namespace

int main(int argc, char** argv) {
    int w = 1280, h = 720;
    std::string locale = "en", out = "day";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--size" && ParseSize(v, w, h)) continue;
        if (k == "--locale") locale = v;
        else if (k == "--out") out = v;
        else {
            std::fprintf(stderr, "day_cycle_look: unknown option %s\n", k.c_str());
            return 2;
        }
    }
    WindowOptions wo;
    wo.title = "busfare: day cycle look";
    wo.width = w;
    wo.height = h;
    std::string error;
    auto window = Window::Open(wo, error);
    if (!window) {
        std::fprintf(stderr, "day_cycle_look: %s\n", error.c_str());
        return 1;
    }
    ScopedDataFolder data;
    int code = 0;
    {
        World world;
        Random::InitState(7);
        Screen::ReportSize(w, h);
        if (!LocalizationSettings::Instance().SelectLocale(locale))
            std::fprintf(stderr, "day_cycle_look: no locale %s\n", locale.c_str());
        // The scene's localization picks its locale from the stored choice.
        const auto& locales = LocalizationSettings::Instance().availableLocales();
        for (std::size_t i = 0; i < locales.size(); ++i)
            if (locales[i].code == locale) Prefs::SetInt("LocaleKey", static_cast<int>(i));
        Prefs::SetInt("hasRate", 1);
        Prefs::SetInt("firstAddMoney", 1);
        Prefs::SetInt("TotalMoney", 40);
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        world.LoadSceneNow(Scenes::kSuburbsDayScene);
        auto* gm = Frame::GameManager::instance.get();
        auto* hud = Player::UIManager::instance.get();
        auto* end = world.FindObjectOfType<GameEnd::GameEndManager>();
        auto* menu = world.FindObjectOfType<Menus::GameEndMenu>();
        auto* grading = world.FindObjectOfType<Routes::Assessment::AssessmentManager>();
        if (!gm || !hud || !end || !menu) {
            std::fprintf(stderr, "day_cycle_look: the scene has no day cycle\n");
            return 1;
        }
        auto& renderer = world.GetSystem<GLRenderer>();
        if (!renderer.AttachOffscreen({w, h})) {
            std::fprintf(stderr, "day_cycle_look: no renderer\n");
            return 1;
        }
        auto step = [&](int frames) {
            world.StepFrames(frames, kDt);
        };
        auto shot = [&](const char* name) {
            if (!renderer.CaptureNow(out + "-" + name + ".png")) code = 1;
        };
        // Past the start-shift banner; the grading card put aside for each shot.
        step(300);
        auto noGrading = [&] {
            if (grading && grading->resultsPanel) grading->resultsPanel->SetActive(false);
        };
        gm->dayMoney = 30.f;
        end->EndGame(true, false);
        noGrading();
        step(20);
        shot("changeshift");

        hud->CloseChangeShiftPanel();
        end->ChangeShift();
        step(420);
        gm->nightMoney = 25.f;
        end->EndGame(true, false);
        noGrading();
        step(20);
        shot("report");

        hud->OpenShopPanel();
        step(150);
        shot("shop");

        gm->totalMoney = 0.f;
        hud->OpenMoreMoneyPanel();
        step(10);
        shot("moremoney");
        hud->CloseMoreMoneyPanel();
        // Put aside without its closing, which would start the next day.
        hud->shopPanel->SetActive(false);

        menu->CloseGameEndPanel();
        gm->totalMoney = 250.f;
        menu->ShowCatchPanel(true);
        step(10);
        shot("lost-caught");
        menu->ShowCatchPanel(false);
        step(10);
        shot("lost-angry");
        menu->NoThanks();
        step(10);
        shot("report-lost");
        std::printf("day_cycle_look: %s done\n", out.c_str());
    }
    return code;
}
