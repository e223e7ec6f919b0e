/*
 * Checks which renderers reach the draw list, in what order and with what look. The fixture fills
 * a world with boxes, builds the list, and translates the items back into object names so that an
 * expected order reads as a list of names. The translation goes by mesh address, so it relies on
 * the boxes having meshes of their own and on the name table being collected again before each
 * build.
 */
#include "engine/render/RenderList.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshFilter.h"
#include "engine/geom/MeshRenderer.h"
#include "engine/render/RenderView.h"

namespace engine {
namespace {

class RenderListTest : public ::testing::Test {
protected:
    void SetUp() override { world.NewEmptyScene(); }

    static std::shared_ptr<Material> Mat(const Color& c, bool transparent = false) {
        auto m = std::make_shared<Material>("m");
        m->DefineColor("_BaseColor", c);
        m->transparent = transparent;
        return m;
    }
    MeshRenderer* Box(const std::string& name, const Vector3& at, std::shared_ptr<const Material> m) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateBox());
        auto* r = go->AddComponent<MeshRenderer>();
        // A null material leaves the renderer's slot unset, which is how the default material gets
        // tested.
        if (m) r->SetSharedMaterial(std::move(m));
        return r;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const DrawItem& i : list.items()) out.push_back(NameOf(i));
        return out;
    }
    std::string NameOf(const DrawItem& i) const {
        for (auto& [name, mesh] : meshes)
            if (mesh == i.mesh.get()) return name;
        // Reached when an item's mesh belongs to no renderer in the table, so a stray item shows
        // up in a failed comparison.
        return "?";
    }
    void Build(const Vector3& viewer = Vector3(0.f)) {
        meshes.clear();
        // The table takes in renderers that should not be drawn too, so one listed by mistake is
        // reported by its name.
        for (auto* r : world.FindObjectsOfType<MeshRenderer>(true))
            if (auto* f = r->GetComponent<MeshFilter>())
                meshes.emplace_back(r->gameObject().name(), f->sharedMesh().get());
        list.Build(world.FindSystem<RendererSet>(), viewer);
    }

    World world;
    RenderList list;
    std::vector<std::pair<std::string, const Mesh*>> meshes;
};

TEST_F(RenderListTest, OnlyEnabledRenderersOnActiveObjectsWithAMeshAreDrawn) {
    Box("shown", {0, 0, 0}, Mat(Color::red()));
    Box("disabled", {0, 0, 0}, Mat(Color::red()))->SetEnabled(false);
    Box("inactive", {0, 0, 0}, Mat(Color::red()))->gameObject().SetActive(false);
    // A mesh without vertices or indices is skipped, unlike a missing mesh, which the next object
    // covers.
    Box("empty", {0, 0, 0}, Mat(Color::red()))->GetComponent<MeshFilter>()->SetSharedMesh(std::make_shared<Mesh>());
    auto* noMesh = GameObject::Create("noMesh");
    noMesh->AddComponent<MeshRenderer>()->SetSharedMaterial(Mat(Color::red()));
    GameObject* doomed = &Box("destroyed", {0, 0, 0}, Mat(Color::red()))->gameObject();
    world.DestroyImmediate(doomed);
    Build();
    EXPECT_EQ(Names(), std::vector<std::string>{"shown"});
}

// From the origin looking along +Z (60 degrees, square): only what the view can show is listed,
// judged by where the mesh's vertices are, not by the bounds stored with it.
TEST_F(RenderListTest, RenderersOutsideTheViewAreLeftOut) {
    Box("ahead", {0, 0, 5}, Mat(Color::red()));
    Box("behind", {0, 0, -5}, Mat(Color::red()));
    Box("farLeft", {-100, 0, 5}, Mat(Color::red()));
    Box("beyondFarClip", {0, 0, 200}, Mat(Color::red()));
    // Its centre is outside the view, its near corner inside.
    Box("onTheEdge", {3.3f, 0, 5}, Mat(Color::red()));
    MeshRenderer* stale = Box("staleBounds", {0, 0, 5}, Mat(Color::red()));
    auto mesh = Mesh::CreateBox();
    // The stored bounds claim the mesh is far behind the camera while its vertices are ahead.
    // Culling by the stored bounds would lose it.
    mesh->SetBounds(Bounds({0, 0, -1000}, Vector3(0.1f)));
    stale->GetComponent<MeshFilter>()->SetSharedMesh(mesh);
    // Transparent renderers are culled in the same way as opaque ones.
    Box("glassBehind", {0, 0, -5}, Mat({0, 0, 1, 0.5f}, true));

    // The identity rotation looks along +Z. At depth 5 the half width of the view is 5 * tan(30
    // degrees), about 2.89, so the centre of "onTheEdge" at 3.3 lies outside it.
    const RenderView v = RenderView::Perspective(Vector3(0.f), Quaternion(1, 0, 0, 0), 60.f, 1.f, 0.3f, 100.f);
    const Matrix4x4 vp = v.viewProjection();
    // The fixture's Build passes no view matrix, so the name table is filled by hand here.
    meshes.clear();
    for (auto* r : world.FindObjectsOfType<MeshRenderer>(true))
        meshes.emplace_back(r->gameObject().name(), r->GetComponent<MeshFilter>()->sharedMesh().get());
    list.Build(world.FindSystem<RendererSet>(), Vector3(0.f), 0xFFFFFFFFu, &vp);
    EXPECT_EQ(Names(), (std::vector<std::string>{"ahead", "onTheEdge", "staleBounds"}));
    // The four are "behind", "farLeft", "beyondFarClip" and "glassBehind". Renderers are counted,
    // not sub-meshes.
    EXPECT_EQ(list.culled(), 4);
    // Without the view's matrix everything is listed.
    Build();
    EXPECT_EQ(list.items().size(), 7u);
    EXPECT_EQ(list.culled(), 0);
}

