// Every scene test fails when its log says a routine could not be started on an inactive object:
// the routine and whatever was to follow it never ran, so the scene played on in a state the
// game did not mean, whatever the test itself checked.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace {

constexpr const char* kRoutineNotStarted = "Coroutine couldn't be started";

class SceneLogCheck : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { log_ = std::make_unique<engine::LogCapture>(); }
    // The end notices go to the listeners last to first, so this runs before the result is
    // printed, and a failure added here is still the test's own.
    void OnTestEnd(const testing::TestInfo&) override {
        if (!log_) return;
        for (const engine::LogEntry& e : log_->entries())
            if (e.level == engine::LogLevel::Error && e.message.find(kRoutineNotStarted) != std::string::npos)
                ADD_FAILURE() << "the scene logged: " << e.message;
        log_.reset();
    }

    std::unique_ptr<engine::LogCapture> log_;
};

[[maybe_unused]] const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new SceneLogCheck);
    return true;
}();

}  // namespace
