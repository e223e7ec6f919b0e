#pragma once
// What a passenger says: one phrase at a time, chosen by the priority of its tag, so a
// complaint is not talked over by a politer line and a fight cry is not lost to a complaint.
// The phrase it will say when the talk ends is kept as a tag in a buffer.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/locale/LocalizedString.h"
#include "game/frame/ILocalizationManager.h"
#include "game/passengers/PaymentTypes.h"

namespace Passengers {

class PassengerPhrase : public engine::Component {
public:
    /// Where the phrases and their priorities come from; without a service nothing is said.
    std::shared_ptr<Localization::LocalizationManagerSocket> localizationManagerSocket;

private:
    std::string _bufferPhraseTag;
    std::string _currentPhraseTag;
    std::int32_t _currentPriority = -1;

public:
    /// The phrase said now; empty before the first one.
    engine::LocalizedString PhraseLocalizedString;

    const std::string& CurrentPhraseTag() const { return _currentPhraseTag; }
    const std::string& BufferPhraseTag() const { return _bufferPhraseTag; }
    std::int32_t CurrentPriority() const { return _currentPriority; }

    /// The greeting for how it pays.
    void SetInitialPhrase(PaymentTypes paymentType);
    /// What it lacks after paying: ticket, change or both; nothing when it lacks nothing.
    void SetComplainingPhrase(bool gotTicket, bool gotChange);
    /// Takes `phrase` when its tag's priority is at least the current one (a tag without a
    /// priority counts 0); with `populateBuffer` the tag is also kept for the parting line.
    void DecideByPriority(const engine::LocalizedString& phrase, const std::string& phraseTag, bool populateBuffer);
    void SetStartFightPhrase();
    void SetStopAdditionalItemPhrase();
    void SetComplainValuableTakenPhrase();
    void SetComplainDiscontentPhrase();
    void SetAlreadyGotEverythingPhrase();
    void SetWonFightPhrase();
    /// The parting line: a new phrase of the buffered tag; the buffer empties and any phrase
    /// may follow it.
    void SetBufferPhrase();

private:
    Localization::ILocalizationManager* Service() const;
    using Getter = engine::LocalizedString (Localization::ILocalizationManager::*)(std::string&);
    void Say(Getter getter, bool populateBuffer);
};

}  // namespace Passengers
