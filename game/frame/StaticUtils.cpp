/*
 * Collects shared helpers for timed fades and movements, text from input bindings, and rectangle
 * geometry. A timed routine takes its end points once, creates a Progress, writes a blended value
 * frame by frame and sets the end state directly when time is up. Routines for a single object
 * stop quietly when it vanishes, while those for a renderer list run their full duration and skip
 * dead entries. They do not know of each other, so two routines on the same property overwrite one
 * another. The overlap test runs from RectsIntersect through DoRectanglesOverlap down to the
 * projected corners.
 */
#include "game/frame/StaticUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/ParticleSystemRenderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/geom/Material.h"
#include "engine/geom/Renderer.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionReference.h"
#include "engine/input/PlayerInput.h"
#include "engine/platform/Unicode.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Utils {

using namespace engine;

namespace {

// The clock and progress of one timed effect. The start is the game time of the frame in which
// the effect began; the end is reached when the clock is at or past start + duration.
struct Progress {
    // Read when the Progress is constructed, so a routine creates it after reading its start
    // values and just before its loop.
    double start = Time::time;
    float duration = 0.f;

    explicit Progress(float d) : duration(d) {}
    // With a duration of zero or less this is true at the first check, so the routine sets its end
    // state without waiting for a frame.
    bool Ended() const { return Time::time >= start + static_cast<double>(duration); }
    float T() const {
        // Avoids a division by zero and treats an effect without length as complete.
        if (duration <= 0.f) return 1.f;
        // The difference is taken in double and only the ratio is narrowed, which keeps small
        // steps exact late in a long run. With start 10 and duration 2, a clock of 10.5 gives
        // 0.25.
        return Mathf::Clamp01(static_cast<float>((Time::time - start) / static_cast<double>(duration)));
    }
};

// At t = 1 rounding can miss b slightly, which is one reason the routines write the target itself
// at the end.
Vector3 LerpVec(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

// The material of the first renderer in the list that still exists and has one.
template <class R>
Material* FirstMaterial(const std::vector<Ref<R>>& renderers) {
    // List order matters: the first usable material supplies the start value for the whole group.
    for (const Ref<R>& r : renderers)
        if (R* live = r.get())
            if (Material* m = live->material().get()) return m;
    return nullptr;
}

constexpr const char* kSmoothness = "_Smoothness";
// The transparency fade tests this exact (lower-case) name, and writes the main colour.
constexpr const char* kFadeProperty = "_color";

// Writers over the renderers that still exist and have a material.
template <class R>
void SetMainColor(const std::vector<Ref<R>>& renderers, const Color& c, const char* requiredProperty = nullptr) {
    // Without a requiredProperty every material is written; with one, each material is tested on
    // its own, so a mixed list is changed only in part.
    for (const Ref<R>& r : renderers)
        if (R* live = r.get())
            if (Material* m = live->material().get(); m && (!requiredProperty || m->HasProperty(requiredProperty)))
                m->SetColor(c);
}

void SetSmoothness(const std::vector<Ref<Renderer>>& renderers, float v) {
    for (const Ref<Renderer>& r : renderers)
        if (Renderer* live = r.get())
            if (Material* m = live->material().get()) m->SetFloat(kSmoothness, v);
}

}  // namespace

// ---- transforms ---------------------------------------------------------------------------

Routine StaticUtils::RotateInDirection(Ref<Transform> target, Vector3 targetDir, float duration) {
    if (!target) co_return;
    const Quaternion from = target->rotation();
    // The direction becomes a world rotation once, at the start; later movement of the target does
    // not change where it will face.
    const Quaternion to = Quat::LookRotation(targetDir, Vec3::up);
    const Progress p(duration);
    // The reference is resolved again on each pass because the target may be destroyed while the
    // routine is suspended. A pointer kept across NextFrame could dangle.
    while (Transform* t = target.get()) {
        if (p.Ended()) {
            t->SetRotation(to);
            co_return;
        }
        // Blending from the stored start rotation, not from the current one, makes the result
        // depend on elapsed time alone and not on the frame rate.
        t->SetRotation(Quat::Slerp(from, to, p.T()));
        co_await NextFrame();
    }
}

Routine StaticUtils::MoveLocallyToPosition(Ref<Transform> target, Vector3 targetPos, float duration) {
    if (!target) co_return;
    // Working in the parent's frame lets the object ride along with a moving parent during the
    // move.
    const Vector3 from = target->localPosition();
    const Progress p(duration);
    while (Transform* t = target.get()) {
        if (p.Ended()) {
            t->SetLocalPosition(targetPos);
            co_return;
        }
        t->SetLocalPosition(LerpVec(from, targetPos, p.T()));
        co_await NextFrame();
    }
}

Routine StaticUtils::RotateLocallyToTargetRot(Ref<Transform> target, Quaternion targetRot, float duration) {
    if (!target) co_return;
    // The start and the goal are both relative to the parent, unlike RotateInDirection, which
    // turns in world space.
    const Quaternion from = target->localRotation();
    const Progress p(duration);
    while (Transform* t = target.get()) {
        if (p.Ended()) {
            t->SetLocalRotation(targetRot);
            co_return;
        }
        t->SetLocalRotation(Quat::Slerp(from, targetRot, p.T()));
        co_await NextFrame();
    }
}

Routine StaticUtils::ChangeScale(Ref<Transform> target, Vector3 targetScale, float duration) {
    if (!target) co_return;
    // Each axis is blended separately, so a non-uniform targetScale is reached on all three axes
    // at the same moment.
    const Vector3 from = target->localScale();
    const Progress p(duration);
    while (Transform* t = target.get()) {
        if (p.Ended()) {
            t->SetLocalScale(targetScale);
            co_return;
        }
        t->SetLocalScale(LerpVec(from, targetScale, p.T()));
        co_await NextFrame();
    }
}

// ---- colours ------------------------------------------------------------------------------

Routine StaticUtils::ChangeTMPColor(Ref<Label> label, Color targetColor, float duration) {
    if (!label) co_return;
    // The whole colour is blended, alpha included, so a targetColor with a different alpha fades
    // the text as well.
    const Color from = label->color;
    const Progress p(duration);
    while (Label* l = label.get()) {
        if (p.Ended()) {
            l->color = targetColor;
            co_return;
        }
        l->color = Color::Lerp(from, targetColor, p.T());
        co_await NextFrame();
    }
}

Routine StaticUtils::ChangeRenderersTransparency(std::vector<Ref<Renderer>> renderers, float targetTransparency,
                                                 float duration, Color originalColor) {
    Color from(originalColor.r, originalColor.g, originalColor.b, 1.f);
    // Only the alpha is taken from the material; r, g and b come from originalColor. All renderers
    // start from this one alpha: if the first has 0.2 and another 0.8, the other is written with
    // 0.2 on the first frame. With no material at all the start is opaque.
    if (Material* first = FirstMaterial(renderers)) from.a = first->color().a;
    const Color to(originalColor.r, originalColor.g, originalColor.b, targetTransparency);
    const Progress p(duration);
    // Renderers that are gone, or whose material lacks the fade property, are left alone; the
    // routine still takes its whole duration.
    while (true) {
        if (p.Ended()) {
            SetMainColor(renderers, to, kFadeProperty);
            co_return;
        }
        SetMainColor(renderers, Color::Lerp(from, to, p.T()), kFadeProperty);
        co_await NextFrame();
    }
}

Routine StaticUtils::ChangeParticlesTransparency(std::vector<Ref<ParticleSystemRenderer>> renderers,
                                                 float targetTransparency, float duration) {
    Color from = Color::white();
    // The first material gives r, g and b as well as alpha, so every system in the list is written
    // with that one colour. No property test is made here, unlike in the renderer fade above.
    if (Material* first = FirstMaterial(renderers)) from = first->color();
    const Color to(from.r, from.g, from.b, targetTransparency);
    const Progress p(duration);
    while (true) {
        if (p.Ended()) {
            SetMainColor(renderers, to);
            co_return;
        }
        SetMainColor(renderers, Color::Lerp(from, to, p.T()));
        co_await NextFrame();
    }
}

Routine StaticUtils::ChangeRenderersColor(std::vector<Ref<Renderer>> renderers, Color targetColor, float duration) {
    Color from = Color::white();
    // One start colour serves the whole list, so renderers that began with different colours share
    // the same one from the first write on.
    if (Material* first = FirstMaterial(renderers)) from = first->color();
    const Progress p(duration);
    while (true) {
        if (p.Ended()) {
            SetMainColor(renderers, targetColor);
            co_return;
        }
        SetMainColor(renderers, Color::Lerp(from, targetColor, p.T()));
        co_await NextFrame();
    }
}

Routine StaticUtils::ChangeRenderersSmoothness(std::vector<Ref<Renderer>> renderers, float targetSmoothness,
                                               float duration) {
    float from = 0.f;
    // The value of the first material is the start for all; 0 is used when no renderer has a
    // material.
    if (Material* first = FirstMaterial(renderers)) from = first->GetFloat(kSmoothness);
    const Progress p(duration);
    while (true) {
        if (p.Ended()) {
            SetSmoothness(renderers, targetSmoothness);
            co_return;
        }
        // A plain linear blend: from 0.2 to 0.8 at half the duration gives 0.5.
        SetSmoothness(renderers, from + (targetSmoothness - from) * p.T());
        co_await NextFrame();
    }
}

Routine StaticUtils::ChangeImageOpacity(Ref<Image> image, float targetOpacity, float duration) {
    if (!image) co_return;
    const Color from = image->color;
    // The r, g, b read now are held for the whole fade, whatever else writes them meanwhile.
    const Color to(from.r, from.g, from.b, targetOpacity);
    const Progress p(duration);
    while (Image* img = image.get()) {
        if (p.Ended()) {
            img->color = to;
            co_return;
        }
        // Start and end differ only in alpha, so this blend changes the opacity alone.
        img->color = Color::Lerp(from, to, p.T());
        co_await NextFrame();
    }
}

Routine StaticUtils::ChangeImageColor(Ref<Image> image, Color targetColor, float duration) {
    if (!image) co_return;
    const Color from = image->color;
    const Progress p(duration);
    while (Image* img = image.get()) {
        if (p.Ended()) {
            img->color = targetColor;
            co_return;
        }
        // Alpha is blended along with r, g and b; to keep the opacity, pass a targetColor with the
        // image's current alpha.
        img->color = Color::Lerp(from, targetColor, p.T());
        co_await NextFrame();
    }
}

// ---- audio --------------------------------------------------------------------------------

void StaticUtils::RandomizeAudioPitch(AudioSource& source, float minPitch, float maxPitch) {
    source.SetPitch(Random::Range(minPitch, maxPitch));
}

void StaticUtils::RandomizeAudioVolume(AudioSource& source, float centerVolume, float volumeRange) {
    // The range extends to both sides of the centre: 0.8 with a range of 0.1 gives between 0.7 and
    // 0.9. The sum is not clamped here.
    source.SetVolume(centerVolume + Random::Range(-volumeRange, volumeRange));
}

Routine StaticUtils::GraduallyStopAudio(Ref<AudioSource> source, float duration) {
    if (!source) co_return;
    // Serves twice, as the start of the fade and as the volume restored after the stop. Starting
    // during another fade would therefore restore that momentary volume.
    const float from = source->volume();
    const Progress p(duration);
    while (AudioSource* s = source.get()) {
        if (p.Ended()) {
            // The stop comes before the volume is restored; the other way round, the sound could
            // be heard at full level again at the end of its fade.
            s->Stop();
            // Back to its old volume, so the next play is heard as loud as before.
            s->SetVolume(from);
            co_return;
        }
        s->SetVolume(from + (0.f - from) * p.T());
        co_await NextFrame();
    }
}

Routine StaticUtils::GraduallyStartAudio(Ref<AudioSource> source, float duration) {
    if (!source) co_return;
    // The volume set on the source is the goal of the fade, so it has to be read before the next
    // line silences the source.
    const float to = source->volume();
    // Silenced before Play, so playback does not begin at full volume.
    source->SetVolume(0.f);
    source->Play();
    const Progress p(duration);
    while (AudioSource* s = source.get()) {
        if (p.Ended()) {
            s->SetVolume(to);
            co_return;
        }
        s->SetVolume(p.T() * to);
        co_await NextFrame();
    }
}

Routine StaticUtils::GraduallyChangeAudioVolume(Ref<AudioSource> source, float targetVolume, float duration) {
    if (!source) co_return;
    // Only the volume changes here: playback is neither started nor stopped, and a source faded to
    // 0 keeps running silently.
    const float from = source->volume();
    const Progress p(duration);
    while (AudioSource* s = source.get()) {
        if (p.Ended()) {
            s->SetVolume(targetVolume);
            co_return;
        }
        s->SetVolume(from + (targetVolume - from) * p.T());
        co_await NextFrame();
    }
}

// ---- text ---------------------------------------------------------------------------------

namespace {

bool InScheme(const InputBinding& b, std::string_view controlScheme) {
    // The entry that heads a composite is left out while its parts are judged one by one, so a
    // four-key composite counts as four bindings, not five. A binding without groups belongs to no
    // scheme.
    return !b.isComposite && !b.groups.empty() && b.groups.find(controlScheme) != std::string::npos;
}

std::string TrimWhiteSpace(std::string_view text) {
    // Decoded to whole code points first, since a white-space character can take several bytes in
    // the encoded text.
    std::u32string chars = Unicode::Decode(text);
    std::size_t first = 0, last = chars.size();
    while (first < last && Unicode::IsWhiteSpace(chars[first])) ++first;
    while (last > first && Unicode::IsWhiteSpace(chars[last - 1])) --last;
    // For text made of white space only, first has reached last and the result is empty.
    return Unicode::Encode(std::u32string_view(chars).substr(first, last - first));
}

}  // namespace

std::vector<InputBinding> StaticUtils::GetBindingsForControlScheme(const InputAction& action,
                                                                   std::string_view controlScheme) {
    std::vector<InputBinding> out;
    for (const InputBinding& b : action.bindings())
        if (InScheme(b, controlScheme)) out.push_back(b);
    return out;
}

std::string StaticUtils::MakeCompositeDisplayString(const InputActionReference& action,
                                                    const PlayerInput& playerInput) {
    const InputAction* a = action.action();
    if (!a) return {};
    const std::string& scheme = playerInput.currentControlScheme();
    // Fewer than two bindings leave nothing to join, so the action's own display string is used.
    if (GetBindingsForControlScheme(*a, scheme).size() < 2) return a->GetBindingDisplayString();
    std::string result;
    const std::vector<InputBinding>& all = a->bindings();
    // The loop runs over the full list because the display string is asked for by the index in
    // that list; an index into the filtered copy would name another binding. Four parts shown as
    // W, A, S and D join to WASD.
    for (std::size_t i = 0; i < all.size(); ++i) {
        // A binding qualifies for the scheme exactly when it is in the list built above.
        if (!all[i].isPartOfComposite || !InScheme(all[i], scheme)) continue;
        std::string text = a->GetBindingDisplayString(static_cast<int>(i));
        if (!text.empty()) result += text;
    }
    // Only the ends of the joined text are trimmed; spaces between or inside the parts remain.
    return TrimWhiteSpace(result);
}

std::string StaticUtils::RemoveDiacritics(std::string_view input) {
    if (input.empty()) return std::string(input);
    // Form D splits an accented letter into its base and combining marks: é becomes e followed by
    // U+0301, and dropping the mark leaves e. Letters without such a decomposition, such as ø,
    // pass through unchanged. The result is not composed again afterwards.
    std::u32string decomposed = Unicode::Decode(Unicode::Normalize(input, NormalizationForm::FormD));
    std::u32string kept;
    // Characters are only removed, so the decomposed length is an upper bound and the string need
    // not grow.
    kept.reserve(decomposed.size());
    for (char32_t c : decomposed)
        if (Unicode::GetUnicodeCategory(c) != UnicodeCategory::NonSpacingMark) kept.push_back(c);
    return Unicode::Encode(kept);
}

// ---- UI rectangles ------------------------------------------------------------------------

bool StaticUtils::IsPositionInsideRectTransform(Vector2 position, const RectTransform& rectTransform) {
    Vector2 local(0.f);
    // Whether the conversion succeeded is not looked at: a failed one leaves the origin.
    RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform, position, nullptr, local);
    const Rect r = rectTransform.rect();
    // The lower edges belong to the rectangle and the upper ones do not: for x from 0 to 100, 0 is
    // inside and 100 is outside. Two rectangles sharing an edge thus never both claim a point on
    // it.
    return local.x >= r.xMin() && local.x < r.xMax() && local.y >= r.yMin() && local.y < r.yMax();
}

