#pragma once
// The services a route scene keeps beside its bus and crowd: the save service with the
// lifetime statistics and the scene loader, the sudden rules with their announcement and icons,
// and the shift's grading with its results panel.

#include <string>
#include <vector>

#include "game/scenes/kit/SceneContext.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace engine
namespace DataPersistance {
class DataPersistanceManager;
}
namespace Frame {
class StateController;
}
namespace Routes {
class Route;
}
namespace Routes {
class Routebar;
}
namespace Routes::Assessment {
class AssessmentBar;
class AssessmentManager;
}  // namespace Routes::Assessment
namespace Stats {
class StatsManager;
}
namespace SuddenRules {
class SuddenRulesManager;
}
namespace Utils {
class AsyncLoader;
}

namespace Scenes {

/// The save file every gameplay scene reads and writes, and whether it is scrambled.
inline constexpr const char* kSaveFileName = "progress.save";
inline constexpr bool kSaveEncrypted = true;

/// The save service, the statistics and the loader; the pause menu saves and changes scenes
/// through them, and a scene change saves first.
struct SavePiece {
    DataPersistance::DataPersistanceManager* save = nullptr;
    Stats::StatsManager* stats = nullptr;
    Utils::AsyncLoader* loader = nullptr;
};
SavePiece BuildSaveAndStats(SceneContext& ctx);

/// Every rule kind's asset, in the order a route scene offers them.
const std::vector<std::string>& RouteRuleOptions();

/// The sudden rules: the announcement panel (hidden) with its picture, text and close button,
/// a row of icon slots with their number labels (slot 0 the ticket price's) and the count of
/// rule breakers aboard (hidden until a banning rule comes).
struct SuddenRulesPiece {
    SuddenRules::SuddenRulesManager* manager = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Label* description = nullptr;
    engine::Image* picture = nullptr;
    engine::Button* closeButton = nullptr;
    std::vector<engine::Image*> icons;
    std::vector<engine::Label*> iconNumbers;
    engine::GameObject* violatorsLabel = nullptr;
    engine::Label* violatorsAmount = nullptr;
};
SuddenRulesPiece BuildSuddenRules(SceneContext& ctx, Frame::StateController* states,
                                  const std::vector<std::string>& options = RouteRuleOptions());

/// The grading of the scene's shifts and its results panel (hidden until a shift is graded).
/// An endless run's grading drives the panel as the endless bar and counters, without the money
/// goal's line; `card` is the panel's card and `nextLineY` where a further line would go.
struct AssessmentPiece {
    Routes::Assessment::AssessmentManager* manager = nullptr;
    Routes::Assessment::AssessmentBar* bar = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Button* proceedButton = nullptr;
    engine::Label *served = nullptr, *scammers = nullptr, *ruleKicked = nullptr, *ruleNoticed = nullptr,
                  *fights = nullptr, *inspector = nullptr, *moneyGoal = nullptr;
    engine::GameObject* card = nullptr;
    float nextLineY = 0.f;
};
AssessmentPiece BuildAssessment(SceneContext& ctx, const std::shared_ptr<const Routes::Route>& route, bool isNight,
                                bool isTutorial = false, bool isEndless = false);

/// The route bar on the player's bar object (the state machine shows it in the regular
/// mode): a track along the top of the view, its fill, the shift's picture at its left end.
Routes::Routebar* BuildRoutebar(SceneContext& ctx, engine::GameObject* barObject);

}  // namespace Scenes
