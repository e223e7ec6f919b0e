/*
 * Combines several effects on the same renderers: status tint and shine, x-ray tint, fight flashes
 * and fading near the camera. Update compares the wanted state with _changedMatToTranslucent and
 * starts a switch routine when the two differ. The status look is remembered in _currentColor and
 * _currentSmoothness, so it can be put back after a material swap or a flash. The x-ray tint
 * bypasses that memory and is renewed from Update instead.
 */
#include "game/passengers/PassengerMaterial.h"

#include "engine/anim/ParticleSystemRenderer.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/geom/Material.h"
#include "engine/geom/Renderer.h"
#include "game/frame/StaticUtils.h"
#include "game/passengers/Passenger.h"

namespace Passengers {

using namespace engine;

namespace {
constexpr const char* kSmoothness = "_Smoothness";
constexpr const char* kStatusColor = "_color";
}  // namespace

bool PassengerMaterial::PlayerInDialogue() const {
    IPassengersManager* m = engine::LiveInstance(passengersManagerSocket);
    return m && m->HasActivePassenger();
}

// Replaces the previous item's renderers; a null item leaves none. Particle renderers are left
// out, so that the material swaps don't overwrite their materials.
void PassengerMaterial::SetAdditionalRenderer(GameObject* item, std::shared_ptr<const Material> itemDefaultMat,
                                              std::shared_ptr<const Material> itemTranslucentMat) {
    _additionalMeshRenderers.clear();
    if (item)
        for (Renderer* r : item->GetComponentsInChildren<Renderer>(true))
            if (!dynamic_cast<ParticleSystemRenderer*>(r)) _additionalMeshRenderers.emplace_back(r);
    _additionalDefaultMat = std::move(itemDefaultMat);
    _additionalTranslucentMat = std::move(itemTranslucentMat);
}

// The result is a copy, so changing the item later doesn't alter a list already handed out. Body
// entries may be empty, so callers check each one.
std::vector<Ref<Renderer>> PassengerMaterial::AllRenderers() const {
    std::vector<Ref<Renderer>> all = meshRenderers;
    for (const Ref<Renderer>& r : _additionalMeshRenderers)
        if (r) all.push_back(r);
    return all;
}

// The colour is remembered even if no renderer takes it, because later swaps and flashes read it.
void PassengerMaterial::SetColorOnAll(const Color& c) {
    for (const Ref<Renderer>& r : AllRenderers())
        if (Renderer* rr = r.get())
            if (auto m = rr->material()) m->SetColor(c);
    _currentColor = c;
}

void PassengerMaterial::SetSmoothnessOnAll(float s) {
    for (const Ref<Renderer>& r : AllRenderers())
        if (Renderer* rr = r.get())
            if (auto m = rr->material()) m->SetFloat(kSmoothness, s);
    _currentSmoothness = s;
}

// Must follow each material swap, since the new material brings its own tint and smoothness.
void PassengerMaterial::ApplyCurrentLook(Renderer& r) {
    auto m = r.material();
    if (!m) return;
    if (m->HasProperty(kStatusColor)) m->SetColor(kStatusColor, _currentColor);
    m->SetFloat(kSmoothness, _currentSmoothness);
}

// A missing passenger gets the positive colour. _currentColor is left alone, so the status tint
// isn't forgotten.
void PassengerMaterial::SetXrayMaterial() {
    Passenger* p = regularController.get();
    const Color c = p && p->IsScammerOrNoTicket() ? xrayNegativeColor : xrayPositiveColor;
    for (const Ref<Renderer>& r : meshRenderers)
        if (Renderer* rr = r.get())
            if (auto m = rr->material()) m->SetColor(c);
    _xrayMaterialSet = true;
}

// Returns to white, not to the status tint, and keeps the alpha so that a fade isn't undone.
// Passing false leaves the flag set, and Update brings the tint back after the interaction.
void PassengerMaterial::UnsetXrayMaterial(bool unsetFully) {
    for (const Ref<Renderer>& r : meshRenderers)
        if (Renderer* rr = r.get())
            if (auto m = rr->material()) m->SetColor(Color(1.f, 1.f, 1.f, m->color().a));
    if (unsetFully) _xrayMaterialSet = false;
}

void PassengerMaterial::Start() { _mainCam = Camera::main(); }

void PassengerMaterial::Update() {
    Passenger* p = regularController.get();
    if (p && p->InInteraction()) {
        if (_xrayMaterialSet) UnsetXrayMaterial(false);
        return;
    }
    const bool inDialogue = PlayerInDialogue();
    // Repeated each frame so that the tint follows the passenger's ticket. It is skipped while
    // translucent, because the x-ray colour carries its own alpha and would overwrite the faded
    // one.
    if (!inDialogue && !_changedMatToTranslucent && _xrayMaterialSet) SetXrayMaterial();
    Camera* cam = _mainCam.get();
    // Without a camera the passenger counts as far away, which also ends a fade in force.
    const bool near =
        cam && glm::length(cam->transform().position() - transform().position()) < hideDistance;
    if (inDialogue && near) {
        if (_changedMatToTranslucent) return;
        // If a new dialogue starts while the passenger is still turning opaque, the old routine
        // would otherwise finish its wait and put the default materials over the translucent ones.
        StopCoroutine(_materialSwitch);
        _materialSwitch = StartCoroutine(ChangeMatToTranslucent());
        _changedMatToTranslucent = true;
    } else if (_changedMatToTranslucent) {
        StopCoroutine(_materialSwitch);
        _materialSwitch = StartCoroutine(ChangeMatToDefault());
        _changedMatToTranslucent = false;
    }
}

// The renderer fade is a coroutine of its own that outlives a stopped switch, so each switch has
// to stop it separately.
void PassengerMaterial::StopFades() { StopCoroutine(_renderersFade); }

// The materials are swapped before the fade starts, so that the fade works on the translucent
// ones.
Routine PassengerMaterial::ChangeMatToTranslucent() {
    StopFades();
    for (const Ref<Renderer>& r : meshRenderers)
        if (Renderer* rr = r.get()) {
            rr->SetMaterial(translucentMat);
            ApplyCurrentLook(*rr);
        }
    for (const Ref<Renderer>& r : _additionalMeshRenderers)
        if (Renderer* rr = r.get()) {
            rr->SetMaterial(_additionalTranslucentMat);
            ApplyCurrentLook(*rr);
        }
    _renderersFade = StartCoroutine(
        Utils::StaticUtils::ChangeRenderersTransparency(AllRenderers(), maxTransparency, timeToTransparent, _currentColor));
    // The particle fade runs inside this routine, so stopping the switch stops it too.
    Routine particles =
        Utils::StaticUtils::ChangeParticlesTransparency(particleSystemRenderers, maxTransparency, timeToTransparent);
    co_await std::move(particles);
}

// Runs in the opposite order: it fades in while still translucent and swaps at the end, otherwise
// the body would jump to opaque. The wait is on the particle fade, which gets the same duration as
// the renderer fade.
Routine PassengerMaterial::ChangeMatToDefault() {
    StopFades();
    _renderersFade =
        StartCoroutine(Utils::StaticUtils::ChangeRenderersTransparency(AllRenderers(), 1.f, timeToOpaque, _currentColor));
    Routine particles = Utils::StaticUtils::ChangeParticlesTransparency(particleSystemRenderers, 1.f, timeToOpaque);
    co_await std::move(particles);
    for (const Ref<Renderer>& r : meshRenderers)
        if (Renderer* rr = r.get()) {
            rr->SetMaterial(defaultMat);
            ApplyCurrentLook(*rr);
        }
    for (const Ref<Renderer>& r : _additionalMeshRenderers)
        if (Renderer* rr = r.get()) {
            rr->SetMaterial(_additionalDefaultMat);
            ApplyCurrentLook(*rr);
        }
    if (_xrayMaterialSet) SetXrayMaterial();
}

// The status colour is read after the first half, so a mark set in the meantime is the one the
// flash returns to.
Routine PassengerMaterial::ChangeColorOnGetHit() {
    Routine toHit = Utils::StaticUtils::ChangeRenderersColor(AllRenderers(), getHitColor, getHitDurationToTarget);
    co_await std::move(toHit);
    Routine back = Utils::StaticUtils::ChangeRenderersColor(AllRenderers(), _currentColor, getHitDurationToOriginal);
    co_await std::move(back);
}

// The flash ends at zero smoothness, which would wipe out a wet or slippery shine, so a shiny
// passenger doesn't flash.
Routine PassengerMaterial::ChangeSmoothnessOnBlock() {
    if (_currentSmoothness != 0.f) co_return;
    Routine toHit = Utils::StaticUtils::ChangeRenderersSmoothness(AllRenderers(), getHitSmoothness, getHitDurationToTarget);
    co_await std::move(toHit);
    Routine back = Utils::StaticUtils::ChangeRenderersSmoothness(AllRenderers(), 0.f, getHitDurationToOriginal);
    co_await std::move(back);
}

}  // namespace Passengers