TEST_F(RenderListTest, TransparentItemsDrawAfterOpaqueOnesFarthestFirst) {
    // The glass is created in neither near-to-far nor far-to-near order, and mixed with opaque
    // boxes, so creation order cannot pass for a sorted one.
    Box("glassNear", {0, 0, 2}, Mat({0, 0, 1, 0.5f}, true));
    Box("wall", {0, 0, 9}, Mat(Color::gray()));
    Box("glassFar", {0, 0, 8}, Mat({0, 1, 0, 0.5f}, true));
    Box("floor", {0, 0, 1}, Mat(Color::white()));
    Box("glassMid", {0, 0, 5}, Mat({1, 0, 0, 0.5f}, true));
    Build();
    // Opaque in the order they were enabled, then glass back to front.
    EXPECT_EQ(Names(), (std::vector<std::string>{"wall", "floor", "glassFar", "glassMid", "glassNear"}));
    // Seen from the other side the glass order turns round.
    Build({0, 0, 20});
    // From z = 20 the glass at 2, 5 and 8 is 18, 15 and 12 away, so the nearest before is now the
    // farthest. The opaque pair does not move, since distance plays no part there.
    EXPECT_EQ(Names(), (std::vector<std::string>{"wall", "floor", "glassNear", "glassMid", "glassFar"}));
}

TEST_F(RenderListTest, RenderQueueOrdersBandsBeforeDistance) {
    auto background = Mat(Color::black());
    background->SetRenderQueue(RenderQueue::Background);
    auto overlayGlass = Mat({1, 1, 1, 0.5f}, true);
    overlayGlass->SetRenderQueue(RenderQueue::Overlay);
    // Farther away than "glassNear", so by distance alone it would be drawn first. Its later queue
    // has to win.
    Box("overlayFar", {0, 0, 50}, overlayGlass);
    Box("glassNear", {0, 0, 1}, Mat({0, 0, 1, 0.5f}, true));
    Box("opaque", {0, 0, 3}, Mat(Color::red()));
    Box("sky", {0, 0, 100}, background);
    Build();
    EXPECT_EQ(Names(), (std::vector<std::string>{"sky", "opaque", "glassNear", "overlayFar"}));
}

TEST_F(RenderListTest, ItemsCarryTheMaterialsLook) {
    // The items below are found by index, which works because opaque items of one queue keep the
    // order in which the boxes were created.
    auto glowing = Mat({0.2f, 0.3f, 0.4f, 1.f});
    glowing->DefineColor("_EmissionColor", {1, 0.5f, 0, 1});
    glowing->EnableKeyword("_EMISSION");
    auto dark = Mat({0.2f, 0.3f, 0.4f, 1.f});
    dark->DefineColor("_EmissionColor", {1, 0.5f, 0, 1});  // keyword off: no glow
    auto plain = std::make_shared<Material>("plain", "Unlit");  // declares no colour
    auto legacy = std::make_shared<Material>("legacy");
    // Declares only the older property name; the main colour has to be found under it instead of
    // turning white.
    legacy->DefineColor("_Color", {0, 1, 0, 1});
    Box("glowing", {0, 0, 1}, glowing);
    Box("dark", {0, 0, 2}, dark);
    Box("plain", {0, 0, 3}, plain);
    Box("legacy", {0, 0, 4}, legacy);
    Box("none", {0, 0, 5}, nullptr);
    Build();
    ASSERT_EQ(list.items().size(), 5u);
    const auto& items = list.items();
    EXPECT_EQ(items[0].emission, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(items[0].color, Color(0.2f, 0.3f, 0.4f, 1.f));
    EXPECT_EQ(items[1].emission, Color::black());
    EXPECT_EQ(items[2].color, Color::white());
    EXPECT_TRUE(items[2].unlit);
    EXPECT_FALSE(items[0].unlit);
    EXPECT_EQ(items[3].color, Color(0, 1, 0, 1));
    EXPECT_EQ(items[4].material, RenderList::DefaultMaterial());
}

TEST_F(RenderListTest, EachSubMeshDrawsWithItsSlot) {
    auto mesh = Mesh::CreateBox();
    auto tris = mesh->GetTriangles(0);
    // Six indices are the box's first two triangles; the remainder goes to the second sub-mesh.
    std::vector<std::uint32_t> first(tris.begin(), tris.begin() + 6), rest(tris.begin() + 6, tris.end());
    ASSERT_TRUE(mesh->SetTriangles(first, 0));
    ASSERT_TRUE(mesh->SetTriangles(rest, 1));
    mesh->SetSubMeshCount(3);  // a third, empty sub-mesh draws nothing
    GameObject* go = GameObject::Create("two");
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto red = Mat(Color::red());
    // One material for three sub-meshes: slot 0 gets it, while sub-mesh 1 lies past the end of the
    // list and falls back to the default.
    go->AddComponent<MeshRenderer>()->SetSharedMaterials({red});
    Build();
    ASSERT_EQ(list.items().size(), 2u);
    EXPECT_EQ(list.items()[0].subMesh, 0);
    EXPECT_EQ(list.items()[0].material, red);
    EXPECT_EQ(list.items()[1].subMesh, 1);
    EXPECT_EQ(list.items()[1].material, RenderList::DefaultMaterial());
}

TEST_F(RenderListTest, AMaterialCopyIsWhatIsDrawn) {
    MeshRenderer* r = Box("box", {0, 0, 1}, Mat(Color::red()));
    // The colour is changed through `material()`, not on the shared material given to Box, and the
    // list has to show the change.
    r->material()->SetColor(Color::blue());
    Build();
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].color, Color::blue());
}

}  // namespace
}  // namespace engine
