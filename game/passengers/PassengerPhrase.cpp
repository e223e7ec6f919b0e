/*
 * Picks the line a passenger says and guards it by priority. The setters map a situation to a
 * localization getter and pass it to Say, which fetches a phrase with its tag and lets
 * DecideByPriority accept or reject it. SetBufferPhrase goes round that contest: it speaks the
 * buffered tag directly and lowers the bar for whatever comes next.
 */
#include "game/passengers/PassengerPhrase.h"

namespace Passengers {

using Localization::ILocalizationManager;

ILocalizationManager* PassengerPhrase::Service() const {
    return engine::LiveInstance(localizationManagerSocket);
}

void PassengerPhrase::DecideByPriority(const engine::LocalizedString& phrase, const std::string& phraseTag,
                                       bool populateBuffer) {
    if (phrase.IsEmpty() || phraseTag.empty()) return;
    std::int32_t priority = 0;
    if (ILocalizationManager* loc = Service()) {
        const auto& priorities = loc->PhrasePriorities();
        if (auto it = priorities.find(phraseTag); it != priorities.end()) priority = it->second;
    }
    // Only a strictly lower priority loses: 2 against a current 3 is dropped, 3 against 3
    // replaces. The starting value of -1 lets a tag that counts 0 win the first time.
    if (priority < _currentPriority) return;
    PhraseLocalizedString = phrase;
    _currentPhraseTag = phraseTag;
    _currentPriority = priority;
    // Reached only by a winning phrase, so a rejected complaint does not overwrite the tag kept
    // for parting.
    if (populateBuffer) _bufferPhraseTag = phraseTag;
}

void PassengerPhrase::Say(Getter getter, bool populateBuffer) {
    ILocalizationManager* loc = Service();
    if (!loc) return;
    std::string tag;
    // The getter returns the phrase and writes its tag into the argument; both are needed for the
    // priority lookup.
    const engine::LocalizedString phrase = (loc->*getter)(tag);
    DecideByPriority(phrase, tag, populateBuffer);
}

void PassengerPhrase::SetInitialPhrase(PaymentTypes paymentType) {
    switch (paymentType) {
        case PaymentTypes::Cash:
            Say(&ILocalizationManager::GetInitialCashPhrase, false);
            break;
        // Valid and invalid cards share one greeting, as do right and wrong passes below, so the
        // line alone does not tell them apart.
        case PaymentTypes::Card:
        case PaymentTypes::CardInvalid:
            Say(&ILocalizationManager::GetInitialCardPhrase, false);
            break;
        case PaymentTypes::TravelPassCorrect:
        case PaymentTypes::TravelPassIncorrect:
            Say(&ILocalizationManager::GetInitialTravelPassPhrase, false);
            break;
        case PaymentTypes::None:
        case PaymentTypes::Unset:
            Say(&ILocalizationManager::GetInitialNonePhrase, false);
            break;
    }
}

void PassengerPhrase::SetComplainingPhrase(bool gotTicket, bool gotChange) {
    if (!gotTicket && !gotChange)
        Say(&ILocalizationManager::GetComplainingBothPhrase, true);
    else if (!gotTicket)
        Say(&ILocalizationManager::GetComplainingTicketPhrase, true);
    else if (!gotChange)
        Say(&ILocalizationManager::GetComplainingChangePhrase, true);
}

void PassengerPhrase::SetStartFightPhrase() { Say(&ILocalizationManager::GetStartFightPhrase, false); }
void PassengerPhrase::SetStopAdditionalItemPhrase() { Say(&ILocalizationManager::GetStopAdditionalItemPhrase, false); }
void PassengerPhrase::SetComplainValuableTakenPhrase() {
    Say(&ILocalizationManager::GetComplainValuableTakenPhrase, true);
}
void PassengerPhrase::SetComplainDiscontentPhrase() { Say(&ILocalizationManager::GetComplainDiscontentPhrase, true); }
void PassengerPhrase::SetAlreadyGotEverythingPhrase() {
    Say(&ILocalizationManager::GetAlreadyGotEverythingPhrase, true);
}
void PassengerPhrase::SetWonFightPhrase() { Say(&ILocalizationManager::GetWonFightPhrase, true); }

void PassengerPhrase::SetBufferPhrase() {
    // A moved-from string has an unspecified value, hence the explicit clear on the next line.
    const std::string tag = std::move(_bufferPhraseTag);
    _bufferPhraseTag.clear();
    if (!tag.empty())
        if (ILocalizationManager* loc = Service())
            if (engine::LocalizedString phrase = loc->GetRandomPhrase(tag)) {
                PhraseLocalizedString = phrase;
                _currentPhraseTag = tag;
            }
    // Runs even when the buffer was empty or no phrase was found; the old line then stays, but can
    // be replaced by a tag of priority 0.
    _currentPriority = -1;
}

}  // namespace Passengers
