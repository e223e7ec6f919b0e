// Pointer events on 3D colliders through the main camera, and on world-space canvases.

#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "tests/support/UITestKit.h"

using namespace engine;

namespace {

// Counts the pointer events its object receives and keeps the camera and the hit point of the
// latest click.
struct Clicks : Component, IPointerClickHandler, IPointerEnterHandler, IPointerExitHandler {
    int clicks = 0, enters = 0, exits = 0;
    Camera* camera = nullptr;
    Vector3 where{0.f};
    void OnPointerClick(PointerEventData& e) override {
        ++clicks;
        camera = e.pressEventCamera();
        where = e.pointerPressRaycast.worldPosition;
    }
    void OnPointerEnter(PointerEventData&) override { ++enters; }
    void OnPointerExit(PointerEventData&) override { ++exits; }
};

struct WorldPointerTest : uitest::UIFixture {
    Camera* cam;
    GameObject* box;
    Clicks* boxClicks;
    // The camera and the box share x 0 and y 1, so the ray through the screen centre runs straight
    // along z into the box. The box is 2 deep around z 0, which puts its near face at -1.
    WorldPointerTest() {
        GameObject* c = GameObject::Create("Main Camera");
        c->SetTag("MainCamera");
        c->transform().SetPosition({0, 1, -10});
        cam = c->AddComponent<Camera>();
        box = GameObject::Create("Pocket");
        box->transform().SetPosition({0, 1, 0});
        box->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
        boxClicks = box->AddComponent<Clicks>();
    }
};

TEST_F(WorldPointerTest, AClickOnAColliderThroughTheCameraRay) {
    events->ClickAt(Screen({0, 0}));
    EXPECT_EQ(boxClicks->clicks, 1);
    EXPECT_EQ(boxClicks->camera, cam);
    EXPECT_NEAR(boxClicks->where.z, -1.f, 1e-3f);  // the near face
    EXPECT_FALSE(events->IsPointerOverGameObject());  // a 3D object is not UI
    EXPECT_EQ(boxClicks->enters, 1);
    // Moving off the box also has to end the hover, hence the one exit.
    events->ClickAt(Screen({500, 0}));  // beside it
    EXPECT_EQ(boxClicks->clicks, 1);
    EXPECT_EQ(boxClicks->exits, 1);
    // Layers the pointer ray leaves out are not hit.
    box->SetLayer(5);
    // The mask has every bit set but that of layer 5. Without it this click at the centre would
    // raise the count to 2.
    events->physicsLayerMask = ~(1 << 5);
    events->ClickAt(Screen({0, 0}));
    EXPECT_EQ(boxClicks->clicks, 1);
}

TEST_F(WorldPointerTest, OverlayUIInFrontTakesTheClick) {
    Button* b = MakeButton("hud", {0, 0});
    int clicks = 0;
    b->onClick.Add([&] { ++clicks; });
    events->ClickAt(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(boxClicks->clicks, 0);
    EXPECT_TRUE(events->IsPointerOverGameObject());
    // With the button gone, the same click at the same point reaches the box behind it.
    b->gameObject().SetActive(false);
    events->ClickAt(Screen({0, 0}));
    EXPECT_EQ(boxClicks->clicks, 1);
}

TEST_F(WorldPointerTest, WorldCanvasAndCollidersAreSortedByDistance) {
    auto* board = GameObject::Create("Board")->AddComponent<Canvas>();
    board->renderMode = RenderMode::WorldSpace;
    board->rectTransform().SetSizeDelta({400, 400});
    // UI units are scaled to world units: the board is 4 wide and the button on it 1.
    board->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    // The camera is at z -10, so the board is 7 away and the near face of the box 9.
    board->transform().SetPosition({0, 1, -3});  // in front of the box
    GameObject* bgo = GameObject::Create("boardButton", &board->transform());
    bgo->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
    bgo->AddComponent<Image>();
    auto* button = bgo->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    events->ClickAt(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(boxClicks->clicks, 0);
    EXPECT_TRUE(events->Click(*bgo));  // the centre of a world-space element, through the camera
    EXPECT_EQ(clicks, 2);

    // Now the board is 15 away, so the box takes the click.
    board->transform().SetPosition({0, 1, 5});  // behind the box now
    events->ClickAt(Screen({0, 0}));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(boxClicks->clicks, 1);
    auto hits = events->RaycastAll(Screen({0, 0}));
    // The button is still hit although the box covers it; it just comes later in the list.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_TRUE(hits[0].isPhysics);  // the box, nearer
    EXPECT_EQ(hits[1].gameObject.get(), bgo);
}

}  // namespace
