/*
 * Checks the priority contest and the parting line of PassengerPhrase against a real localization
 * manager. The fixture builds a manager and a passenger that share one socket, which is how the
 * phrase component finds its service. The first test walks a single passenger through a table of
 * steps, so each expected tag depends on the steps before it. The second follows the buffered tag
 * and then tries a passenger without a socket.
 */
#include "game/passengers/PassengerPhrase.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/frame/LocalizationManager.h"

namespace {

using namespace engine;
using Localization::LocalizationManager;
using Localization::LocalizationManagerSocket;
using Passengers::PassengerPhrase;
using Passengers::PaymentTypes;

struct PassengerPhraseTest : testing::Test {
    // Members are built in this order and destroyed in reverse, so the data folder exists before
    // the world and outlives it.
    ScopedDataFolder folder;
    World world;
    std::shared_ptr<LocalizationManagerSocket> socket = Assets::Shared<LocalizationManagerSocket>();
    PassengerPhrase* phrase = nullptr;

    PassengerPhraseTest() {
        {
            // The inner block closes the build scope before the first step, by which time Build
            // has set the fields.
            BuildScope scope;
            Build();
        }
        world.Step(1.f / 60.f);
    }
    void Build() {
        auto* m = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
        m->localizationManagerSocket = socket;
        // Tags missing from this map count 0, which the step with an untagged priority relies on.
        m->phrasePriorities = {{"InitialCash", 0}, {"ComplainingTicket", 2}, {"ComplainingBoth", 3},
                               {"StartFight", 6}, {"WonFight", 7}};
        m->dialoguesTable = "Dialogues";
        phrase = GameObject::Create("Passenger")->AddComponent<PassengerPhrase>();
        phrase->localizationManagerSocket = socket;
    }
};

// Each step and the tag said after it.
struct Said {
    const char* step;
    std::function<void(PassengerPhrase&)> act;
    const char* tag;
};

TEST_F(PassengerPhraseTest, AHigherOrEqualPriorityReplacesTheCurrentPhraseALowerOneDoesNot) {
    // The order matters. The repeated greeting (0) loses to the ticket complaint (2), and the
    // untagged line (0) loses to the fight (6). Winning (7) is buffered, so parting says it again
    // and resets the priority to -1, after which a greeting of 0 is accepted.
    const Said steps[] = {
        {"greeting", [](PassengerPhrase& p) { p.SetInitialPhrase(PaymentTypes::Cash); }, "InitialCash"},
        {"no ticket", [](PassengerPhrase& p) { p.SetComplainingPhrase(false, true); }, "ComplainingTicket"},
        {"greeting again", [](PassengerPhrase& p) { p.SetInitialPhrase(PaymentTypes::Cash); }, "ComplainingTicket"},
        {"nothing at all", [](PassengerPhrase& p) { p.SetComplainingPhrase(false, false); }, "ComplainingBoth"},
        {"no ticket again", [](PassengerPhrase& p) { p.SetComplainingPhrase(false, true); }, "ComplainingBoth"},
        {"lacks nothing", [](PassengerPhrase& p) { p.SetComplainingPhrase(true, true); }, "ComplainingBoth"},
        {"fight", [](PassengerPhrase& p) { p.SetStartFightPhrase(); }, "StartFight"},
        {"an untagged priority", [](PassengerPhrase& p) { p.SetAlreadyGotEverythingPhrase(); }, "StartFight"},
        {"won", [](PassengerPhrase& p) { p.SetWonFightPhrase(); }, "WonFight"},
        {"fight again", [](PassengerPhrase& p) { p.SetStartFightPhrase(); }, "WonFight"},
        {"parting", [](PassengerPhrase& p) { p.SetBufferPhrase(); }, "WonFight"},
        {"greeting after parting", [](PassengerPhrase& p) { p.SetInitialPhrase(PaymentTypes::Cash); }, "InitialCash"},
    };
    for (const Said& s : steps) {
        SCOPED_TRACE(s.step);
        s.act(*phrase);
        EXPECT_EQ(phrase->CurrentPhraseTag(), s.tag);
        // A rejected phrase must leave the earlier text in place, so there is something to say
        // after each step.
        EXPECT_FALSE(phrase->PhraseLocalizedString.GetLocalizedString().empty());
    }
}

TEST_F(PassengerPhraseTest, PartingRepeatsTheLastBufferedComplaintOnceAndWithoutAServiceNothingIsSaid) {
    phrase->SetComplainingPhrase(false, false);
    phrase->SetStartFightPhrase();
    EXPECT_EQ(phrase->BufferPhraseTag(), "ComplainingBoth") << "a fight cry is not kept for parting";
    phrase->SetBufferPhrase();
    EXPECT_EQ(phrase->CurrentPhraseTag(), "ComplainingBoth");
    EXPECT_EQ(phrase->CurrentPriority(), -1);
    EXPECT_TRUE(phrase->BufferPhraseTag().empty());
    // The buffer is already empty here, so this second parting keeps the line that was said.
    phrase->SetBufferPhrase();
    EXPECT_EQ(phrase->CurrentPhraseTag(), "ComplainingBoth");

    // With no socket set there is no service, so neither the greeting nor the buffered kind of
    // line changes anything.
    auto* mute = GameObject::Create("Mute")->AddComponent<PassengerPhrase>();
    mute->SetInitialPhrase(PaymentTypes::Card);
    mute->SetWonFightPhrase();
    EXPECT_TRUE(mute->PhraseLocalizedString.IsEmpty());
    EXPECT_TRUE(mute->CurrentPhraseTag().empty());
}

}  // namespace
