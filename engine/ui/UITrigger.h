#pragma once
// A 2D trigger area on a UI rectangle. The UI system compares the rectangles of all enabled
// triggers once a frame (after Update) and tells both objects when a pair starts or stops
// overlapping; disabling or destroying a trigger ends its contacts.

#include "engine/core/Component.h"

namespace engine {

class RectTransform;
class UITrigger;

/// Implemented by components that want to hear about their object's UI trigger contacts.
struct IUITriggerHandler {
    virtual ~IUITriggerHandler() = default;
    /// `other` began to overlap a trigger of this object.
    virtual void OnUITriggerEnter(UITrigger& other) = 0;
    /// `other` stopped overlapping (or was disabled or destroyed).
    virtual void OnUITriggerExit(UITrigger& other) = 0;
};

class UITrigger final : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    RectTransform& rectTransform() const;
    /// True while this trigger and `other` are in contact (as of the last check).
    bool IsTouching(const UITrigger& other) const;
};

}  // namespace engine
