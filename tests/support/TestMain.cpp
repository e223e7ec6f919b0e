// Test main: quiet log unless BUSFARE_TEST_LOG is set.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Debug::SetEcho(std::getenv("BUSFARE_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
