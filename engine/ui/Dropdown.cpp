/*
 * Keeps the chosen index, the caption and the open list in step. Show makes the rows from the
 * options under the template panel, a row's toggle leads to OnSelectItem, and that sets the value
 * and calls Hide, which destroys the rows. expanded_ guards both ends, so opening or closing twice
 * does nothing. Rows copy the option text when the list opens, so later edits to the options do
 * not reach an open list.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {
// On every row of the open list: cancel there closes the list.
class DropdownItem final : public Component, public ICancelHandler {
public:
    Ref<Dropdown> owner;
    void OnCancel(BaseEventData&) override {
        if (Dropdown* d = owner.get()) d->Hide();
    }
};
}  // namespace

void Dropdown::Start() {
    if (RectTransform* t = templateRect.get()) t->gameObject().SetActive(false);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    if (expanded_) Hide();
    Selectable::OnDisable();
}

void Dropdown::Set(int v, bool notify) {
    int maxIndex = static_cast<int>(options.size()) - 1;
    // With three options, 7 becomes 2 and -1 becomes 0; with no options the index stays 0.
    int c = maxIndex < 0 ? 0 : std::clamp(v, 0, maxIndex);
    if (c == value_) {
        // The caption is still refreshed, since the option's text may have changed under the same
        // index, but no event is raised.
        RefreshShownValue();
        return;
    }
    value_ = c;
    RefreshShownValue();
    if (notify) onValueChanged.Raise(value_);
}

void Dropdown::RefreshShownValue() {
    // An index with no option behind it, as in an empty list, gives null, which blanks the caption
    // and disables the image.
    const OptionData* o = value_ >= 0 && value_ < static_cast<int>(options.size())
                              ? &options[static_cast<std::size_t>(value_)]
                              : nullptr;
    if (Label* l = captionText.get()) l->SetText(o ? o->text : std::string());
    if (Image* img = captionImage.get()) {
        img->sprite = o ? o->image : std::string();
        img->SetEnabled(!img->sprite.empty());
    }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Goes back to 0 directly rather than through Set, so listeners are not told.
    value_ = 0;
    RefreshShownValue();
}

std::vector<GameObject*> Dropdown::items() const {
    std::vector<GameObject*> out;
    for (auto& r : items_)
        if (GameObject* g = r.get(); g && !g->destroyRequested()) out.push_back(g);
    return out;
}

void Dropdown::Show() {
    if (expanded_ || !isActiveAndEnabled() || !IsInteractable()) return;
    RectTransform* list = templateRect.get();
    if (!list || !itemPrefab) {
        Debug::LogError("The dropdown template is not assigned. The template needs to be assigned and must have a "
                        "child GameObject with a Toggle component serving as the item.");
        return;
    }
    list->gameObject().SetActive(true);
    Transform* parent = &list->transform();
    if (auto* scroll = list->gameObject().GetComponent<ScrollRect>(); scroll && scroll->content)
        parent = &scroll->content->transform();
    GameObject* current = nullptr;
    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject* row = Instantiate(itemPrefab, parent);
        if (!row) continue;
        items_.emplace_back(row);
        row->SetName("Item " + std::to_string(i) + ": " + options[i].text);
        row->AddComponent<DropdownItem>()->owner = Ref<Dropdown>(this);
        if (auto* label = row->GetComponentInChildren<Label>()) label->SetText(options[i].text);
        if (auto* img = row->GetComponentInChildren<Image>(); img && !options[i].image.empty()) img->sprite = options[i].image;
        if (auto* toggle = row->GetComponentInChildren<Toggle>()) {
            // Set without notifying and before the listener is added, so building the list does
            // not count as a pick.
            toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
            int index = static_cast<int>(i);
            // The toggle's new state is ignored: clicking the row already chosen switches it off,
            // yet still closes the list, and Set finds nothing to change.
            toggle->onValueChanged.AddFor(this, [this, index](bool) { OnSelectItem(index); });
            if (index == value_) current = &toggle->gameObject();
        }
    }
    expanded_ = true;
    if (EventSystem* es = EventSystem::current(); es && current) es->SetSelectedGameObject(current);
}

void Dropdown::Hide() {
    if (!expanded_) return;
    // Cleared before the rows go, so a nested call to Hide returns at once.
    expanded_ = false;
    for (auto& r : items_)
        if (GameObject* g = r.get()) Destroy(g);
    items_.clear();
    if (RectTransform* list = templateRect.get()) list->gameObject().SetActive(false);
    // An inactive or disabled dropdown must not take the selection when it closes.
    if (isActiveAndEnabled()) Select();
}

void Dropdown::OnSelectItem(int index) {
    Set(index, true);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button == PointerButton::Left) Show();
}
void Dropdown::OnSubmit(BaseEventData&) { Show(); }
void Dropdown::OnCancel(BaseEventData&) { Hide(); }

}  // namespace engine
