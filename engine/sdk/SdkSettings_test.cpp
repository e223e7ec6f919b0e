/*
 * Puts four settings files through the content check and expects no problems, then expects nothing
 * for a name without a service.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/sdk/SdkSettings.h"

using namespace engine;

namespace {

TEST(SdkSettings, EveryShippedSettingsFileReadsWithoutAProblem) {
    World world;
    for (const char* name : {"remote_config", "review", "social", "notifications"}) {
        auto problems = sdk::CheckSettingsFile(name);
        ASSERT_TRUE(problems) << name;
        // The message is built on failure only, so front() is not called on an empty list.
        EXPECT_TRUE(problems->empty()) << name << ": " << problems->front();
    }
    EXPECT_FALSE(sdk::CheckSettingsFile("store")) << "the store link is the game's, not a service's";
}

}  // namespace
