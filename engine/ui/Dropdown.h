#pragma once
// A control that shows one of a list of options and, when used, opens the list below it to
// pick another. Each row of the open list is made from `itemPrefab` (a Toggle with a Label).

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Image;
class Label;

class Dropdown final : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
public:
    /// One option: its text and an optional sprite name.
    struct OptionData {
        std::string text;
        std::string image;
    };

    /// The options, in order.
    std::vector<OptionData> options;
    /// Shows the chosen option's text.
    Ref<Label> captionText;
    /// Shows the chosen option's sprite.
    Ref<Image> captionImage;
    /// The list panel, hidden until the list opens; rows go under its scroll view's content,
    /// or under it directly.
    Ref<RectTransform> templateRect;
    /// Builds one row of the open list.
    Prefab itemPrefab;
    /// Raised with the new index on every change.
    Event<int> onValueChanged;

    void Start() override;
    void OnDisable() override;

    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    /// Shows the chosen option in the caption.
    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    /// Opens the list (rows made, the chosen one selected).
    void Show();
    /// Closes the list and selects the dropdown again.
    void Hide();
    bool IsExpanded() const { return expanded_; }
    /// The rows of the open list.
    std::vector<GameObject*> items() const;

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void OnCancel(BaseEventData& e) override;

private:
    void Set(int v, bool notify);
    void OnSelectItem(int index);

    int value_ = 0;
    bool expanded_ = false;
    std::vector<Ref<GameObject>> items_;
};

}  // namespace engine
