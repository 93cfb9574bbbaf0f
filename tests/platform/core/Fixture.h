/*
 * Gives tests a clean world by resetting the World singleton, the content folder and the shared
 * event log before the test body runs. Tests then advance time with frames() and query the log
 * through indexOf() and count().
 */
#pragma once

#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"

namespace gs::test {

// Each test starts from an empty world whose content folder is the core fixtures.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::get().reset();
        Paths::setContentDir(GS_TEST_DATA_DIR "/core");
        events().clear();
        Log::setEcho(false);
    }
    void TearDown() override { World::get().reset(); }
    static void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) World::get().step(dt);
    }
    static std::size_t indexOf(const std::string& e) {
        auto& ev = events();
        for (std::size_t i = 0; i < ev.size(); ++i)
            if (ev[i] == e) return i;
        // An absent event gives the largest size_t, which compares greater than any real index.
        return std::size_t(-1);
    }
    static int count(const std::string& e) {
        int n = 0;
        for (auto& x : events()) n += x == e;
        return n;
    }
};

} // namespace gs::test
