#pragma once
// A settings store in a scratch folder of a test's own. The folder is named after the process
// and the running test, since CTest runs cases side by side and one case's leftovers must not
// reach the next; it is emptied before the store opens and removed after it closes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Paths.h"
#include "platform/store/Prefs.h"

class ScratchStore {
public:
    enum class DataDir { Here, Keep };

    // Opens the store in a fresh folder "gs-<prefix>-<pid>-<suite>-<test>"; with DataDir::Here
    // the app-private files go there too.
    const std::filesystem::path& open(std::string_view prefix, DataDir data = DataDir::Here) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "gs-" + std::string(prefix) + "-" + std::to_string(::getpid());
        if (info) name += std::string("-") + info->test_suite_name() + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-'); // parameterised suites and cases carry a '/'
        dir_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (data == DataDir::Here) gs::Paths::setDataDir(dir_);
        gs::Prefs::open(dir_);
        return dir_;
    }
    // As after a restart of the app: the same folder, the store read again from disk.
    void reopen() {
        gs::Prefs::close();
        gs::Prefs::open(dir_);
    }
    void close() {
        gs::Prefs::close();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};
