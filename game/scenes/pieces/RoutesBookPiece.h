#pragma once
// The routes book as a UI piece: the book and the template of its pages (a board with a
// world-space canvas: picture, name, description and features, grade panels and covers, and
// two start buttons the hand cursor presses). The hub places it on its table and hands it the
// routes and the saved grades. Each page has a leaderboard panel drawn over the screen, with a
// day and a night board; the boards hold no results of their own.

#include <memory>
#include <vector>

namespace engine {
class Transform;
}
namespace Utils {
class AsyncLoader;
}
namespace Routes {
class Route;
class RouteLeaderboard;
class RouteLeaderboardRowObject;
class RoutesBook;
}

namespace Scenes {

Routes::RoutesBook* BuildRoutesBook(engine::Transform* parent, Utils::AsyncLoader* loader);
/// One leaderboard panel per route, in the order of `routes` (the order the book's pages take),
/// added to the book's `leaderboards`. Build them before the scene starts.
std::vector<Routes::RouteLeaderboard*> BuildRouteLeaderboards(Routes::RoutesBook* book,
                                                             const std::vector<std::shared_ptr<const Routes::Route>>& routes);
/// The row template of the leaderboards, made under `parent`.
Routes::RouteLeaderboardRowObject* BuildLeaderboardRow(engine::Transform* parent);

}  // namespace Scenes
