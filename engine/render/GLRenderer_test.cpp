#include "engine/render/GLRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/ParticleSystemRenderer.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshFilter.h"
#include "engine/geom/MeshRenderer.h"
#include "engine/geom/Outline.h"
#include "engine/render/Light.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr int kW = 160, kH = 120;

// Draws small scenes offscreen through Mesa's software OpenGL (SDL's offscreen driver needs no
// display) and checks the pixels. Skipped where no OpenGL 3.3 context can be made.
class GLRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (window_ || !reason_.empty()) return;
        WindowOptions o;
        o.offscreen = true;
        o.hidden = true;
        o.width = kW;
        o.height = kH;
        // Kept open until the process ends: Mesa's driver leaks a little when its context is
        // torn down, which the leak checker of the sanitizer runs would report.
        window_ = Window::Open(o, reason_).release();
    }

    void SetUp() override {
        if (!window_) GTEST_SKIP() << "no OpenGL: " << reason_;
        world.NewEmptyScene();
        renderer = &world.GetSystem<GLRenderer>();
        ASSERT_TRUE(renderer->AttachOffscreen({kW, kH}));
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform().SetPosition({0, 0, -5});
        camera = camGo->AddComponent<Camera>();
        camera->backgroundColor = Color::black();
        lights = &world.GetSystem<LightSet>();
        lights->ambient = Color(0.2f, 0.2f, 0.2f, 1);
    }

    static std::shared_ptr<Material> Mat(const Color& c, const char* shader = "Lit") {
        auto m = std::make_shared<Material>("m", shader);
        m->DefineColor("_BaseColor", c);
        m->transparent = c.a < 1.f;
        return m;
    }
    // A 2 x 2 quad facing the camera at depth z.
    MeshRenderer* Quad(float z, std::shared_ptr<Material> m, const Vector3& size = Vector3(2.f)) {
        GameObject* go = GameObject::Create("quad");
        go->transform().SetPosition({0, 0, z});
        go->transform().SetLocalScale(size);
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateQuad());
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(m));
        return r;
    }
    Light* Sun(const Vector3& euler, float intensity) {
        GameObject* go = GameObject::Create("sun");
        go->transform().SetEulerAngles(euler);
        auto* l = go->AddComponent<Light>();
        l->type = LightType::Directional;
        l->intensity = intensity;
        return l;
    }
    Bitmap Frame() {
        world.Step(1.f / 60.f);
        return renderer->ReadPixels();
    }
    static void ExpectPixel(const Bitmap& img, int x, int y, const Color& want, float tolerance = 3.f / 255.f) {
        Color got = img.At(x, y);
        EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
    }

    static inline Window* window_ = nullptr;
    static inline std::string reason_;
    World world;
    GLRenderer* renderer = nullptr;
    Camera* camera = nullptr;
    LightSet* lights = nullptr;
};

TEST_F(GLRendererTest, SurfacesAreLitBySunAmbientAndLocalLights) {
    Quad(0.f, Mat({0.8f, 0.4f, 0.2f, 1}));
    Light* sun = Sun({0, 0, 0}, 0.5f);  // shines along +Z, straight onto the quad
    ExpectPixel(Frame(), kW / 2, kH / 2, Color(0.8f, 0.4f, 0.2f) * 0.7f);

    sun->transform().SetEulerAngles({0, 90, 0});  // grazing: ambient only
    ExpectPixel(Frame(), kW / 2, kH / 2, Color(0.8f, 0.4f, 0.2f) * 0.2f);

    // A point light 1 unit in front, reaching 4: (1 - 1/4)² of its light arrives.
    sun->SetEnabled(false);
    GameObject* lamp = GameObject::Create("lamp");
    lamp->transform().SetPosition({0, 0, -1});
    auto* point = lamp->AddComponent<Light>();
    point->type = LightType::Point;
    point->range = 4.f;
    ExpectPixel(Frame(), kW / 2, kH / 2, Color(0.8f, 0.4f, 0.2f) * (0.2f + 0.5625f), 4.f / 255.f);
}