Rect StaticUtils::GetWorldRect(const RectTransform& rectTransform) {
    const std::array<Vector3, 4> c = rectTransform.GetWorldCorners();
    // Corner 0 gives the origin and the opposite corner 2 the size, with z dropped. As corners 1
    // and 3 are not read, the result describes a rectangle aligned with the world axes.
    return Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
}

Vector3 StaticUtils::ClampToRect(Vector3 position, const RectTransform& objRect, const RectTransform& rect) {
    // The anchored position is taken as the centre of the area, and position must be in that same
    // space.
    const Vector2 c = rect.anchoredPosition();
    const Rect area = rect.rect(), obj = objRect.rect();
    // The limits are moved inwards by half the element's size so that its edges, not just its
    // centre, stay inside. For a centre of 0, an area 100 wide and an element 20 wide, x may run
    // from -40 to 40, and 45 becomes 40.
    const float minX = c.x - area.width / 2.f + obj.width / 2.f;
    const float maxX = c.x + area.width / 2.f - obj.width / 2.f;
    const float minY = c.y - area.height / 2.f + obj.height / 2.f;
    const float maxY = c.y + area.height / 2.f - obj.height / 2.f;
    // Minimum first: for an element wider than the area every x below minX gives minX and
    // every other x gives maxX.
    if (position.x < minX) position.x = minX;
    else if (position.x > maxX) position.x = maxX;
    if (position.y < minY) position.y = minY;
    else if (position.y > maxY) position.y = maxY;
    return position;
}

