#pragma once
// One action marker of the fight: it slides in from a side of the screen towards the hit zone,
// and when pressed tells how close to the zone's centre it was.

#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/UITrigger.h"
#include "game/player/FightActionType.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace Player {

class FightActionUI : public engine::Component, public engine::IUITriggerHandler {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Image> actionSprite;
    std::string punchSprite;
    std::string blockSpriteLeft;
    std::string blockSpriteRight;
    /// Triggers "Pressed", "Missed" and "Disappear"; their clips end in Destroy.
    engine::Ref<engine::Animator> animator;
    float maxDistanceToButton = 100.f;
    float minDistanceToButton = 0.f;
    float idealHitMinAccuracy = 0.8f;
    /// Shown on an ideal hit.
    engine::Ref<engine::GameObject> idealHitCircle;

    /// Raised when the marker enters the hit zone.
    engine::Event<> OnEnteredHitZone;

private:
    bool _isLeft = false;
    FightActionType _actionType = FightActionType::Default;
    bool _isActive = false;
    engine::Ref<engine::GameObject> _buttonObject;

public:
    bool IsLeft() const { return _isLeft; }
    void SetIsLeft(bool v) { _isLeft = v; }
    FightActionType ActionType() const { return _actionType; }
    void SetActionType(FightActionType t) { _actionType = t; }
    /// Inside the hit zone.
    bool IsActive() const { return _isActive; }

    void SetPunchSprite();
    void SetBlockSprite();
    /// The marker was hit: its accuracy (1 at the zone's centre) and whether it was ideal.
    std::pair<float, bool> SetPressed();
    void SetMissed();
    /// Destroys the marker's object (its animations call it when they end).
    void Destroy();

    void Awake() override;
    void Start() override;
    void OnUITriggerEnter(engine::UITrigger& other) override;
    void OnUITriggerExit(engine::UITrigger& other) override;

private:
    void ShowSprite(const std::string& sprite);
};

}  // namespace Player
