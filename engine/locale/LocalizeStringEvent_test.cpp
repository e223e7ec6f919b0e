/*
 * Checks that the component reports the right text as its reference, the selected locale and its
 * enabled state change. Each test builds a label through Make, whose handler appends every raised
 * text to `shown`, then drives the component and inspects that list. The fixture writes its locale
 * files in SetUp, before any lookup.
 */
#include "engine/locale/LocalizeStringEvent.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/locale/LocalizationSettings.h"
#include "tests/support/LocaleTestAssets.h"

using namespace engine;

namespace {

class LocalizeStringEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        // "quit" is given no Japanese value on purpose, so the fallback to English can be tested.
        assets_.Write("locales/locales.json", R"({"locales": [{"code": "en"}, {"code": "ja"}]})");
        assets_.Write("locales/en/ui.json",
                      R"({"entries": [{"key": "play", "value": "Play"}, {"key": "quit", "value": "Quit"}]})");
        assets_.Write("locales/ja/ui.json", R"({"entries": [{"key": "play", "value": "プレイ"}]})");
    }

    LocalizeStringEvent* Make() {
        auto* e = GameObject::Create("Label")->AddComponent<LocalizeStringEvent>();
        // Added after AddComponent, so a text raised while the component is being enabled is not
        // recorded.
        e->OnUpdateString.Add([this](const std::string& s) { shown.push_back(s); });
        return e;
    }

    World world_;
    localetest::TempAssets assets_{"lse"};
    std::vector<std::string> shown;
};

TEST_F(LocalizeStringEventTest, ShowsTheSelectedLocalesTextAndFollowsLocaleChanges) {
    LocalizeStringEvent* e = Make();
    e->SetStringReference({"ui", "play"});
    e->SetStringReference({"ui", "quit"});
    EXPECT_EQ(shown, (std::vector<std::string>{"Play", "Quit"}));
    LocalizationSettings::Instance().SelectLocale("ja");
    // "quit" has no Japanese text yet: the English one stays.
    EXPECT_EQ(shown.back(), "Quit");
    e->SetStringReference({"ui", "play"});
    EXPECT_EQ(shown.back(), "プレイ");
}

TEST_F(LocalizeStringEventTest, EmptyReferenceShowsNothingAndADisabledOneIsSilent) {
    LocalizeStringEvent* e = Make();
    e->SetStringReference({});
    // Stops the test here if nothing was raised, since back() on an empty vector is undefined.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "");
    e->SetStringReference({"ui", "play"});
    e->SetEnabled(false);
    // Forgets the earlier texts, so only what is raised after disabling counts.
    shown.clear();
    LocalizationSettings::Instance().SelectLocale("ja");
    EXPECT_TRUE(shown.empty());
    e->SetEnabled(true);  // catches up when shown again
    EXPECT_EQ(shown, (std::vector<std::string>{"プレイ"}));
    Destroy(&e->gameObject());
    world_.Step(1 / 60.f);
    LocalizationSettings::Instance().SelectLocale("en");  // no call into the destroyed label
    EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