bool StaticUtils::RectsIntersect(const RectTransform& rect1, const RectTransform& rect2) {
    // Works on the four corners rather than on GetWorldRect, so rotated rectangles are compared by
    // their real outline.
    return DoRectanglesOverlap(rect1.GetWorldCorners(), rect2.GetWorldCorners());
}

bool StaticUtils::DoRectanglesOverlap(const std::array<Vector3, 4>& corners1, const std::array<Vector3, 4>& corners2) {
    // Separating-axis test: opposite edges are parallel, so two neighbouring edges from each
    // rectangle give all the directions needed within a common plane. The corners must go round
    // the outline in order, or a diagonal would be taken for an edge. The normal is not among the
    // axes, so parallel rectangles at different depths overlap when their outlines do.
    const std::array<Vector3, 4> axes = {GetEdge(corners1[0], corners1[1]), GetEdge(corners1[1], corners1[2]),
                                         GetEdge(corners2[0], corners2[1]), GetEdge(corners2[1], corners2[2])};
    // A gap on a single axis proves the rectangles apart, so the loop ends there; overlap needs
    // all four axes to agree.
    for (const Vector3& axis : axes)
        if (!ProjectionsOverlap(axis, corners1, corners2)) return false;
    return true;
}

Vector3 StaticUtils::GetEdge(Vector3 a, Vector3 b) {
    const Vector3 d = b - a;
    const float length = glm::length(d);
    // A collapsed edge yields a zero axis instead of a division by almost nothing. Every corner
    // then projects to 0, the intervals coincide, and such an axis never separates the rectangles.
    return length > 1e-5f ? d / length : Vector3(0.f);
}

bool StaticUtils::ProjectionsOverlap(Vector3 axis, const std::array<Vector3, 4>& corners1,
                                     const std::array<Vector3, 4>& corners2) {
    float min1, max1, min2, max2;
    ProjectCorners(axis, corners1, min1, max1);
    ProjectCorners(axis, corners2, min2, max2);
    // Touching counts as overlapping: the intervals 0 to 2 and 2 to 5 pass, while 0 to 2 and 3 to
    // 5 fail because 2 is less than 3.
    return min1 <= max2 && max1 >= min2;
}

void StaticUtils::ProjectCorners(Vector3 axis, const std::array<Vector3, 4>& corners, float& min, float& max) {
    // Starting from the infinities lets the first corner replace both bounds, whatever its sign.
    min = std::numeric_limits<float>::infinity();
    max = -std::numeric_limits<float>::infinity();
    for (const Vector3& c : corners) {
        // The dot product is the corner's position along the axis: for the axis (1, 0, 0) and
        // corners with x of 1, 1, 4 and 4, the interval is 1 to 4.
        const float d = glm::dot(axis, c);
        min = std::min(min, d);
        max = std::max(max, d);
    }
}

}  // namespace Utils
