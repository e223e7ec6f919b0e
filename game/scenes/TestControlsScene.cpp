/*
 * Builds a small scene for trying out the player controls, all from code and inside one build
 * scope. The world comes first: light, ground, crates, a first-person walker, and a figure with a
 * camera placed to orbit it. The HUD follows, and its right-hand drag area is handed to the orbit
 * camera, which is why that camera's controller is added only after the HUD exists. The start
 * button is tied to a loader made just before it.
 */
#include "game/scenes/TestControlsScene.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Light.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/frame/AsyncLoader.h"
#include "game/player/CameraTouchZone.h"
#include "game/player/InputScreen.h"
#include "game/player/MoveCamUI.h"
#include "game/player/PlayerControllrFP.h"
#include "game/player/PlayerKey.h"
#include "game/player/RTSCam.h"
#include "game/player/StartGame.h"
#include "game/player/TutorialCheck.h"
#include "game/player/UIInteractionChecker.h"

namespace Scenes {

using namespace engine;

namespace {

// A drag area in a bottom corner of the screen, leaving the middle to the touch look reader.
template <class Area>
Area* DragArea(GameObject* canvas, const char* name, float anchorX, const char* caption) {
    // The same anchorX serves as anchor and pivot, so the area hugs its corner: 0 gives the left
    // corner with a margin of 24 to the right, 1 the right corner with 24 to the left.
    auto b = MakeUi(name, canvas).Rect({anchorX, 0.f}, {anchorX, 0.f}, {anchorX, 0.f}, {anchorX < 0.5f ? 24.f : -24.f, 24.f},
                                      {320.f, 220.f});
    Image* image = b.AddImage(Color(1.f, 1.f, 1.f, 0.18f));
    auto* area = b.Add<Area>();
    area->imgCamControlArea = image;
    area->speed = 10.f;
    // The caption doesn't take the pointer, so a drag that starts on the text still reaches the
    // area under it.
    MakeUi("Caption", b.go()).Fill(8.f).AddLabel(caption, 24.f, TextAnchor::UpperCenter)->raycastTarget = false;
    return area;
}

}  // namespace

void BuildTestControlsScene() {
    // Every Awake waits until the scope ends, so a component may be added first and given its
    // references on later lines, as the start button's loader is.
    BuildScope scope;
    Make("Sun").Euler({50.f, -30.f, 0.f}).With<Light>([](Light& l) {
        l.type = LightType::Directional;
        l.intensity = 1.f;
    });
    Make("Ground").Scale({6.f, 1.f, 6.f}).Mesh(PrimitiveType::Plane).Paint({0.45f, 0.52f, 0.42f, 1.f}).Collider();
    // The crates stand at x -6, -2, 2 and 6, with their middles half a unit up so that unit cubes
    // rest on the ground.
    for (int i = 0; i < 4; ++i)
        Make("Crate").At({-6.f + 4.f * static_cast<float>(i), 0.5f, 8.f}).Mesh(PrimitiveType::Cube)
            .Paint({0.8f, 0.45f, 0.2f, 1.f}).Collider();

    // The walker: its own transform carries the view; the body is a capsule sweep.
    auto walker = Make("Walker").Tag("MainCamera").At({0.f, 1.6f, -6.f});
    walker.Add<CharacterController>([](CharacterController& c) {
        c.SetHeight(1.8f);
        c.SetRadius(0.3f);
        // The walker's transform sits at eye height, 1.6, so the capsule's middle is 0.7 lower, at
        // 0.9. With a height of 1.8 it reaches from 0 to 1.8, feet on the ground. A change to the
        // eye height or the body height needs a new centre.
        c.SetCenter({0.f, -0.7f, 0.f});
    });
    walker.Add<Player::PlayerControllrFP>([](Player::PlayerControllrFP& p) {
        p.speedMove = 4.f;
        p.speedRot = 2.f;
        p.jump = 4.f;
        p.airGravity = 9.81f;
        p.groundGravity = 2.f;
        p.clampAngle = {70.f, 70.f};
    });
    walker.Add<Camera>([](Camera& c) { c.backgroundColor = Color(0.55f, 0.7f, 0.88f, 1.f); });

    // The figure the key tester drives, and the orbit camera round it.
    auto figure = Make("KeyTester").At({0.f, 0.f, 0.f}).Euler({0.f, 180.f, 0.f});  // facing the walker
    Make("Body", figure.tr()).Local({0.f, 0.9f, 0.f}).Scale({0.6f, 0.9f, 0.6f}).Mesh(PrimitiveType::Capsule)
        .Paint({0.3f, 0.45f, 0.8f, 1.f});
    Make("Head", figure.tr()).Local({0.f, 1.95f, 0.f}).Scale(0.4f).Mesh(PrimitiveType::Sphere).Paint({0.95f, 0.8f, 0.65f, 1.f});
    // The nose sticks out along local z and shows which way the figure faces as the animator turns
    // or moves it.
    Make("Nose", figure.tr()).Local({0.f, 1.95f, 0.22f}).Scale(0.1f).Mesh(PrimitiveType::Cube).Paint({0.9f, 0.3f, 0.3f, 1.f});
    figure.Add<Animator>()->SetController(Assets::Load<AnimatorController>("animators/key_tester"));
    figure.Add<Player::PlayerKey>();
    // The camera hangs 5 units behind a pivot at the figure's chest, so a turn of the pivot
    // carries it round the figure at a fixed distance.
    auto pivot = Make("OrbitPivot").At({0.f, 1.2f, 0.f});
    auto orbit = Make("OrbitCamera", pivot.tr()).Local({0.f, 0.f, -5.f});
    orbit.Add<Camera>();

    // The HUD: the two drag areas, the start button; the reader, the logger and the check.
    if (!FindObjectOfType<EventSystem>(true)) Make("EventSystem").Add<EventSystem>();
    auto canvas = Make("HUD").With<Canvas>().With<CanvasScaler>([](CanvasScaler& s) {
        s.uiScaleMode = ScaleMode::ScaleWithScreenSize;
        s.referenceResolution = {1280.f, 720.f};
        // Halfway between 0 and 1, so width and height weigh equally when the screen's shape
        // differs from 1280 by 720.
        s.matchWidthOrHeight = 0.5f;
    });
    DragArea<Player::CameraTouchZone>(canvas.go(), "CameraTouchZone", 0.f, "Drag");
    auto* orbitArea = DragArea<Player::MoveCamUI>(canvas.go(), "MoveCamUI", 1.f, "Orbit");
    orbit.Add<Player::RTSCam>([&](Player::RTSCam& r) {
        r.moveCamUI = orbitArea;
        r.bodyTransform = figure.tr();
    });
    auto* loader = Make("AsyncLoader").Add<Utils::AsyncLoader>();
    // Anchor and pivot are both the top left corner, so the offset puts the button 24 in from the
    // left and 24 down.
    auto start = MakeUi("StartButton", canvas.go()).Rect({0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}, {24.f, -24.f}, {200.f, 64.f});
    start.AddImage(Color(0.2f, 0.55f, 0.3f, 0.95f));
    auto* starter = start.Add<Player::StartGame>();
    starter->asyncLoader = loader;
    start.AddButton()->onClick.Add(starter, &Player::StartGame::StartGameViaButton);
    MakeUi("Caption", start.go()).Fill(4.f).AddLabel("Start", 30.f, TextAnchor::MiddleCenter)->raycastTarget = false;
    Make("InputScreen").With<Player::InputScreen>();
    Make("UIInteractionChecker").With<Player::UIInteractionChecker>();
    Make("TutorialCheck").With<Player::TutorialCheck>();
}

}  // namespace Scenes
