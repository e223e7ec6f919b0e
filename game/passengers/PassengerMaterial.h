/*
 * Declares the component that switches the passenger between two sets of materials and remembers
 * its status look. The public fields are its settings, while the private ones are state shared by
 * Update, the setters and the routines. The setters take effect at once, whereas the routines
 * spread over time and are run through StartCoroutine.
 */
#pragma once
// How a passenger's body (and its extra item) is drawn: faded to a translucent material while it
// stands between the camera and somebody else's dialogue, tinted and made shiny by its status
// marks, flashed by fight blows and blocks, and tinted by the seller's x-ray glasses.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/frame/IPassengersManager.h"

namespace engine {
class Camera;
class GameObject;
class Material;
class ParticleSystemRenderer;
class Renderer;
}  // namespace engine

namespace Passengers {

class Passenger;

class PassengerMaterial : public engine::Component {
public:
    std::shared_ptr<PassengersManagerSocket> passengersManagerSocket;
    engine::Ref<Passenger> regularController;

private:
    // Looked up once, in Start.
    engine::Ref<engine::Camera> _mainCam;

public:
    // The body alone; the x-ray tint stops at these, while status marks, flashes and fades also
    // cover the extra item.
    std::vector<engine::Ref<engine::Renderer>> meshRenderers;
    // These change in transparency but keep their materials.
    std::vector<engine::Ref<engine::ParticleSystemRenderer>> particleSystemRenderers;

private:
    std::vector<engine::Ref<engine::Renderer>> _additionalMeshRenderers;

public:
    // One pair of materials serves every body renderer.
    std::shared_ptr<const engine::Material> defaultMat;
    std::shared_ptr<const engine::Material> translucentMat;

private:
    std::shared_ptr<const engine::Material> _additionalDefaultMat;
    std::shared_ptr<const engine::Material> _additionalTranslucentMat;

public:
    float timeToTransparent = 0.f;
    float timeToOpaque = 0.f;
    // This is the alpha at the end of the fade, so 0.3 leaves the body at alpha 0.3 and a lower
    // value hides it more.
    float maxTransparency = 0.f;

private:
    engine::Coroutine _renderersFade;
    // Set as soon as a switch starts, so it tells the wanted state while the body may still be
    // fading.
    bool _changedMatToTranslucent = false;
    engine::Coroutine _materialSwitch;

public:
    // Measured from the camera to this object and exclusive, so at 0 the passenger never fades.
    float hideDistance = 0.f;
    engine::Color getHitColor{1.f, 1.f, 1.f, 1.f};
    float getHitSmoothness = 0.f;
    float getHitDurationToTarget = 0.f;
    float getHitDurationToOriginal = 0.f;
    engine::Color xrayPositiveColor{1.f, 1.f, 1.f, 1.f};
    engine::Color xrayNegativeColor{1.f, 1.f, 1.f, 1.f};

private:
    // Stays true while an interaction takes the tint off for a time.
    bool _xrayMaterialSet = false;

public:
    engine::Color sandyColor{1.f, 1.f, 1.f, 1.f};
    engine::Color mouthwashedColor{1.f, 1.f, 1.f, 1.f};
    engine::Color borschedColor{1.f, 1.f, 1.f, 1.f};

private:
    // The status tint, which can differ from what is drawn during an x-ray or a hit flash.
    engine::Color _currentColor{1.f, 1.f, 1.f, 1.f};

public:
    float slipperySmoothness = 0.f;
    float wetSmoothness = 0.f;

private:
    // Zero means not shiny, the one state in which a block flashes.
    float _currentSmoothness = 0.f;

public:
    // True for a dialogue with this passenger too; Update rules that case out beforehand by asking
    // whether it is in an interaction.
    bool PlayerInDialogue() const;
    bool ChangedMatToTranslucent() const { return _changedMatToTranslucent; }
    bool XrayMaterialSet() const { return _xrayMaterialSet; }
    const engine::Color& CurrentColor() const { return _currentColor; }
    float CurrentSmoothness() const { return _currentSmoothness; }

    /// Takes over the extra item's renderers (not its particles) and its two materials.
    void SetAdditionalRenderer(engine::GameObject* item, std::shared_ptr<const engine::Material> itemDefaultMat,
                               std::shared_ptr<const engine::Material> itemTranslucentMat);
    // The colours share one slot, so the last call wins and the default clears whichever was set.
    // Smoothness has a slot of its own, so a passenger can be sandy and wet at once.
    void SetSandyColor() { SetColorOnAll(sandyColor); }
    void SetMouthwashedColor() { SetColorOnAll(mouthwashedColor); }
    void SetBorschedColor() { SetColorOnAll(borschedColor); }
    void SetDefaultColor() { SetColorOnAll(engine::Color(1.f, 1.f, 1.f, 1.f)); }
    void SetSlipperySmoothness() { SetSmoothnessOnAll(slipperySmoothness); }
    void SetWetSmoothness() { SetSmoothnessOnAll(wetSmoothness); }
    void SetDefaultSmoothness() { SetSmoothnessOnAll(0.f); }
    void SetXrayMaterial();
    void UnsetXrayMaterial(bool unsetFully);
    engine::Routine ChangeColorOnGetHit();
    engine::Routine ChangeSmoothnessOnBlock();
    engine::Routine ChangeMatToTranslucent();
    engine::Routine ChangeMatToDefault();

    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("passengersManagerSocket", passengersManagerSocket);
        r.Need("regularController", regularController);
        r.Need("defaultMat", defaultMat);
        r.Need("translucentMat", translucentMat);
    }
    void Start() override;
    void Update() override;

private:
    std::vector<engine::Ref<engine::Renderer>> AllRenderers() const;
    void SetColorOnAll(const engine::Color& c);
    void SetSmoothnessOnAll(float s);
    void ApplyCurrentLook(engine::Renderer& r);
    void StopFades();
};

}  // namespace Passengers