// Each surface gets the lights that reach it, whichever place they take among the frame's lights:
// a red lamp before the left quad, a green one before the right, and a blue one nearest the
// camera that reaches neither.
TEST_F(GLRendererTest, EachSurfaceIsLitByTheLightsThatReachIt) {
    Sun({0, 0, 0}, 1.f)->SetEnabled(false);
    auto white = Mat(Color::white());
    Quad(0.f, white, Vector3(1.f))->transform().SetPosition({-1.5f, 0, 0});
    Quad(0.f, white, Vector3(1.f))->transform().SetPosition({1.5f, 0, 0});
    auto lamp = [](const Vector3& at, const Color& c) {
        GameObject* go = GameObject::Create("lamp");
        go->transform().SetPosition(at);
        auto* l = go->AddComponent<Light>();
        l->type = LightType::Point;
        l->color = c;
        l->range = 1.f;
        return l;
    };
    lamp({0, 0, -4.5f}, Color::blue());
    lamp({-1.5f, 0, -0.5f}, Color::red());
    lamp({1.5f, 0, -0.5f}, Color::green());
    const Bitmap img = Frame();
    // Half a unit away within a reach of 1: a quarter of the light arrives.
    const Vector3 left = camera->WorldToScreenPoint({-1.5f, 0, 0}), right = camera->WorldToScreenPoint({1.5f, 0, 0});
    ExpectPixel(img, static_cast<int>(left.x), kH - 1 - static_cast<int>(left.y), Color(0.45f, 0.2f, 0.2f), 4.f / 255.f);
    ExpectPixel(img, static_cast<int>(right.x), kH - 1 - static_cast<int>(right.y), Color(0.2f, 0.45f, 0.2f), 4.f / 255.f);
}

// A spot lights what lies in its cone and nothing beside it, however near.
TEST_F(GLRendererTest, ASpotLightsOnlyWhatIsInItsCone) {
    Sun({0, 0, 0}, 1.f)->SetEnabled(false);
    auto white = Mat(Color::white());
    Quad(0.f, white, Vector3(1.f))->transform().SetPosition({-1.5f, 0, 0});
    Quad(0.f, white, Vector3(1.f))->transform().SetPosition({1.5f, 0, 0});
    GameObject* go = GameObject::Create("spot");
    go->transform().SetPosition({1.5f, 0, -1.f});  // one unit before the right quad, facing it
    auto* spot = go->AddComponent<Light>();
    spot->type = LightType::Spot;
    spot->range = 4.f;
    spot->spotAngle = 40.f;
    const Bitmap img = Frame();
    const Vector3 left = camera->WorldToScreenPoint({-1.5f, 0, 0}), right = camera->WorldToScreenPoint({1.5f, 0, 0});
    // On its axis: (1 - 1/4)² of its light; the left quad, 3.2 units off, stays in the ambient light.
    ExpectPixel(img, static_cast<int>(right.x), kH - 1 - static_cast<int>(right.y), Color(1, 1, 1) * (0.2f + 0.5625f),
                4.f / 255.f);
    ExpectPixel(img, static_cast<int>(left.x), kH - 1 - static_cast<int>(left.y), Color(0.2f, 0.2f, 0.2f), 4.f / 255.f);
}

TEST_F(GLRendererTest, EmissionShowsInTheDarkOnlyWithItsKeyword) {
    Sun({0, 90, 0}, 1.f);
    lights->ambient = Color::black();
    auto m = Mat(Color::black());
    m->DefineColor("_EmissionColor", Color(0, 1, 0, 1));
    MeshRenderer* r = Quad(0.f, m);
    camera->backgroundColor = Color(0, 0, 1, 1);
    ExpectPixel(Frame(), kW / 2, kH / 2, Color::black());
    r->material()->EnableKeyword("_EMISSION");
    ExpectPixel(Frame(), kW / 2, kH / 2, Color(0, 1, 0));
}

TEST_F(GLRendererTest, SmoothSurfacesShineWhereTheSunMeetsTheView) {
    // The sun from behind the camera onto the quad, straight back into the view.
    Sun({0, 0, 0}, 0.5f);
    MeshRenderer* r = Quad(0.f, Mat({0.8f, 0.4f, 0.2f, 1}));
    r->material()->DefineFloat("_Smoothness", 0.f);
    ExpectPixel(Frame(), kW / 2, kH / 2, Color(0.8f, 0.4f, 0.2f) * 0.7f);
    r->material()->SetFloat("_Smoothness", 0.5f);
    ExpectPixel(Frame(), kW / 2, kH / 2, Color(0.8f, 0.4f, 0.2f) * 0.7f + Color(0.375f, 0.375f, 0.375f, 0.f),
                4.f / 255.f);
}

