/*
 * Checks a loaded layout against its route and gives one plain sentence for each mismatch, so a
 * scene can be refused before anything is built. Apart from a route that did not load, which ends
 * the check at once, it goes on after a problem, so one run can report several.
 */
#include "game/scenes/RouteLayout.h"

#include "engine/platform/DateTime.h"
#include "game/bus/Route.h"
#include "game/scenes/Scenery.h"

namespace Scenes {

std::vector<std::string> RouteLayout::Check(const RouteLayout& layout, const Routes::Route* route) {
    std::vector<std::string> out;
    if (!route) {
        out.push_back("the route \"" + layout.route + "\" does not load");
        return out;
    }
    const auto& percentages = route->busStopsPercentages;
    // Only too few stops is an error: BuildStops takes the smaller of the two counts, so spare
    // stops in the layout are left unbuilt.
    if (layout.stops.size() < percentages.size())
        out.push_back("fewer stops (" + std::to_string(layout.stops.size()) + ") than stop percentages (" +
                      std::to_string(percentages.size()) + ")");
    if (route->busStopsNames.size() < percentages.size())
        out.push_back("the route names " + std::to_string(route->busStopsNames.size()) + " of its " +
                      std::to_string(percentages.size()) + " stops");
    if (percentages.empty()) out.push_back("the route has no stops");
    // Without them no passenger can be drawn, and each spawn would fail anew.
    if (route->passengerTypes.empty()) out.push_back("the route data/" + layout.route + ".json lists no passengerTypes");
    for (std::size_t i = 0; i < layout.stops.size(); ++i) {
        const StopLayout& s = layout.stops[i];
        if (s.fixedPassengers.size() > s.spawnLocations.size())
            out.push_back("stop " + std::to_string(i) + " has more fixed passengers (" +
                          std::to_string(s.fixedPassengers.size()) + ") than spawn locations (" +
                          std::to_string(s.spawnLocations.size()) + ")");
        // Tested only without fixed passengers, which replace the drawn crowd. With maxPassengers
        // 6 and 4 spawn locations the line is reported.
        if (s.fixedPassengers.empty() && static_cast<std::size_t>(s.maxPassengers) > s.spawnLocations.size())
            out.push_back("stop " + std::to_string(i) + " may draw more passengers (" + std::to_string(s.maxPassengers) +
                          ") than it has spawn locations (" + std::to_string(s.spawnLocations.size()) + ")");
        if (s.maxPassengers < s.minPassengers)
            out.push_back("stop " + std::to_string(i) + " has fewer maxPassengers than minPassengers");
    }
    // Written as "not greater" so that equal neighbours fail as well as falling ones: 0.2, 0.5,
    // 0.5 is reported at the third. The first bad pair ends the loop.
    for (std::size_t i = 1; i < percentages.size(); ++i)
        if (!(percentages[i] > percentages[i - 1])) {
            out.push_back("the stop percentages are not in track order");
            break;
        }
    const CrowdLayout& c = layout.crowd;
    // The month is tested first because DaysInMonth is asked only about a month from 1 to 12.
    if (c.currentMonth < 1 || c.currentMonth > 12)
        out.push_back("the crowd's current month (" + std::to_string(c.currentMonth) + ") is not 1 to 12");
    else if (c.currentDay > engine::DateTime::DaysInMonth(c.currentYear, c.currentMonth))
        out.push_back("the crowd's current date has no day " + std::to_string(c.currentDay));
    // Only the bag that spawnByAgeGroup selects has to hold entries; the other may be empty.
    if (c.spawnByAgeGroup ? c.ageGroupsWeights.PremadeEntries.empty() : c.passengerTypesWeights.PremadeEntries.empty())
        out.push_back("the crowd has no weights to draw its passengers by");
    if (layout.trackKnots.size() < 2) out.push_back("the track has fewer than two knots");
    for (const BoxLayout& box : layout.boxes)
        if (!IsSceneryShape(box.shape)) out.push_back("the box \"" + box.name + "\" has no shape \"" + box.shape + "\"");
    return out;
}

}  // namespace Scenes
