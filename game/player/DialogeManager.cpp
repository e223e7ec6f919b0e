/*
 * Picks a greeting in two draws, first a mood and then a line from that mood's list, so a mood
 * with few lines comes up as often as one with many.
 */
#include "game/player/DialogeManager.h"

#include "engine/core/Random.h"

namespace Player {

std::string DialogeManager::GetRandomDialogue() const {
    // The upper bound is exclusive, so the draw gives 0, 1 or 2, the enum's values.
    return GetRandomByType(static_cast<DialogueType>(engine::Random::Range(0, 3)));
}

std::string DialogeManager::GetRandomByType(DialogueType type) const {
    switch (type) {
        case DialogueType::Cheerful:
            return GetRandomFromList(&cheerfulDialogues);
        case DialogueType::Angry:
            return GetRandomFromList(&angryDialogues);
        case DialogueType::Sarcastic:
            return GetRandomFromList(&sarcasticDialogues);
    }
    return {};
}

std::string DialogeManager::GetRandomFromList(const std::vector<std::string>* list) {
    if (!list || list->empty()) return {};
    return (*list)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list->size())))];
}

}  // namespace Player
