/*
 * Builds small object trees with a component that declares required references, then compares the
 * report with what was left unset. The text, the order of the lines and the effect of destroying a
 * referenced object are covered.
 */
#include "engine/scene/ReferenceCheck.h"

#include <gtest/gtest.h>

#include "engine/core/RequiredReferences.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectBuilder.h"

using namespace engine;

namespace game_side {
// Lives in a namespace so that the report has a qualifier to strip from the type name.
struct Door : Component {
    Ref<GameObject> frame;
    Ref<GameObject> handle;
    /// Optional: not declared.
    Ref<GameObject> sign;
    void DeclareRequiredReferences(RequiredReferences& r) const override {
        r.Need("frame", frame);
        r.Need("handle", handle);
    }
};
}  // namespace game_side

TEST(ReferenceCheck, NamesThePathTheTypeAndTheFieldOfEveryUnsetReference) {
    World world;
    auto bus = Make("Bus");
    auto doors = Make("Doors", bus);
    auto* front = Make("Front", doors).Add<game_side::Door>();
    front->frame = Make("Frame").go();
    // Inactive objects are content too.
    auto* back = Make("Back", doors).Active(false).Add<game_side::Door>();
    // Both fields may point at the same object; only being set counts.
    back->frame = front->frame;
    back->handle = front->frame;
    Make("Spare").Add<game_side::Door>();

    const auto report = FindUnsetReferences("scene Route");
    // The whole list is compared, so order matters too: roots and children in creation order,
    // fields in the order they were declared.
    const std::vector<std::string> expected = {
        "scene Route: Bus/Doors/Front / Door.handle is unset",
        "scene Route: Spare / Door.frame is unset",
        "scene Route: Spare / Door.handle is unset",
    };
    EXPECT_EQ(report, expected);
}

TEST(ReferenceCheck, AReferenceToADestroyedObjectIsUnset) {
    World world;
    auto* door = Make("Door").Add<game_side::Door>();
    GameObject* frame = Make("Frame");
    door->frame = frame;
    door->handle = frame;
    EXPECT_TRUE(FindUnsetReferences("scene S").empty());
    world.DestroyImmediate(frame);
    // Both fields pointed at the destroyed frame, so one destruction gives two lines.
    EXPECT_EQ(FindUnsetReferences("scene S").size(), 2u);
}
