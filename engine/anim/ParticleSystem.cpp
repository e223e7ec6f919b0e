/*
 * Runs particle emission and ageing as a small state machine of Stopped, Playing and Paused. Play,
 * Pause, Stop and Clear go through ForEach to the matching Do method, on this system or its whole
 * subtree. Simulate ages particles, emits new ones through Spawn and calls Finish once emission is
 * off and the list is empty. Playing therefore also covers the time when emission has ended but
 * particles remain; emitting_ tells the two apart.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystemUpdater.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

void ParticleSystem::ForEach(bool withChildren, void (ParticleSystem::*fn)()) {
    if (!withChildren) {
        (this->*fn)();
        return;
    }
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) (p->*fn)();
}

void ParticleSystem::Play(bool withChildren) { ForEach(withChildren, &ParticleSystem::DoPlay); }
void ParticleSystem::Pause(bool withChildren) { ForEach(withChildren, &ParticleSystem::DoPause); }
void ParticleSystem::Clear(bool withChildren) { ForEach(withChildren, &ParticleSystem::DoClear); }
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, behavior == ParticleSystemStopBehavior::StopEmitting ? &ParticleSystem::DoStopEmitting
                                                                               : &ParticleSystem::DoStopAndClear);
}

void ParticleSystem::DoPlay() {
    // Only a stopped system starts a fresh cycle; a paused one, or one still draining after Stop,
    // carries on from its current time_ and rateCarry_.
    if (state_ == State::Stopped) {
        time_ = 0.f;
        rateCarry_ = 0.0;
        // Bursts at the very start of the cycle come out with the first step.
        for (const ParticleBurst& b : emission.bursts)
            if (emission.enabled && b.time <= 0.f) Spawn(b.count);
    }
    if (state_ == State::Playing && emitting_) return;
    state_ = State::Playing;
    emitting_ = true;
}

void ParticleSystem::DoStopEmitting() {
    if (state_ == State::Stopped) return;
    emitting_ = false;
    // A paused system goes back to Playing, since Simulate skips Paused and its particles would
    // never die out.
    state_ = State::Playing;
    if (particles_.empty()) Finish();
}

void ParticleSystem::DoStopAndClear() {
    particles_.clear();
    // Particles that Emit added to a stopped system are cleared too, but the stop action does not
    // run again.
    if (state_ == State::Stopped) return;
    emitting_ = false;
    Finish();
}

void ParticleSystem::DoPause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::DoClear() { particles_.clear(); }

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Spawn(int count) {
    if (count <= 0) return;
    // maxParticles may have been lowered below the live count, so room is held at zero. Particles
    // that do not fit are dropped, not queued.
    int room = std::max(0, main.maxParticles - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    if (count == 0) return;
    Vector3 origin = transform().position();
    Vector3 dir = transform().forward();
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        Vector3 heading = dir;
        if (shape.radius > 0.f) p.position += Random::insideUnitSphere() * shape.radius;
        if (shape.spread > 0.f) {
            heading = dir + Random::insideUnitSphere() * shape.spread;
            // Mirrors a backward heading into the forward half: a dot product of -0.4 becomes 0.4.
            if (glm::dot(heading, dir) < 0.f) heading -= dir * (2.f * glm::dot(heading, dir));
            const float len = glm::length(heading);
            heading = len > 1e-5f ? heading / len : dir;
        }
        p.velocity = heading * main.startSpeed;
        p.color = main.startColor;
        p.size = main.startSize;
        p.lifetime = std::max(1e-4f, main.startLifetime);
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (state_ == State::Paused || dt <= 0.f) return;
    dt *= main.simulationSpeed;
    if (dt <= 0.f) return;

    // Age what lives.
    for (Particle& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    // Emission follows ageing, so particles born in this step end it at age 0.
    if (state_ == State::Playing && emitting_) {
        float duration = std::max(1e-4f, main.duration);
        float t0 = time_, t1 = time_ + dt;
        // Emission per cycle: the rate, and the bursts whose time falls in (t0, t1].
        for (int guard = 0; guard < 64 && emitting_; ++guard) {
            float end = std::min(t1, duration);
            if (emission.enabled) {
                // The fraction is kept for later steps: at rate 10 and steps of 0.05 s, the first
                // 0.5 gives no particle and the next makes 1.0, which gives one.
                rateCarry_ += static_cast<double>(emission.rateOverTime) * (end - t0);
                int n = static_cast<int>(std::floor(rateCarry_));
                rateCarry_ -= n;
                Spawn(n);
                for (const ParticleBurst& b : emission.bursts)
                    if (b.time > t0 && b.time <= end) Spawn(b.count);
            }
            if (t1 < duration) {
                time_ = t1;
                break;
            }
            // The cycle ended inside this step.
            if (!main.loop) {
                time_ = duration;
                emitting_ = false;
                break;
            }
            // Carries the overshoot into the next cycle: with duration 1, time_ 0.9 and dt 0.3, t1
            // goes from 1.2 to 0.2. Bursts at 0 are spawned separately below because the interval
            // leaves out t0.
            t1 -= duration;
            t0 = 0.f;
            time_ = 0.f;
            if (emission.enabled)
                for (const ParticleBurst& b : emission.bursts)
                    if (b.time <= 0.f) Spawn(b.count);
        }
    }
    if (state_ == State::Playing && !emitting_ && particles_.empty()) Finish();
}

void ParticleSystem::Finish() {
    // The state changes before the stop action, so a stopped handler that calls Play starts a new
    // cycle.
    state_ = State::Stopped;
    emitting_ = false;
    switch (main.stopAction) {
        case ParticleSystemStopAction::None: break;
        case ParticleSystemStopAction::Disable: gameObject().SetActive(false); break;
        case ParticleSystemStopAction::Destroy: Destroy(&gameObject()); break;
        case ParticleSystemStopAction::Callback: stopped.Raise(); break;
    }
}

void ParticleSystem::OnEnable() {
    gameObject().world().GetSystem<ParticleSystemUpdater>().Add(this);
    // Starts this system alone; children go by their own playOnAwake.
    if (main.playOnAwake) DoPlay();
}

void ParticleSystem::OnDisable() {
    if (auto* w = World::TryCurrent())
        if (auto* s = w->FindSystem<ParticleSystemUpdater>()) s->Remove(this);
}

}  // namespace engine
