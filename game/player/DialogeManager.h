#pragma once
// The greeting lines a passenger opens a dialogue with, by mood.

#include <string>
#include <vector>

namespace Player {

enum class DialogueType { Cheerful = 0, Angry = 1, Sarcastic = 2 };

class DialogeManager {
public:
    std::vector<std::string> cheerfulDialogues;
    std::vector<std::string> angryDialogues;
    std::vector<std::string> sarcasticDialogues;

    /// A line of a mood drawn uniformly.
    std::string GetRandomDialogue() const;
    /// A line of `type`; "" for an unknown type or an empty list.
    std::string GetRandomByType(DialogueType type) const;
    static std::string GetRandomFromList(const std::vector<std::string>* list);
};

}  // namespace Player