TEST_F(GLRendererTest, ParticlesAreRoundDotsInTheirRenderersColour) {
    GameObject* go = GameObject::Create("fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.startSpeed = 0.f;
    ps->main.startSize = 2.f;
    ps->main.startLifetime = 10.f;
    auto* pr = go->AddComponent<ParticleSystemRenderer>();
    pr->SetSharedMaterial(Mat({1.f, 0.f, 0.f, 1}, "Particles"));
    ps->Emit(1);
    const Bitmap img = Frame();
    EXPECT_EQ(renderer->stats().particles, 1);
    ExpectPixel(img, kW / 2, kH / 2, Color(1.f, 0.f, 0.f), 8.f / 255.f);
    // Round: the corner of its square stays background.
    const int halfSide = static_cast<int>(kH / 2 / std::tan(30.f * Mathf::Deg2Rad) / 5.f) - 2;
    ExpectPixel(img, kW / 2 + halfSide, kH / 2 + halfSide, Color::black());
    pr->SetEnabled(false);
    ExpectPixel(Frame(), kW / 2, kH / 2, Color::black());
}

TEST_F(GLRendererTest, UnlitSurfacesKeepTheirColour) {
    lights->ambient = Color::black();
    Sun({0, 90, 0}, 1.f);
    Quad(0.f, Mat({0.8f, 0.1f, 0.3f, 1}, "Unlit"));
    ExpectPixel(Frame(), kW / 2, kH / 2, Color(0.8f, 0.1f, 0.3f));
}

TEST_F(GLRendererTest, TransparentSurfacesBlendBackToFront) {
    // Enabled nearest first: only sorting draws the far one first.
    Quad(1.f, Mat({0, 1, 0, 0.5f}, "Unlit"));
    Quad(2.f, Mat({0, 0, 1, 0.5f}, "Unlit"));
    ExpectPixel(Frame(), kW / 2, kH / 2, Color(0, 0.5f, 0.25f));
}

TEST_F(GLRendererTest, OpaqueSurfacesBehindGlassShowThroughIt) {
    Quad(1.f, Mat({0, 1, 0, 0.5f}, "Unlit"));
    Quad(3.f, Mat({1, 0, 0, 1}, "Unlit"));  // enabled after the glass
    ExpectPixel(Frame(), kW / 2, kH / 2, Color(0.5f, 0.5f, 0));
}

TEST_F(GLRendererTest, HiddenRenderersAndCulledLayersDrawNothing) {
    MeshRenderer* r = Quad(0.f, Mat({1, 0, 0, 1}, "Unlit"));
    ExpectPixel(Frame(), kW / 2, kH / 2, Color(1, 0, 0));
    r->SetEnabled(false);
    ExpectPixel(Frame(), kW / 2, kH / 2, Color::black());
    r->SetEnabled(true);
    r->gameObject().SetLayer(5);
    camera->cullingMask = ~(1u << 5);
    ExpectPixel(Frame(), kW / 2, kH / 2, Color::black());
}

TEST_F(GLRendererTest, SolidsShowTheirOuterFacesAlsoWhenMirrored) {
    GameObject* go = GameObject::Create("box");
    go->transform().SetEulerAngles({20, 30, 0});
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateBox());
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Mat({0, 0, 1, 1}, "Unlit"));
    ExpectPixel(Frame(), kW / 2, kH / 2, Color(0, 0, 1));
    // Seen from inside, a box shows nothing: its faces turn away.
    camera->transform().SetPosition({0, 0, 0});
    ExpectPixel(Frame(), kW / 2, kH / 2, Color::black());
    camera->transform().SetPosition({0, 0, -5});
    go->transform().SetLocalScale({-1, 1, 1});
    ExpectPixel(Frame(), kW / 2, kH / 2, Color(0, 0, 1));
}

