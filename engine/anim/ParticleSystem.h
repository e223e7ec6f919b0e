#pragma once
// A particle system as a model: it emits particles over time and in bursts, each living for
// its lifetime, so tests can see whether it plays and how many particles are alive. It can
// be detached from its owner and outlive it; with the Destroy stop action it removes its
// own object once it has stopped and its last particle has died. Nothing is drawn headless.

#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

/// The settings of the main module.
struct ParticleSystemMain {
    /// Seconds of one emission cycle.
    float duration = 5.f;
    /// Start a new cycle when one ends.
    bool loop = true;
    float startLifetime = 5.f;
    float startSpeed = 5.f;
    float startSize = 1.f;
    Color startColor = Color::white();
    int maxParticles = 1000;
    /// Play when the object is enabled.
    bool playOnAwake = false;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    /// Simulate on real time (goes on while the time scale is 0).
    bool useUnscaledTime = false;
    float simulationSpeed = 1.f;
};

/// Particles emitted at once at `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.f;
    int count = 0;
};

/// Where particles start: within `radius` of the object, heading along its forward turned
/// at random by up to `spread` (0 straight on, 1 any way in the forward half).
struct ParticleSystemShape {
    float radius = 0.f;
    float spread = 0.f;
};

struct ParticleSystemEmission {
    bool enabled = true;
    /// Particles per second while emitting.
    float rateOverTime = 10.f;
    std::vector<ParticleBurst> bursts;
};

struct Particle {
    Vector3 position{0.f};
    Vector3 velocity{0.f};
    Color color = Color::white();
    float size = 1.f;
    float age = 0.f;
    float lifetime = 1.f;
};

class ParticleSystem final : public Component {
public:
    ParticleSystemMain main;
    ParticleSystemEmission emission;
    ParticleSystemShape shape;
    /// Raised when the system has stopped and its particles are gone (stop action Callback).
    Event<> stopped;

    /// Starts emitting (from the start of a cycle unless paused); children too by default.
    void Play(bool withChildren = true);
    /// Stops emitting; StopEmittingAndClear also removes the live particles.
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    /// Advances by `dt` seconds (the particle system updater does this each frame).
    void Simulate(float dt);

    /// Playing: emitting, or stopped emitting with particles still alive.
    bool isPlaying() const { return state_ == State::Playing; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Seconds into the current cycle.
    float time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    void ForEach(bool withChildren, void (ParticleSystem::*fn)());
    void DoPlay();
    void DoStopEmitting();
    void DoStopAndClear();
    void DoPause();
    void DoClear();
    void Spawn(int count);
    void Finish();

    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0.f;
    double rateCarry_ = 0.0;
    std::vector<Particle> particles_;
};

}  // namespace engine
