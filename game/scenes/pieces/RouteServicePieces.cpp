/*
 * Builds the services and panels of a route scene: saving and statistics, the sudden rules, the
 * shift results and the route bar. BuildSuddenRules and BuildAssessment make their widgets first,
 * because the manager they set up afterwards copies the widget pointers from the returned struct.
 * The managers are given the context's shared sockets. The context's pause menu and game manager
 * are linked only if they exist when the builder runs, so they have to be made earlier.
 */
#include "game/scenes/pieces/RouteServicePieces.h"

#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/locale/LocalizedString.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprites.h"
#include "game/bus/AssessmentBar.h"
#include "game/bus/AssessmentManager.h"
#include "game/bus/Route.h"
#include "game/bus/Routebar.h"
#include "game/bus/StatsManager.h"
#include "game/bus/SuddenRule.h"
#include "game/bus/SuddenRulesManager.h"
#include "game/bus/rules/RuleTicketPriceChange.h"
#include "game/frame/AsyncLoader.h"
#include "game/frame/DataPersistanceManager.h"
#include "game/frame/GameManager.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StateController.h"
#include "game/scenes/kit/UiKit.h"

namespace Scenes {

using engine::AnchorPreset;
using engine::Color;
using engine::Make;
using engine::MakeUi;

namespace {

// Looks the text up once, in the language in use at that moment, and returns a plain string. The
// counter lines of BuildAssessment use it because their text is a template to be filled, not a
// caption to be shown as it is.
std::string EndScreenText(const std::string& key) {
    return engine::LocalizedString{"EndScreenStats", key}.GetLocalizedString();
}

}  // namespace

// The save service and the loader get the same save socket, and so does the pause menu below, so
// all three work through one shared object.
SavePiece BuildSaveAndStats(SceneContext& ctx) {
    SavePiece p;
    p.save = Make("DataPersistanceManager").Add<DataPersistance::DataPersistanceManager>(
        [&](DataPersistance::DataPersistanceManager& m) {
            m.dataPersistanceManagerSocket = ctx.dataPersistanceManagerSocket;
            m.fileName = kSaveFileName;
            m.useEncryption = kSaveEncrypted;
        });
    p.stats = Make("StatsManager").Add<Stats::StatsManager>(
        [&](Stats::StatsManager& s) { s.statsManagerSocket = ctx.statsManagerSocket; });
    p.loader = Make("AsyncLoader").Add<Utils::AsyncLoader>(
        [&](Utils::AsyncLoader& l) { l.dataPersistanceManagerSocket = ctx.dataPersistanceManagerSocket; });
    // The pause menu is optional. It must already be in the context here, as nothing in this
    // builder links one that is made later.
    if (Menus::PauseMenu* pause = ctx.pauseMenu.get()) {
        pause->dataPersistanceManagerSocket = ctx.dataPersistanceManagerSocket;
        pause->asyncLoader = p.loader;
    }
    return p;
}

// The list is a local static: it is built on the first call and lives until the program ends, so
// the returned reference stays valid. BuildSuddenRules also uses it as its default argument.
const std::vector<std::string>& RouteRuleOptions() {
    static const std::vector<std::string> options = {
        "rules/no_beer",           "rules/no_speakers",          "rules/no_guitars",
        "rules/no_chicken",        "rules/no_pickle_jars",       "rules/no_sunscreens",
        "rules/no_tridents",       "rules/no_corn_buckets",      "rules/no_mouthwash",
        "rules/no_tube_borsch",    "rules/no_teleport_remotes",  "rules/no_boys",
        "rules/no_girls",          "rules/no_grandpas",          "rules/no_grandmas",
        "rules/more_sandy",        "rules/more_stinky",          "rules/more_wet",
        "rules/bus_shake_frequency", "rules/bus_shake_intensity", "rules/bus_window_break_frequency",
        "rules/weaker_gravity",    "rules/ticket_price_change",  "rules/door_break",
    };
    return options;
}

// Builds the icon row, the violators' counter and the announcement panel, then the manager that
// holds them all. The options are asset paths; a shorter list limits which rules the manager can
// be offered.
SuddenRulesPiece BuildSuddenRules(SceneContext& ctx, Frame::StateController* states,
                                  const std::vector<std::string>& options) {
    SuddenRulesPiece p;
    constexpr int kIconSlots = 6;
    for (const char* sprite : {"RuleBan", "RuleMore", "RuleGravity", "RulePrice", "RuleDoor"})
        engine::Sprites::Register(sprite, {48.f, 48.f});

    // The icons of the rules in force, under the money on the right.
    auto row = MakeUi("SuddenRulesIcons", ctx.hudRoot).Rect({1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}, {-24.f, -196.f},
                                                            {kIconSlots * 64.f, 80.f});
    for (int i = 0; i < kIconSlots; ++i) {
        // Slots run from right to left: slot 0 touches the row's right edge and slot 5 starts 320
        // units further left. A slot is 56 wide in a step of 64, which leaves a gap of 8.
        auto slot = MakeUi("RuleIcon " + std::to_string(i), row.go())
                        .Rect({1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}, {-64.f * static_cast<float>(i), 0.f}, {56.f, 56.f});
        engine::Image* icon = slot.AddImage(Color::white());
        // The number hangs below its slot, since its pivot is its top edge and its anchor the
        // slot's bottom edge. The slot's 56 and the number's 24 add up to the row height of 80.
        engine::Label* number = MakeUi("Number", slot.go())
                                    .Rect({0.f, 0.f}, {1.f, 0.f}, {0.5f, 1.f}, {0.f, 0.f}, {0.f, 24.f})
                                    .AddLabel("", 20.f, engine::TextAnchor::MiddleCenter);
        // The number and its slot are switched off separately, so showing a slot does not yet show
        // its number; a rule without a number needs only the slot.
        number->gameObject().SetActive(false);
        slot.go()->SetActive(false);
        p.icons.push_back(icon);
        p.iconNumbers.push_back(number);
    }
    auto violators = MakeUi("RuleBreakersAboard", ctx.hudRoot)
                         .Rect({1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}, {-24.f, -280.f}, {360.f, 36.f});
    // The caption takes the left 82 percent of the 360 units and is aligned right, the amount
    // takes the rest and is aligned left, so the two stay side by side whatever the length of the
    // translated caption.
    auto caption = MakeUi("Caption", violators.go()).Rect({0.f, 0.f}, {0.82f, 1.f}, {0.f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
    LocalizedLabel(caption, {"SuddenRules", "RuleBreakersAboard"},
                   {.size = 22.f, .anchor = engine::TextAnchor::MiddleRight});
    p.violatorsAmount = MakeUi("Amount", violators.go())
                            .Rect({0.82f, 0.f}, {1.f, 1.f}, {0.f, 0.5f}, {8.f, 0.f}, {0.f, 0.f})
                            .AddLabel("0", 26.f, engine::TextAnchor::MiddleLeft);
    p.violatorsLabel = violators.go();
    p.violatorsLabel->SetActive(false);

    // The announcement in the middle of the view; it holds the game paused until closed.
    PanelLook look;
    look.title.color = Color(0.75f, 0.2f, 0.12f, 1.f);
    const Color ink(0.15f, 0.13f, 0.12f, 1.f);
    // BuildPanel gets this as a callback to fill its card. It writes into p by reference, and the
    // manager's setup below reads p.picture and p.description, so it must have run by then.
    auto announcement = [&](engine::GameObject* card) {
        p.picture = MakeUi("Picture", card).Anchor(AnchorPreset::Top, {0.f, -66.f}, {72.f, 72.f}).AddImage(Color::white());
        // The negative sizes are taken off the card's own size, so the text leaves 20 units free
        // on each side. With the shift of -10 the 190 units of height split into 105 above and 85
        // below.
        p.description = MakeUi("Description", card)
                            .Rect({0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, -10.f}, {-40.f, -190.f})
                            .AddLabel("", 24.f, engine::TextAnchor::MiddleCenter);
        p.description->color = ink;
        FollowLocale(p.description);
    };
    Panel panel = BuildPanel(ctx.hudRoot, "SuddenRulePanel", {"SuddenRules", "NewRuleTitle"},
                             {"SuddenRules", "NewRuleClose"}, announcement, look);
    p.closeButton = panel.close;
    p.panel = panel.root;
    p.panel->SetActive(false);

    p.manager = Make("SuddenRulesManager").Add<SuddenRules::SuddenRulesManager>([&](SuddenRules::SuddenRulesManager& m) {
        m.suddenRulesManagerSocket = ctx.suddenRulesManagerSocket;
        m.passengersManagerSocket = ctx.passengersManagerSocket;
        m.stateController = states;
        // The ticket price rule gets a field of its own besides its possible place in the options.
        // The cast gives null if the asset is missing or of another type.
        m.ruleTicketPriceChange = std::dynamic_pointer_cast<SuddenRules::Rules::RuleTicketPriceChange>(
            SuddenRules::SuddenRule::Load("rules/ticket_price_change"));
        // A path that loads nothing is skipped, so suddenRulesOptions can be shorter than the
        // given list and its indexes need not match it. The order is kept.
        for (const std::string& path : options)
            if (auto rule = SuddenRules::SuddenRule::Load(path)) m.suddenRulesOptions.push_back(rule);
        m.applySuddenRulePanel = p.panel;
        m.suddenRuleDescriptionTMP = p.description;
        m.suddenRuleImage = p.picture;
        m.pauseMenu = ctx.pauseMenu;
        m.suddenRulePanelNoInputTime = 1.f;
        // Icons and numbers are copied in slot order into two parallel lists, so one index means
        // the same slot in both.
        for (auto* icon : p.icons) m.suddenRulesIcons.emplace_back(icon);
        for (auto* number : p.iconNumbers) m.suddenRulesIconsNumberTMPs.emplace_back(number);
        m.totalRulesViolatorsLabel = p.violatorsLabel;
        m.totalRulesViolatorsAmountTMP = p.violatorsAmount;
    });
    // Connected only now because the button is made with the panel, before there is a manager to
    // call.
    p.closeButton->onClick.Add(p.manager, &SuddenRules::SuddenRulesManager::HideApplyRulePanelFromUI);
    if (auto* gm = ctx.gameManager.get()) gm->rulesManager = p.manager;
    return p;
}

// Builds the results panel with its grade bar and counter lines, then the manager that fills them.
// The panel is the same for both kinds of run; isEndless decides which of the manager's fields
// receive it and whether there is a money goal line.
AssessmentPiece BuildAssessment(SceneContext& ctx, const std::shared_ptr<const Routes::Route>& route, bool isNight,
                                bool isTutorial, bool isEndless) {
    AssessmentPiece p;
    PanelLook look;
    look.cover = Color(0.f, 0.f, 0.f, 0.6f);
    look.cardSize = {640.f, 520.f};
    look.titleTop = 12.f;
    look.titleHeight = 48.f;
    look.title.size = 36.f;
    look.closeName = "ProceedButton";
    look.closeSize = {220.f, 54.f};
    look.closeCaption.text.size = 28.f;
    auto results = [&](engine::GameObject* card) {
        // The bar: a dark track, the green fill the slider stretches, the grade letter at its end.
        auto barB = MakeUi("AssessmentBar", card).Anchor(AnchorPreset::Top, {-30.f, -78.f}, {480.f, 30.f});
        barB.AddImage(Color(0.15f, 0.15f, 0.17f, 1.f));
        // The fill is 6 units lower than its track, which shows as a dark border of 3 above and
        // below. Its pivot is on the left edge.
        auto fill = MakeUi("Fill", barB.go()).Rect({0.f, 0.f}, {1.f, 1.f}, {0.f, 0.5f}, {0.f, 0.f}, {0.f, -6.f});
        fill.AddImage(Color(0.3f, 0.75f, 0.35f, 1.f));
        auto* slider = MakeUi("Slider", barB.go()).Fill().Add<engine::Slider>();
        slider->fillRect = fill.rect();
        slider->SetMinValue(0.f);
        slider->SetMaxValue(1.f);
        // The markers get a full-size layer of their own, and the bar measures by this one. The
        // fill cannot serve for that, as the slider changes its width.
        auto markers = MakeUi("Markers", barB.go()).Fill();
        p.bar = barB.Add<Routes::Assessment::AssessmentBar>();
        p.bar->puttablesManagerSocket = ctx.puttablesManagerSocket;
        p.bar->assessmentSlider = slider;
        p.bar->assessmentAnimationDuration = 1.2f;
        p.bar->isFinalBar = true;
        p.bar->fillRectTransform = markers.rect();
        // F and S have no marker, though both have a sprite below. All five markers start at the
        // bar's left edge and are handed to the bar by letter, so that it can place them.
        for (char note : {'E', 'D', 'C', 'B', 'A'}) {
            auto marker = MakeUi(std::string("Threshold ") + note, markers.go())
                              .Rect({0.f, 0.f}, {0.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {3.f, 10.f});
            marker.AddImage(Color(0.95f, 0.95f, 0.95f, 1.f));
            MakeUi("Letter", marker.go())
                .Rect({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 1.f}, {0.f, -2.f}, {30.f, 26.f})
                .AddLabel(std::string(1, note), 20.f, engine::TextAnchor::MiddleCenter)
                ->color = Color(0.2f, 0.2f, 0.2f, 1.f);
            p.bar->thresholdRectTransforms[note] = marker.rect();
        }
        p.bar->noteImage = MakeUi("NoteImage", barB.go())
                               .Rect({1.f, 0.5f}, {1.f, 0.5f}, {0.f, 0.5f}, {16.f, 0.f}, {48.f, 48.f})
                               .AddImage(Color::white(), "NoteF");
        // Builds the sprite name from the letter, so 'A' becomes NoteA, and registers it under
        // that same name. A grade added here needs a picture with a matching name.
        for (char note : {'F', 'E', 'D', 'C', 'B', 'A', 'S'}) {
            p.bar->noteSprites[note] = std::string("Note") + note;
            engine::Sprites::Register(p.bar->noteSprites[note], {48.f, 48.f});
        }

        // The counters, one line each; each text is the template the grading fills.
        float y = -140.f;
        // Each call places one line and moves y down by 44, so a line of 40 leaves a gap of 4. The
        // order of the calls below is therefore the order on the card: the first line is at -140,
        // the sixth at -360.
        auto line = [&](const char* key) {
            engine::Label* l = MakeUi(key, card)
                                   .Rect({0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, y}, {-60.f, 40.f})
                                   .AddLabel(EndScreenText(key), 26.f, engine::TextAnchor::MiddleLeft);
            l->color = Color(0.15f, 0.15f, 0.15f, 1.f);
            y -= 44.f;
            return l;
        };
        p.served = line("LegalPassengersServed");
        p.scammers = line("ScammersKickedOut");
        p.ruleKicked = line("RulebreakersKickedOut");
        p.ruleNoticed = line("RulebreakersNoticed");
        p.fights = line("FightsWon");
        p.inspector = line("InspectorAttacksAvoided");
        // An endless run has no money goal.
        if (!isEndless) p.moneyGoal = line("MoneyGoal");
        p.card = card;
        // After six lines y is -404, which is the value for an endless run. With the money goal
        // there are seven and it is -448.
        p.nextLineY = y;
    };
    Panel panel = BuildPanel(ctx.hudRoot, "ShiftResultsPanel", {"EndScreenStats", "ShiftResults"},
                             {"EndScreenStats", "Proceed"}, results, look);
    p.proceedButton = panel.close;
    p.panel = panel.root;
    p.panel->SetActive(false);

    p.manager = Make("AssessmentManager").Add<Routes::Assessment::AssessmentManager>(
        [&](Routes::Assessment::AssessmentManager& a) {
            a.assessmentManagerSocket = ctx.assessmentManagerSocket;
            a.puttablesManagerSocket = ctx.puttablesManagerSocket;
            a.suddenRulesManagerSocket = ctx.suddenRulesManagerSocket;
            a.dataPersistanceManagerSocket = ctx.dataPersistanceManagerSocket;
            a.passengersManagerSocket = ctx.passengersManagerSocket;
            a.controllerManagerSocket = ctx.controllerManagerSocket;
            a.moneyManagerSocket = ctx.moneyManagerSocket;
            a.route = route;
            a.isNight = isNight;
            a.isTutorial = isTutorial;
            a.isEndless = isEndless;
            a.resultsPanel = p.panel;
            // An endless run fills only the endless fields and returns, so the regular ones keep
            // their defaults. A new counter has to be assigned in both branches.
            if (isEndless) {
                a.endlessAssessmentBar = p.bar;
                a.endlessLegalPassengersServedTMP = p.served;
                a.endlessScammersKickedOutTMP = p.scammers;
                a.endlessRulebreakersKickedOutTMP = p.ruleKicked;
                a.endlessRulebreakersNoticedTMP = p.ruleNoticed;
                a.endlessFightsWonTMP = p.fights;
                a.endlessInspectorAttacksAvoidedTMP = p.inspector;
                return;
            }
            a.assessmentBar = p.bar;
            a.legalPassengersServedTMP = p.served;
            a.scammersKickedOutTMP = p.scammers;
            a.rulebreakersKickedOutTMP = p.ruleKicked;
            a.rulebreakersNoticedTMP = p.ruleNoticed;
            a.fightsWonTMP = p.fights;
            a.inspectorAttacksAvoidedTMP = p.inspector;
            a.moneyGoalTMP = p.moneyGoal;
        });
    p.proceedButton->onClick.Add(p.manager, &Routes::Assessment::AssessmentManager::OnProceedClicked);
    return p;
}

// Turns an existing object into the route bar, adding children and a component on each call, so it
// should run once per object. Without an object it logs an error and returns null, which the
// caller has to expect.
Routes::Routebar* BuildRoutebar(SceneContext& ctx, engine::GameObject* barObject) {
    if (!barObject) {
        engine::Debug::LogError("the route bar is not built: the player has no bar object for it");
        return nullptr;
    }
    auto* rect = barObject->GetOrAddComponent<engine::RectTransform>();
    // Along the bottom of the view, where the stop markers above it cover nothing.
    rect->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    // With the pivot at the bottom centre the bar starts 36 units above the lower edge and reaches
    // from -260 to 300 around the middle. The shift picture, 40 wide with a gap of 10, extends
    // that to -310 on the left, so both together are nearly centred.
    rect->SetPivot({0.5f, 0.f});
    rect->SetAnchoredPosition({20.f, 36.f});
    rect->SetSizeDelta({560.f, 14.f});
    for (const char* sprite : {"RouteStopDay", "RouteStopNight"}) engine::Sprites::Register(sprite, {24.f, 24.f});
    engine::Sprites::Register("RouteStopTop", {12.f, 12.f});
    for (const char* sprite : {"RouteController", "RouteSeller"}) engine::Sprites::Register(sprite, {32.f, 32.f});
    for (const char* sprite : {"RouteShiftDay", "RouteShiftNight"}) engine::Sprites::Register(sprite, {40.f, 40.f});
    MakeUi("Track", barObject).Fill().AddImage(Color(0.1f, 0.1f, 0.12f, 0.7f));
    auto fill = MakeUi("Fill", barObject).Rect({0.f, 0.f}, {1.f, 1.f}, {0.f, 0.5f}, {0.f, 0.f}, {0.f, -4.f});
    engine::Image* fillImage = fill.AddImage(Color(0.35f, 0.7f, 0.95f, 1.f));
    // The slider sits on a separate child and only drives the fill's rectangle, so the image is
    // given to the bar on its own for changes of colour or picture.
    auto* slider = MakeUi("Slider", barObject).Fill().Add<engine::Slider>();
    slider->fillRect = fill.rect();
    slider->SetMinValue(0.f);
    slider->SetMaxValue(1.f);
    engine::Image* shift = MakeUi("Shift", barObject)
                               .Rect({0.f, 0.5f}, {0.f, 0.5f}, {1.f, 0.5f}, {-10.f, 0.f}, {40.f, 40.f})
                               .AddImage(Color::white(), "RouteShiftDay");
    auto* bar = barObject->AddComponent<Routes::Routebar>();
    bar->endlessManagerSocket = ctx.endlessManagerSocket;
    bar->routeSlider = slider;
    bar->sliderFillImage = fillImage;
    bar->shiftImage = shift;
    // These names have to match the ones registered above; the bar knows its pictures by name
    // only.
    bar->dayStopSprite = "RouteStopDay";
    bar->nightStopSprite = "RouteStopNight";
    bar->topStopSprite = "RouteStopTop";
    bar->controllerSprite = "RouteController";
    bar->shopkeeperSprite = "RouteSeller";
    bar->daySprite = "RouteShiftDay";
    bar->nightSprite = "RouteShiftNight";
    return bar;
}

}  // namespace Scenes
