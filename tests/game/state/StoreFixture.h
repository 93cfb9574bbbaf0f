/*
 * Points gs::Prefs at an empty temporary folder before a test and closes and deletes it
 * afterwards, with restart reopening the same folder in between.
 */
#pragma once
// A fresh settings store in a folder of its own for each test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/Paths.h"
#include "platform/store/Prefs.h"

class FreshStore : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id separates parallel runs; suite and test name separate the cases.
        dir = std::filesystem::temp_directory_path() /
              ("gs-state-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dir);
        gs::Paths::setDataDir(dir);
        gs::Prefs::open(dir);
    }
    void TearDown() override {
        gs::Prefs::close();
        std::filesystem::remove_all(dir);
    }
    void restart() {
        gs::Prefs::close();
        gs::Prefs::open(dir);
    }
};
