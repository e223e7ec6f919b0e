#pragma once
// One bus door: opens and closes with its animation and blocks the doorway with its colliders
// while closed. Marks hold it: cannot be opened (an inspector aboard, or broken for good), at a
// stop (a button cannot close it then), held open by the door sensor.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Collider;
class Renderer;
}  // namespace engine

namespace Bus::Doors {

class BusDoor : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    /// Block the doorway while the door is closed.
    std::vector<engine::Ref<engine::Collider>> colliders;
    /// Painted red when the door is broken.
    std::vector<engine::Ref<engine::Renderer>> meshRenderer;
    bool isRight = false;

private:
    bool _cantBeOpened = false;

public:
    bool initialIsOpen = false;

private:
    bool _isOpen = false;
    engine::Coroutine _waitUntilCloseRoutine;
    bool _isBroken = false;
    bool _atBusStop = false;
    bool _openedBySensor = false;

public:
    bool CantBeOpened() const { return _cantBeOpened; }
    void SetCantBeOpened(bool value) { _cantBeOpened = value; }
    bool IsOpen() const { return _isOpen; }
    bool IsBroken() const { return _isBroken; }
    bool AtBusStop() const { return _atBusStop; }
    void SetAtBusStop(bool value) { _atBusStop = value; }
    bool OpenedBySensor() const { return _openedBySensor; }
    void SetOpenedBySensor(bool value) { _openedBySensor = value; }

    void Start() override;
    void Open();
    /// `throughRestrictions` closes the door in any state.
    void Close(bool throughRestrictions);
    void PlayAnimation();
    void OpenTemporarily(float time);
    engine::Routine OpenAndCloseAfterTime(float time);
    void Break();

private:
    void SetColliders(bool enabled);
};

}  // namespace Bus::Doors
