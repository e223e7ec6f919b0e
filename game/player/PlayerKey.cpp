/*
 * Maps keyboard and mouse input onto the parameters of the animator on the same object. Two tables
 * pair keys with bool parameters: one set holds its parameter true while pressed, the other flips
 * it on each press. Update reads input every frame, while FixedUpdate forwards the last sampled
 * speed to the animator.
 */
#include "game/player/PlayerKey.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"

namespace Player {

namespace {
using engine::KeyCode;

// The name has to match the animator's bool parameter exactly.
struct Held {
    KeyCode key;
    const char* parameter;
};
constexpr Held kHeld[] = {
    {KeyCode::K, "Talk_1"},          {KeyCode::L, "Talk_2"},          {KeyCode::F, "PushLeftHand"},
    {KeyCode::G, "PushRightHand"},   {KeyCode::H, "PushAllHands"},    {KeyCode::U, "ComeHere_Left"},
    {KeyCode::I, "ComeHere_Right"},  {KeyCode::Space, "Jump"},        {KeyCode::Z, "Heart"},
    {KeyCode::X, "NoNoNo"},          {KeyCode::C, "Hello_1"},         {KeyCode::V, "Hello_2"},
    {KeyCode::M, "Show_Finger"},     {KeyCode::N, "IdleImproved"},
};
constexpr Held kToggled[] = {
    {KeyCode::Q, "Hands"},          {KeyCode::R, "Defense_Left"},   {KeyCode::T, "Defense_Right"},
    {KeyCode::Y, "Defense_All"},    {KeyCode::B, "Swim"},           {KeyCode::O, "ZeroGravity1"},
    {KeyCode::P, "ZeroGravity2"},
};
}  // namespace

void PlayerKey::Start() { animator = GetComponent<engine::Animator>(); }

void PlayerKey::FixedUpdate() {
    if (auto* a = animator.get()) a->SetFloat("Speed", speed);
}

void PlayerKey::Update() {
    speed = engine::Input::GetAxis("Vertical");
    auto* a = animator.get();
    if (!a) return;
    // The current value is read back from the animator, so a toggle also respects changes made
    // elsewhere.
    for (const Held& t : kToggled)
        if (engine::Input::GetKeyDown(t.key)) a->SetBool(t.parameter, !a->GetBool(t.parameter));
    if (engine::Input::GetMouseButtonDown(0)) a->SetBool("Attack_Btn", true);
    if (engine::Input::GetMouseButtonUp(0)) a->SetBool("Attack_Btn", false);
    if (engine::Input::GetKeyDown(KeyCode::Tab)) {
        // Cycles through 1 to 5: 4 gives 5, and 5 gives 5 % 5 + 1 = 1.
        Attack = Attack % 5 + 1;
        a->SetInteger("Attack", Attack);
    }
    for (const Held& h : kHeld) {
        if (engine::Input::GetKeyDown(h.key)) a->SetBool(h.parameter, true);
        if (engine::Input::GetKeyUp(h.key)) a->SetBool(h.parameter, false);
    }
}

}  // namespace Player
