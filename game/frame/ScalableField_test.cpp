/*
 * Tests the layout of ScalableField by stepping a World and reading back mesh vertices, bounds and
 * border positions. Make builds a field with biases 0.1 and 0.2, saved as if already scaled; a
 * step then lets the component initialise, and ExpectLaidOutAt compares the result with a pair of
 * scales. It expects half sizes equal to the scales, which holds for a plane of half size 1 at
 * scale 1, so planeSize must be twice the scales.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshFilter.h"
#include "game/frame/ScalableField.h"

using namespace engine;
using Utils::ScalableField;

namespace {

struct ScalableFieldTest : testing::Test {
    World world;
    ScalableField* field = nullptr;

    // A plane and four borders along their own x. A field is saved laid out at its scale, so a
    // plane of 2 x 2 at scale 1 is saved as 2 sx x 2 sz.
    ScalableField* Make(float scaleX, float scaleZ, Vector2 planeSize, bool withRightBorder = true,
                        float borderLength = 0.f, float sideBorderLength = 0.f) {
        // By default the borders as the field saved them: the plane's edge plus the bias each side.
        if (borderLength == 0.f) borderLength = planeSize.x + 0.2f;
        // A 6 x 4 plane gives borders of 6.2 and 4.4: a bias of 0.1 at both ends of the front and
        // back, 0.2 at both ends of the sides.
        if (sideBorderLength == 0.f) sideBorderLength = planeSize.y + 0.4f;
        BuildScope scope;
        GameObject* root = GameObject::Create("Field");
        // Each part is a child of the field's root, so its local position is measured from the
        // field.
        auto filter = [root](const char* name, std::shared_ptr<Mesh> mesh) {
            auto* f = GameObject::Create(name, &root->transform())->AddComponent<MeshFilter>();
            f->SetMesh(std::move(mesh));
            return f;
        };
        field = root->AddComponent<ScalableField>();
        field->planeMesh = filter("Plane", Mesh::CreatePlane(planeSize, 1));
        field->frontBorderMesh = filter("Front", Mesh::CreateBox(Vector3(borderLength, 0.2f, 0.2f)));
        field->backBorderMesh = filter("Back", Mesh::CreateBox(Vector3(borderLength, 0.2f, 0.2f)));
        field->leftBorderMesh = filter("Left", Mesh::CreateBox(Vector3(sideBorderLength, 0.2f, 0.2f)));
        if (withRightBorder)
            field->rightBorderMesh = filter("Right", Mesh::CreateBox(Vector3(sideBorderLength, 0.2f, 0.2f)));
        field->newScaleX = scaleX;
        field->newScaleZ = scaleZ;
        field->biasX = 0.1f;
        field->biasZ = 0.2f;
        return field;
    }
    static float MinX(const Ref<MeshFilter>& f) {
        float v = 1e9f;
        for (const Vector3& p : f->sharedMesh()->vertices()) v = std::min(v, p.x);
        return v;
    }
    static float MaxX(const Ref<MeshFilter>& f) {
        float v = -1e9f;
        for (const Vector3& p : f->sharedMesh()->vertices()) v = std::max(v, p.x);
        return v;
    }
    void ExpectLaidOutAt(float sx, float sz) {
        const Bounds b = field->planeMesh->sharedMesh()->bounds();
        EXPECT_NEAR(b.extents.x, sx, 1e-4f);
        EXPECT_NEAR(b.extents.z, sz, 1e-4f);
        // Borders reach the plane's edges and stick out by their bias.
        EXPECT_NEAR(MinX(field->frontBorderMesh), -sx - 0.1f, 1e-4f);
        EXPECT_NEAR(MaxX(field->backBorderMesh), sx + 0.1f, 1e-4f);
        EXPECT_NEAR(MaxX(field->leftBorderMesh), sz + 0.2f, 1e-4f);
        EXPECT_NEAR(MinX(field->rightBorderMesh), -sz - 0.2f, 1e-4f);
        EXPECT_NEAR(field->frontBorderMesh->transform().localPosition().z, sz, 1e-4f);
        EXPECT_NEAR(field->backBorderMesh->transform().localPosition().z, -sz, 1e-4f);
        EXPECT_NEAR(field->leftBorderMesh->transform().localPosition().x, -sx, 1e-4f);
        EXPECT_NEAR(field->rightBorderMesh->transform().localPosition().x, sx, 1e-4f);
    }
};

TEST_F(ScalableFieldTest, TheFirstStepLaysTheFieldOutAgainFromScaleOne) {
    Make(3.f, 2.f, Vector2(6.f, 4.f));
    world.Step(1.f / 60.f);
    ExpectLaidOutAt(3.f, 2.f);
    // What was captured is the field at scale 1.
    float maxCapturedX = 0.f;
    for (const Vector3& p : field->_planeVertices) maxCapturedX = std::max(maxCapturedX, p.x);
    // Half of the saved width 6 is 3, and 3 divided by newScaleX is 1.
    EXPECT_NEAR(maxCapturedX, 1.f, 1e-4f);
    // A later frame changes nothing.
    world.StepFrames(3);
    ExpectLaidOutAt(3.f, 2.f);
}

// Front: the half length 1.5 divided by 1.5 is 1 and ends at 1.1 with the bias; scaled up again,
// 1.65 is held to 1.5 and ends at 1.6. Sides: 1.5 divided by 0.5 is 3, is held to 1 and ends at
// 1.2; then 0.6 is held to 0.5 and ends at 0.7.
TEST_F(ScalableFieldTest, BordersLongerThanTheEdgeAreHeldToIt) {
    Make(1.5f, 0.5f, Vector2(3.f, 1.f), true, /*borderLength=*/3.f, /*sideBorderLength=*/3.f);
    world.Step(1.f / 60.f);
    ExpectLaidOutAt(1.5f, 0.5f);
}

TEST_F(ScalableFieldTest, NothingHappensUntilAllFiveMeshesAreThere) {
    Make(3.f, 2.f, Vector2(6.f, 4.f), /*withRightBorder=*/false);
    // AllMeshesExist fails on the empty right border, so Update captures nothing and the front
    // border keeps its place at zero.
    world.StepFrames(2);
    EXPECT_TRUE(field->_planeVertices.empty());
    EXPECT_EQ(field->frontBorderMesh->transform().localPosition(), Vector3(0.f));
}

TEST_F(ScalableFieldTest, ARequestedChangeIsLaidOutAfterTheFrameWork) {
    Make(3.f, 2.f, Vector2(6.f, 4.f));
    world.Step(1.f / 60.f);
    field->newScaleX = 4.f;
    // All vertices are captured by now, so Update does not initialise again, and LateUpdate finds
    // no request.
    world.Step(1.f / 60.f);
    ExpectLaidOutAt(3.f, 2.f);  // nothing asked for it
    field->_changesMade = true;
    world.Step(1.f / 60.f);
    EXPECT_FALSE(field->_changesMade);
    ExpectLaidOutAt(4.f, 2.f);
}

}  // namespace
