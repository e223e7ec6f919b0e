/*
 * Carries one marker from entering the hit zone to its removal. Entering makes it active and
 * records the zone's object, a press is scored by the distance to that object, and leaving makes
 * it inactive and starts its disappearance. The side must be set before a picture is chosen,
 * because mirroring is applied as the picture is put on. Animation clips remove the object through
 * the event registered in Start.
 */
#include "game/player/FightActionUI.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Player {

using namespace engine;

void FightActionUI::Awake() {
    if (!rectTransform) rectTransform = gameObject().GetComponent<RectTransform>();
}

void FightActionUI::Start() {
    if (Animator* a = animator.get()) AnimationEventReceiver::Of(a->gameObject()).Register("Destroy", this, &FightActionUI::Destroy);
}

void FightActionUI::ShowSprite(const std::string& sprite) {
    Image* image = actionSprite.get();
    if (!image) return;
    image->sprite = sprite;
    image->SetNativeSize();
    // Left markers are the right ones mirrored.
    Vector3 scale = image->transform().localScale();
    // Taking the absolute value first keeps repeated calls from flipping the picture back.
    scale.x = _isLeft ? -std::abs(scale.x) : std::abs(scale.x);
    image->transform().SetLocalScale(scale);
}

void FightActionUI::SetPunchSprite() { ShowSprite(punchSprite); }

void FightActionUI::SetBlockSprite() { ShowSprite(_isLeft ? blockSpriteLeft : blockSpriteRight); }

std::pair<float, bool> FightActionUI::SetPressed() {
    if (Animator* a = animator.get()) a->SetTrigger("Pressed");
    float d = 0.f;
    if (GameObject* zone = _buttonObject.get()) {
        const Vector3 a = zone->transform().position();
        const Vector3 b = transform().position();
        d = std::hypot(a.x - b.x, a.y - b.y);
    }
    float t = 0.f;
    // Maps the distance to 0..1 and inverts it. With the default range 0 to 100, a distance of 15
    // gives accuracy 0.85, ideal at the 0.8 threshold, while 30 gives 0.7, which is not. Equal
    // limits skip the division and leave accuracy at 1.
    if (minDistanceToButton != maxDistanceToButton)
        t = std::clamp((d - minDistanceToButton) / (maxDistanceToButton - minDistanceToButton), 0.f, 1.f);
    const float accuracy = 1.f - t;
    const bool ideal = accuracy >= idealHitMinAccuracy;
    if (ideal)
        if (GameObject* circle = idealHitCircle.get()) circle->SetActive(true);
    return {accuracy, ideal};
}

void FightActionUI::SetMissed() {
    if (Animator* a = animator.get()) a->SetTrigger("Missed");
}

void FightActionUI::Destroy() { engine::Destroy(&gameObject()); }

void FightActionUI::OnUITriggerEnter(UITrigger& other) {
    _isActive = true;
    OnEnteredHitZone.Raise();
    _buttonObject = &other.gameObject();
}

void FightActionUI::OnUITriggerExit(UITrigger&) {
    if (Animator* a = animator.get()) a->SetTrigger("Disappear");
    _isActive = false;
}

}  // namespace Player
