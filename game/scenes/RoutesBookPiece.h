#pragma once
// The routes book as a UI piece: the book and the template of its pages (a board with a
// world-space canvas: picture, name, description and features, grade panels and covers, and
// two start buttons the hand cursor presses). The hub places it on its table and hands it the
// routes and the saved grades.

namespace engine {
class Transform;
}
namespace Utils {
class AsyncLoader;
}
namespace Routes {
class RoutesBook;
}

namespace Scenes {

Routes::RoutesBook* BuildRoutesBook(engine::Transform* parent, Utils::AsyncLoader* loader);

}  // namespace Scenes