TEST_F(GLRendererTest, EditedMeshesAreDrawnAsTheyAreNow) {
    MeshRenderer* r = Quad(0.f, Mat({1, 0, 0, 1}, "Unlit"));
    auto mesh = r->GetComponent<MeshFilter>()->sharedMesh();
    ExpectPixel(Frame(), kW / 2, kH / 2, Color(1, 0, 0));
    // Slide the quad's vertices to the right: the middle empties, the right side fills.
    auto v = mesh->vertices();
    for (auto& p : v) p.x += 1.5f;
    mesh->SetVertices(v);
    Bitmap img = Frame();
    ExpectPixel(img, kW / 2, kH / 2, Color::black());
    ExpectPixel(img, kW / 2 + 60, kH / 2, Color(1, 0, 0));
    // A new mesh in the filter replaces the old one.
    r->GetComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateQuad());
    ExpectPixel(Frame(), kW / 2, kH / 2, Color(1, 0, 0));
}

TEST_F(GLRendererTest, TheViewFollowsTheMainCamera) {
    GameObject* go = GameObject::Create("box");
    go->transform().SetPosition({3, 0, 0});
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateBox());
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Mat({1, 1, 0, 1}, "Unlit"));
    Bitmap img = Frame();
    // Right of centre on the screen, since +X is right.
    ExpectPixel(img, kW / 2, kH / 2, Color::black());
    camera->transform().LookAt(Vector3(3, 0, 0));
    ExpectPixel(Frame(), kW / 2, kH / 2, Color(1, 1, 0));
    camera->backgroundColor = Color(0.25f, 0.5f, 0.75f, 1);
    ExpectPixel(Frame(), 2, 2, Color(0.25f, 0.5f, 0.75f));
}

TEST_F(GLRendererTest, OutlinesRimTheirObject) {
    MeshRenderer* r = Quad(0.f, Mat({0, 0, 1, 1}, "Unlit"), Vector3(1.f));
    auto* outline = r->gameObject().AddComponent<Outline>();
    outline->color = Color(1, 0, 0, 1);
    outline->width = 6.f;
    // The quad is 1 unit wide at 5 units: find its right edge on the screen.
    Bitmap img = Frame();
    int edge = kW / 2;
    while (edge < kW && img.At(edge, kH / 2).b > 0.5f) ++edge;
    ASSERT_LT(edge, kW - 10);
    ExpectPixel(img, edge + 2, kH / 2, Color(1, 0, 0));
    ExpectPixel(img, kW / 2, kH / 2, Color(0, 0, 1));  // the object itself stays as it is
    ExpectPixel(img, edge + 9, kH / 2, Color::black());
    outline->SetEnabled(false);
    ExpectPixel(Frame(), edge + 2, kH / 2, Color::black());
}

TEST_F(GLRendererTest, OverlayPanelsAndTheirTextDrawOverTheScene) {
    Quad(0.f, Mat({1, 0, 0, 1}, "Unlit"), Vector3(10.f));  // fills the view
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    GameObject* panelGo = GameObject::Create("Panel", &canvasGo->transform());
    auto* panelRect = panelGo->AddComponent<RectTransform>();
    panelRect->SetAnchors({0, 0}, {0, 0});
    panelRect->SetPivot({0, 0});
    panelRect->SetAnchoredPosition({10, 10});
    panelRect->SetSizeDelta({100, 60});
    auto* panel = panelGo->AddComponent<Image>();
    panel->color = Color(0, 0, 1, 1);
    GameObject* labelGo = GameObject::Create("Label", &panelGo->transform());
    auto* labelRect = labelGo->AddComponent<RectTransform>();
    labelRect->SetAnchors({0, 0}, {1, 1});
    labelRect->SetSizeDelta({0, 0});
    auto* label = labelGo->AddComponent<Label>();
    label->fontSize = 24.f;
    label->alignment = TextAnchor::MiddleCenter;
    label->SetText("<color=yellow>HELLO</color>");

    Bitmap img = Frame();
    // Screen y is up in the UI, down in the picture: the panel spans rows kH-70 .. kH-10.
    ExpectPixel(img, 14, kH - 14, Color(0, 0, 1));              // panel corner, no text there
    ExpectPixel(img, 120, kH - 40, Color(1, 0, 0));             // beside the panel: the scene
    int yellow = 0;
    for (int y = kH - 70; y < kH - 10; ++y)
        for (int x = 10; x < 110; ++x) {
            Color c = img.At(x, y);
            if (c.r > 0.9f && c.g > 0.8f && c.b < 0.2f) ++yellow;
        }
    EXPECT_GT(yellow, 40);  // the text's strokes
    EXPECT_GT(renderer->stats().uiElements, 1);

    panelGo->SetActive(false);
    ExpectPixel(Frame(), 14, kH - 14, Color(1, 0, 0));
}

