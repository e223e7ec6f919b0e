#pragma once
// Shared helpers of every scene: timed visual and audio fades, randomisers for sounds, the key
// text of an input action, a diacritics remover, and rectangle tests for UI elements.
//
// Every timed routine runs one step per frame on the scaled game clock (so it stands still
// while the game is paused), moves linearly (rotations spherically) from the value it finds at
// its first step to its target, and ends by writing the target exactly. A duration of 0 or less
// writes the target in the starting step and ends without waiting a frame. A target that is
// destroyed while a routine runs ends the routine. Start them on a component of the caller:
//
//   StartCoroutine(Utils::StaticUtils::ChangeScale(&transform(), engine::Vector3(0.f), 0.3f));
//   co_await Utils::StaticUtils::ChangeImageOpacity(hint, 0.f, 0.5f);

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/input/InputBinding.h"
#include "engine/ui/Rect.h"

namespace engine {
class AudioSource;
class Image;
class InputAction;
class InputActionReference;
class Label;
class ParticleSystemRenderer;
class PlayerInput;
class RectTransform;
class Renderer;
class Transform;
}  // namespace engine

namespace Utils {

class StaticUtils {
public:
    StaticUtils() = delete;

    // ---- transforms, colours and transparency -------------------------------------------

    /// Turns the world rotation to look along `targetDir` (world up as up).
    static engine::Routine RotateInDirection(engine::Ref<engine::Transform> target, engine::Vector3 targetDir,
                                             float duration);
    /// Moves the local position to `targetPos`.
    static engine::Routine MoveLocallyToPosition(engine::Ref<engine::Transform> target, engine::Vector3 targetPos,
                                                 float duration);
    /// Turns the local rotation to `targetRot`.
    static engine::Routine RotateLocallyToTargetRot(engine::Ref<engine::Transform> target,
                                                    engine::Quaternion targetRot, float duration);
    /// Scales the local scale to `targetScale`.
    static engine::Routine ChangeScale(engine::Ref<engine::Transform> target, engine::Vector3 targetScale,
                                       float duration);
    /// Changes a label's colour to `targetColor`.
    static engine::Routine ChangeTMPColor(engine::Ref<engine::Label> label, engine::Color targetColor, float duration);
    /// Fades the main colour's alpha of every renderer whose material has a property "_color" to
    /// `targetTransparency`, keeping the r, g, b of `originalColor`. The fade starts from the alpha
    /// of the first renderer that still exists.
    static engine::Routine ChangeRenderersTransparency(std::vector<engine::Ref<engine::Renderer>> renderers,
                                                       float targetTransparency, float duration,
                                                       engine::Color originalColor);
    /// Fades the main colour's alpha of every particle renderer to `targetTransparency`, from the
    /// colour of the first one that still exists.
    static engine::Routine ChangeParticlesTransparency(
        std::vector<engine::Ref<engine::ParticleSystemRenderer>> renderers, float targetTransparency,
        float duration);
    /// Changes the main colour of every renderer to `targetColor`, from the colour of the first
    /// one that still exists. An empty list runs for its duration and changes nothing.
    static engine::Routine ChangeRenderersColor(std::vector<engine::Ref<engine::Renderer>> renderers,
                                                engine::Color targetColor, float duration);
    /// Changes the float "_Smoothness" of every renderer's material to `targetSmoothness`.
    static engine::Routine ChangeRenderersSmoothness(std::vector<engine::Ref<engine::Renderer>> renderers,
                                                     float targetSmoothness, float duration);
    /// Fades an image's alpha to `targetOpacity`, holding the r, g, b it had at the start.
    static engine::Routine ChangeImageOpacity(engine::Ref<engine::Image> image, float targetOpacity, float duration);
    /// Changes an image's colour to `targetColor`.
    static engine::Routine ChangeImageColor(engine::Ref<engine::Image> image, engine::Color targetColor,
                                            float duration);

    // ---- audio --------------------------------------------------------------------------

    /// Pitch becomes a uniform random value in [minPitch, maxPitch].
    static void RandomizeAudioPitch(engine::AudioSource& source, float minPitch, float maxPitch);
    /// Volume becomes centerVolume plus a uniform random value in [-volumeRange, volumeRange].
    static void RandomizeAudioVolume(engine::AudioSource& source, float centerVolume, float volumeRange);
    /// Fades the volume to 0, then stops the source and puts its volume back as it was.
    static engine::Routine GraduallyStopAudio(engine::Ref<engine::AudioSource> source, float duration);
    /// Starts the source from volume 0 and fades it up to the volume it had.
    static engine::Routine GraduallyStartAudio(engine::Ref<engine::AudioSource> source, float duration);
    /// Fades the volume to `targetVolume`.
    static engine::Routine GraduallyChangeAudioVolume(engine::Ref<engine::AudioSource> source, float targetVolume,
                                                      float duration);

    // ---- text ---------------------------------------------------------------------------

    /// The keys or buttons that trigger `action` in the control scheme `playerInput` uses now:
    /// the action's own display text when fewer than two bindings belong to the scheme, else the
    /// texts of the scheme's composite parts run together.
    static std::string MakeCompositeDisplayString(const engine::InputActionReference& action,
                                                  const engine::PlayerInput& playerInput);
    /// The bindings of `action`, in order, that are not composites and whose group text contains
    /// `controlScheme` (parts of composites included).
    static std::vector<engine::InputBinding> GetBindingsForControlScheme(const engine::InputAction& action,
                                                                         std::string_view controlScheme);
    /// `input` decomposed with its combining marks dropped ("Crème" -> "Creme").
    static std::string RemoveDiacritics(std::string_view input);

    // ---- UI rectangles ------------------------------------------------------------------

    /// Whether a screen point lies in the rectangle of an overlay UI element (left and bottom
    /// edges inside, right and top edges outside).
    static bool IsPositionInsideRectTransform(engine::Vector2 position, const engine::RectTransform& rectTransform);
    /// The rectangle in world space, from its bottom-left to its top-right corner.
    static engine::Rect GetWorldRect(const engine::RectTransform& rectTransform);
    /// `position` (anchored coordinates) moved so that an element of `objRect`'s size stays
    /// inside `rect`; z unchanged.
    static engine::Vector3 ClampToRect(engine::Vector3 position, const engine::RectTransform& objRect,
                                       const engine::RectTransform& rect);
    /// Whether two UI rectangles overlap in world space (touching edges count).
    static bool RectsIntersect(const engine::RectTransform& rect1, const engine::RectTransform& rect2);
    /// Separating-axis test of two quads given by their corners (bottom-left, top-left,
    /// top-right, bottom-right).
    static bool DoRectanglesOverlap(const std::array<engine::Vector3, 4>& corners1,
                                    const std::array<engine::Vector3, 4>& corners2);
    /// Unit direction from `a` to `b`; zero when they are 1e-5 or less apart.
    static engine::Vector3 GetEdge(engine::Vector3 a, engine::Vector3 b);
    /// Whether the projections of both corner sets on `axis` overlap.
    static bool ProjectionsOverlap(engine::Vector3 axis, const std::array<engine::Vector3, 4>& corners1,
                                   const std::array<engine::Vector3, 4>& corners2);
    /// Smallest and largest dot product of `axis` with the corners.
    static void ProjectCorners(engine::Vector3 axis, const std::array<engine::Vector3, 4>& corners, float& min,
                               float& max);
};

}  // namespace Utils
