#pragma once
// Where each engine system runs within the frame points it takes part in (lower first). One
// sequence serves every point: a system acts only at the points it overrides, so the sequence
// just has to be right within each point. Gaps leave room for systems added later.
//
//   input:        Input, UIInput, Audio, Localization
//   fixed step:   Physics
//   after Update: Tweens, Navigation, Animators, Particles, UI (its overlap tests see tweened
//                 rectangles)
//   render:       DebugDraw (collects shapes), Camera, UI (layouts, transitions), Renderer

namespace engine {

enum class SystemSlot : int {
    // Hold components for others to read; no per-frame work of their own.
    Registry = 0,
    Input = 100,
    UIInput = 200,  // reads the devices Input has just updated
    Audio = 300,
    Localization = 400,
    Physics = 500,
    Tweens = 600,
    Navigation = 700,  // agents follow what tweens moved
    Animators = 800,   // animate what navigation moved
    Particles = 900,
    DebugDraw = 1000,
    Camera = 1100,  // placed before the UI and the renderer use it
    UI = 1200,
    Renderer = 1300,
};

}  // namespace engine