TEST_F(GLRendererTest, WorldCanvasesAreHiddenBehindNearerObjects) {
    GameObject* canvasGo = GameObject::Create("Board");
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    auto* rt = canvasGo->GetComponent<RectTransform>();
    rt->SetSizeDelta({400, 400});
    canvasGo->transform().SetPosition({0, 0, 2});
    canvasGo->transform().SetLocalScale(Vector3(0.01f));  // 4 x 4 units
    GameObject* fill = GameObject::Create("Fill", &canvasGo->transform());
    auto* fillRect = fill->AddComponent<RectTransform>();
    fillRect->SetAnchors({0, 0}, {1, 1});
    fillRect->SetSizeDelta({0, 0});
    fill->AddComponent<Image>()->color = Color(0, 1, 0, 1);

    Bitmap img = Frame();
    ExpectPixel(img, kW / 2, kH / 2, Color(0, 1, 0));
    // A box in front covers the middle; the board still shows around it.
    GameObject* box = GameObject::Create("box");
    box->transform().SetPosition({0, 0, 0});
    box->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateBox());
    box->AddComponent<MeshRenderer>()->SetSharedMaterial(Mat({1, 0, 0, 1}, "Unlit"));
    img = Frame();
    ExpectPixel(img, kW / 2, kH / 2, Color(1, 0, 0));
    ExpectPixel(img, kW / 2 + 20, kH / 2, Color(0, 1, 0));
    // Behind the board the box is hidden by it.
    box->transform().SetPosition({0, 0, 4});
    ExpectPixel(Frame(), kW / 2, kH / 2, Color(0, 1, 0));
}

TEST_F(GLRendererTest, MasksCutWorldCanvasesOnTheScreen) {
    GameObject* canvasGo = GameObject::Create("Board");
    canvasGo->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    canvasGo->GetOrAddComponent<RectTransform>()->SetSizeDelta({400, 400});
    canvasGo->transform().SetLocalScale(Vector3(0.01f));
    // The left half is a mask; the picture under it is as wide as the whole board.
    GameObject* viewport = GameObject::Create("Viewport", &canvasGo->transform());
    auto* vr = viewport->AddComponent<RectTransform>();
    vr->SetAnchors({0, 0}, {0.5f, 1});
    vr->SetSizeDelta({0, 0});
    viewport->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create("Content", &viewport->transform());
    auto* cr = content->AddComponent<RectTransform>();
    cr->SetAnchors({0, 0}, {0, 1});
    cr->SetPivot({0, 0.5f});
    cr->SetSizeDelta({400, 0});
    content->AddComponent<Image>()->color = Color(1, 1, 1, 1);
    Bitmap img = Frame();
    ExpectPixel(img, kW / 2 - 10, kH / 2, Color(1, 1, 1));
    ExpectPixel(img, kW / 2 + 10, kH / 2, Color::black());
}

TEST_F(GLRendererTest, AScreenshotIsWrittenFromTheNextFrame) {
    Quad(0.f, Mat({1, 0.5f, 0, 1}, "Unlit"));
    const auto path = (std::filesystem::temp_directory_path() / "busfare_render_test.png").string();
    std::filesystem::remove(path);
    renderer->RequestScreenshot(path);
    EXPECT_TRUE(renderer->screenshotPending());
    world.Step(1.f / 60.f);
    EXPECT_FALSE(renderer->screenshotPending());
    Bitmap png = ReadPng(path);
    ASSERT_EQ(png.width, kW);
    ASSERT_EQ(png.height, kH);
    ExpectPixel(png, kW / 2, kH / 2, Color(1, 0.5f, 0));
    ExpectPixel(png, 1, 1, Color::black());
    EXPECT_EQ(png.At(0, 0).a, 1.f);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine
