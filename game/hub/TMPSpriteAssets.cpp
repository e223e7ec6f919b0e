/*
 * Once the fields are read, drops from each of the three tables the rows lacking a path or a name,
 * keeping the order of the rest.
 */
#include "game/hub/TMPSpriteAssets.h"

#include <vector>

namespace Utils {

namespace {
template <class Row>
void DropIncomplete(std::vector<Row>& rows) {
    std::erase_if(rows, [](const Row& r) { return r.Path.empty() || r.Name.empty(); });
}
}  // namespace

void TMPSpriteAssets::AfterFields(engine::FieldReader&) {
    DropIncomplete(KeyboardBindingPathNames);
    DropIncomplete(GamepadXboxOneBindingPathNames);
    DropIncomplete(GamepadPS4BindingPathNames);
}

}  // namespace Utils
