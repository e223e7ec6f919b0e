/*
 * Checks that WriteOnce lets a repeated text through once per world, while plain writes always get
 * through.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

using engine::Debug;
using engine::LogCapture;
using engine::LogLevel;

TEST(LogTest, WriteOnceTellsEachTextOncePerWorld) {
    // Declared outside both worlds, so its counts run on from the first to the second.
    LogCapture log;
    {
        engine::World world;
        for (int frame = 0; frame < 50; ++frame) {
            Debug::WriteOnce(LogLevel::Warning, "the lamp has no bulb");
            Debug::WriteOnce(LogLevel::Error, "the door has no hinge");
        }
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        Debug::LogWarning("the lamp has no bulb");  // a plain write is never held back
        EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    }
    engine::World next;
    Debug::WriteOnce(LogLevel::Warning, "the lamp has no bulb");
    // Three warnings: the first WriteOnce, the plain LogWarning, and the WriteOnce in the new
    // world.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3) << "a new world hears of it again";
}

}  // namespace
