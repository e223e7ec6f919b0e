/*
 * Checks the object and UI builders and the asset kind lookup against real components in a fresh
 * World per test. The builder tests chain calls, fetch the component that should have resulted and
 * compare its values; one also casts a physics ray to show that a fitted collider can be hit. The
 * last test needs no World, as it only looks up names.
 */
#include "engine/scene/ObjectBuilder.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/geom/MeshFilter.h"
#include "engine/geom/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/AssetKinds.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Records what the field held when Awake ran. The -1 start tells "Awake has not run" apart from
// "Awake saw the default 0".
struct Counter : Component {
    int value = 0;
    int valueAtAwake = -1;
    void Awake() override { valueAtAwake = value; }
};

}  // namespace

TEST(ObjectBuilder, PlacesUnderItsParentAndSetsLayerTagAndActive) {
    World world;
    auto parent = Make("Parent").At({10, 0, 0});
    // The parent is given at creation, so At has to convert the world position into the parent's
    // space.
    auto child = Make("Child", parent).At({1, 2, 3}).Euler({0, 90, 0}).Scale(2.f).Layer(9).Tag("MainCamera");
    EXPECT_EQ(child.transform().parent(), parent.tr());
    EXPECT_EQ(child.transform().position(), Vector3(1, 2, 3)) << "At is a world position";
    // The parent stands at x 10, so world x 1 is local 1 - 10 = -9.
    EXPECT_EQ(child.transform().localPosition(), Vector3(-9, 2, 3));
    EXPECT_EQ(child.transform().localScale(), Vector3(2.f));
    EXPECT_EQ(child.go()->layer(), 9);
    EXPECT_EQ(child.go()->tag(), "MainCamera");
    child.Active(false);
    EXPECT_FALSE(child.go()->activeSelf());
}

TEST(ObjectBuilder, AddSetsFieldsBeforeAwakeInsideABuildScope) {
    World world;
    Counter* c = nullptr;
    {
        // Add creates the component before it runs the setup function, so Awake must be held back
        // until the scope closes for it to see the 7. That is why the check comes after the
        // closing brace.
        BuildScope scope;
        c = Make("Thing").Add<Counter>([](Counter& k) { k.value = 7; });
    }
    EXPECT_EQ(c->valueAtAwake, 7);
}

TEST(ObjectBuilder, CollidersFitTheirPrimitive) {
    World world;
    auto* box = Make("Crate").Mesh(PrimitiveType::Cube).Collider().go()->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size(), Vector3(1.f));
    auto* sphere = Make("Ball").Mesh(PrimitiveType::Sphere).Collider().go()->GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->radius(), 0.5f);
    auto* capsule = Make("Post").Mesh(PrimitiveType::Capsule).Collider(true).go()->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->height(), 2.f);
    EXPECT_TRUE(capsule->isTrigger());
    // A flat plane still gets a box a ray can hit from above.
    auto ground = Make("Ground").Mesh(PrimitiveType::Plane).Scale(4.f).Collider();
    auto* plane = ground.go()->GetComponent<BoxCollider>();
    ASSERT_NE(plane, nullptr);
    EXPECT_GT(plane->size().y, 0.f);
    // The collider size is in local units: it stays 10 although the object is scaled by 4.
    EXPECT_FLOAT_EQ(plane->size().x, 10.f);
    RaycastHit hit;
    // With the scale the plane reaches x 20, without it only x 5, so a hit at x 15 shows that the
    // scale counts in physics. The ray starts at y 5 and is 10 long, enough to pass y 0.
    EXPECT_TRUE(Physics::Raycast(Vector3(15, 5, 0), Vector3(0, -1, 0), hit, 10.f));
    EXPECT_EQ(&hit.collider->gameObject(), ground.go());
}

TEST(ObjectBuilder, PaintGivesTheRendererItsOwnColour) {
    World world;
    auto a = Make("A").Mesh(PrimitiveType::Cube).Paint(Color::red());
    auto b = Make("B").Mesh(PrimitiveType::Cube).Paint({0, 0, 1, 0.5f}, true);
    auto* ra = a.go()->GetComponent<MeshRenderer>();
    auto* rb = b.go()->GetComponent<MeshRenderer>();
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(ra->sharedMaterial()->GetColor("_BaseColor"), Color::red());
    EXPECT_TRUE(rb->sharedMaterial()->transparent);
    // Compares pointers: two painted objects must not share one material.
    EXPECT_NE(ra->sharedMaterial(), rb->sharedMaterial());
}

TEST(UiBuilder, RectAndElements) {
    World world;
    // The cast picks the Transform overload; a bare nullptr would fit the GameObject one equally
    // well and not compile.
    auto panel = MakeUi("Panel", static_cast<Transform*>(nullptr)).Rect({0, 1}, {0, 1}, {0, 1}, {24, -24}, {470, 190});
    EXPECT_EQ(panel.rect()->anchoredPosition(), Vector2(24, -24));
    EXPECT_EQ(panel.rect()->sizeDelta(), Vector2(470, 190));
    auto* label = MakeUi("Title", panel).Fill(10.f).AddLabel("Hello", 40.f, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->text(), "Hello");
    EXPECT_FLOAT_EQ(label->fontSize, 40.f);
    // An inset of 10 on both sides takes 2 x 10 off each axis.
    EXPECT_EQ(label->rectTransform().sizeDelta(), Vector2(-20, -20));
    EXPECT_EQ(label->transform().parent(), &panel.transform());
    auto ok = MakeUi("Ok", panel);
    // The image has to come first, because AddButton looks for one only at the moment it is
    // called.
    auto* image = ok.AddImage(Color::red());
    auto* button = ok.AddButton();
    EXPECT_EQ(button->targetGraphic.get(), image) << "the image made first is what the button tints";
}

// The longest matching entry wins: an exact name is preferred to its folder, and a path with no
// entry of its own falls back to a folder above it.
TEST(AssetKinds, AFileEntryBeatsItsFolderAndNestedFoldersLookUp) {
    AssetKinds kinds;
    kinds.Add("money", "Bill", [](const std::string&) { return true; });
    kinds.Add("money/denominations", "BillsAmount list", [](const std::string&) { return true; });
    ASSERT_NE(kinds.Find("money/bill_5"), nullptr);
    EXPECT_EQ(kinds.Find("money/bill_5")->typeName, "Bill");
    EXPECT_EQ(kinds.Find("money/denominations")->typeName, "BillsAmount list");
    // Nothing is registered for "money/old", so the lookup goes on up to "money".
    EXPECT_EQ(kinds.Find("money/old/bill_3")->typeName, "Bill");
    EXPECT_EQ(kinds.Find("routes/suburbs"), nullptr);
    EXPECT_EQ(kinds.Find("moneybags/x"), nullptr) << "a folder matches whole names only";
}
