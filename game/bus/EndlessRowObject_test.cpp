/*
 * Wires a row to labels and an image, fills it and reads the widgets back. The same row is
 * refilled for every time in the table, so the fields that stay the same are checked once, after
 * the last fill.
 */
#include "game/bus/EndlessRowObject.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace {

using namespace engine;

TEST(EndlessRowObject, ShowsRankNameStopsTimeAndGrade) {
    World world;
    GameObject* go = GameObject::Create("Row");
    auto* row = go->AddComponent<Endless::EndlessRowObject>();
    auto label = [&](const char* name) {
        return Ref<Label>(GameObject::Create(name, &go->transform())->AddComponent<Label>());
    };
    row->rankTMP = label("Rank");
    row->nameTMP = label("Name");
    row->stopsAmountTMP = label("Stops");
    row->timeSpentTMP = label("Time");
    row->noteImage = GameObject::Create("Note", &go->transform())->AddComponent<Image>();

    // Pairs a time in seconds with its text: 3600 * 10 + 59 has no full minute left and gives
    // 10:00:59, and 86399 is the last second before the hours start again at 0.
    struct Case {
        int timeSpent;
        const char* shown;
    };
    // A run of 125.9 s is handed over in whole seconds; hours count within a day.
    for (const Case c : {Case{125, "0:02:05"}, Case{0, "0:00:00"}, Case{3600 * 10 + 59, "10:00:59"},
                         Case{86399, "23:59:59"}, Case{86400 + 3661, "1:01:01"}}) {
        row->InitializeRowObject(4, "Ana Lou", 17, c.timeSpent, "NoteD");
        EXPECT_EQ(row->timeSpentTMP->text(), c.shown) << c.timeSpent;
    }
    EXPECT_EQ(row->rankTMP->text(), "4");
    EXPECT_EQ(row->nameTMP->text(), "Ana Lou");
    EXPECT_EQ(row->stopsAmountTMP->text(), "17");
    EXPECT_EQ(row->noteImage->sprite, "NoteD");
}

}  // namespace
